#pragma once
// The main window's state during a run, from the click that starts it to its end: the run (one
// map's job, or a batch), the window held meanwhile (drawn as usual but taking no input, its
// Décompiler button kept down), and what the user or the system asked for in the meantime:
// closing the window, or ending the program, once the run has stopped.
#include <QObject>
#include <QPointer>

class TBatchForm;
class TDecompileJob;
class TForm;
class TImageButton;

class TRunState : public QObject {
    Q_OBJECT
public:
    TRunState(TForm& Window, TImageButton& Button);

    // From Start until the run is over.
    bool Running() const;
    // The window is held until the run is over; the job goes then.
    void Start(TDecompileJob& Job);
    // The same for a batch, until it tells it is over (which it may do before Run returns).
    void Start(TBatchForm& Batch);

    // Asked before the window closes: true when no run is under way. During a run, asks whether
    // to stop it; "&Oui" stops it, and the window closes once it is over.
    bool MayClose();
    // The system asks the program to end (a logout, a kill): as quitting answered "&Oui", without
    // a question; the program ends once no decompiler runs any more.
    void Quit();

private:
    void Hold(bool Held);
    void Over();
    void StopRun();
    // Ends the program once no decompiler runs any more, when it was asked to end.
    void QuitIfStopped();

    TForm& FWindow;
    TImageButton& FButton;
    QPointer<TDecompileJob> FJob;
    QPointer<TBatchForm> FBatch;
    bool FBatchRunning = false;
    bool FCloseAsked = false;
    bool FQuitAsked = false;
};
