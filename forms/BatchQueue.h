#pragma once
// Several maps decompiled in turn, up to Limit at once, each result going to <folder>/<base>_d.vmf.
// A map that fails never stops the others. The queue is its jobs' reporter: it asks nothing (the
// batch asked once for all before the start) and shows nothing; its window reads the items as
// ItemChanged reports them, and the summary at the end.
#include "forms/DecompileOutcome.h"
#include "forms/RunReporter.h"
#include "platform/widgets/ConsoleLines.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDecompileJob;

enum class TBatchState {
    Waiting,    // not started yet
    Running,    // its decompiler runs
    Done,       // its result is at its destination
    Failed,     // Failure says why
    Stopped,    // ended by the user while it ran; what it had begun is removed
    NotStarted, // the user stopped the batch before its turn
};

struct TBatchItem {
    QString Source;      // absolute
    QString Destination; // <folder>/<base>_d.vmf
    TBatchState State = TBatchState::Waiting;
    // How its run ended, once it has.
    TRunOutcome Outcome;
    qint64 ElapsedMs = 0;
    // Its decompiler's output, once it has started, within the console's bound while it runs and
    // its last thousand lines, packed, once it has ended; null for a map whose decompiler never
    // started.
    std::unique_ptr<TConsoleLines> Output;
    TDecompileJob* Job = nullptr; // while it runs
};

class TBatchQueue : public QObject, public TRunReporter {
    Q_OBJECT
public:
    // Sources and DestinationFolder are absolute; the same map named twice is taken once.
    TBatchQueue(const QStringList& Sources, const QString& DestinationFolder, const QString& VmexPath,
                const QString& CurrentFolder, QObject* Parent = nullptr);
    ~TBatchQueue() override;

    // <Folder>/<base>_d.vmf, base being the map's file name before its last dot.
    static QString DestinationOf(const QString& Source, const QString& Folder);

    // Files that the batch would replace: results beside the maps, where the decompiler writes,
    // and destinations. Asked about once, before the start.
    QStringList ExistingResults() const;
    // The user agreed to replace them. Set before Start.
    void SetReplaceExisting(bool Value) { FReplaceExisting = Value; }

    // How many decompilers run at once, 1 or more. A greater limit starts waiting maps at once; a
    // smaller one lets the running ones end.
    int Limit() const { return FLimit; }
    void SetLimit(int Value);

    void Start();
    // Maps waiting are not started; running decompilers are ended and what they began removed.
    // Finished follows once every decompiler has ended.
    void Stop();
    // Since Start, until Finished.
    bool Running() const { return FStarted && !FOver; }
    bool Over() const { return FOver; }

    const std::vector<TBatchItem>& Items() const { return FItems; }
    int Count(TBatchState State) const { return CountOf(FItems, State); }
    static int CountOf(const std::vector<TBatchItem>& Items, TBatchState State);
    // Time of a map so far, or in all.
    qint64 ElapsedMs(int Index) const;

    // One French text for the whole batch: how many were decompiled, which failed and why, what
    // was stopped.
    QString Summary() const { return SummaryOf(FItems); }
    static QString SummaryOf(const std::vector<TBatchItem>& Items);
    // "en attente", "en cours", "terminé", "échec : <why>", …
    static QString StateText(const TBatchItem& Item);

    bool MayReplaceResult(const TDecompilePlan& Plan) override;
    TConsoleLines& Output(const TDecompileJob& Job) override;
    void Started(TDecompileJob& Job, const TDecompilePlan& Plan) override;
    void Ended(TDecompileJob& Job) override;

signals:
    void ItemChanged(int Index);
    void Finished();

private:
    void StartWaiting();
    void FinishIfOver();

    std::vector<TBatchItem> FItems;
    QString FVmexPath;
    QString FCurrentFolder;
    int FLimit = 1;
    bool FReplaceExisting = false;
    bool FStarted = false;
    bool FStopping = false;
    bool FOver = false;
};
