#pragma once
// The main window's state during a run, from the click that starts it to its end: the run (one
// map's job, or a batch), the window held meanwhile, and what the user or the system asked for in
// the meantime: closing the window, or ending the program, once the run has stopped.
//
// One map's run holds the whole window (drawn as usual but taking no input, its Décompiler button
// kept down). A batch runs in a window of its own: the main window then waits for it, its working
// controls drawn disabled, while its close button, its minimize button and its frame still answer.
#include "platform/widgets/MessageBox.h"
#include <QList>
#include <QObject>
#include <QPointer>

class TBatchForm;
class TControl;
class TDecompileJob;
class TForm;
class TImageButton;

class TRunState : public QObject {
    Q_OBJECT
public:
    // Waiting: the controls drawn disabled while a batch runs.
    TRunState(TForm& Window, TImageButton& Button, const QList<TControl*>& Waiting);

    // From Start until the run is over.
    bool Running() const;
    // The window is held until the run is over; the job goes then.
    void Start(TDecompileJob& Job);
    // The window waits for a batch, until it tells it is over (which it may do before Run returns).
    void Start(TBatchForm& Batch);

    // Asked before the window closes: true when no run is under way. During a run, asks once
    // whether to stop it, the question withdrawn if the run ends first; "&Oui" stops it, and the
    // window closes once it is over; during a batch the program then ends, every window with it.
    bool MayClose();
    // The system asks the program to end (a logout, a kill): as quitting answered "&Oui", without
    // a question; the program ends once no decompiler runs any more.
    void Quit();

private:
    void Hold(bool Held);
    void Wait(bool Waiting);
    void Over();
    void StopRun();
    // Ends the program once no decompiler runs any more, when it was asked to end.
    void QuitIfStopped();

    TForm& FWindow;
    TImageButton& FButton;
    QList<QPointer<TControl>> FWaiting;
    QPointer<TDecompileJob> FJob;
    QPointer<TBatchForm> FBatch;
    TBoxWithdrawal FQuestion;
    bool FBatchRunning = false;
    bool FCloseAsked = false;
    bool FQuitAsked = false;
};
