#include "forms/BatchQueue.h"
#include "forms/DecompileJob.h"
#include "forms/FileNames.h"
#include "forms/Wording.h"
#include "platform/system/FreeMemory.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
// The summary names this many failed maps; the list shows the rest.
constexpr int kFailuresNamed = 12;
// The lines a map's console keeps once its decompiler has ended: enough to read how it ended,
// so that a long batch does not hold every map's whole output.
constexpr int kLinesKeptAfterTheEnd = 1000;

QString MapName(const TBatchItem& Item)
{
    return QFileInfo(Item.Source).fileName();
}

QString Maps(int Count)
{
    return Counted(Count, QStringLiteral("carte"), QStringLiteral("cartes"));
}
}

TBatchQueue::TBatchQueue(const QStringList& Sources, const QString& DestinationFolder, const QString& VmexPath,
                         const QString& CurrentFolder, QObject* Parent)
    : QObject(Parent), FVmexPath(VmexPath), FCurrentFolder(CurrentFolder)
{
    QSet<QString> sources, destinations;
    for (const QString& source : Sources) {
        TBatchItem item;
        item.Source = source;
        if (sources.contains(item.Source))
            continue;
        sources.insert(item.Source);
        item.Destination = DestinationOf(item.Source, DestinationFolder);
        // Two maps of one name from two folders would meet at one destination: the first has it.
        if (destinations.contains(item.Destination)) {
            item.State = TBatchState::Failed;
            item.Outcome.Fail(TRunFailure::SameResultAsAnother);
            item.Outcome.Source = item.Source;
            item.Outcome.Destination = item.Destination;
        }
        destinations.insert(item.Destination);
        FItems.push_back(std::move(item));
    }
}

TBatchQueue::~TBatchQueue()
{
    // The decompilers still running end together, each putting back what it put aside, before
    // the outputs they write to go.
    TDecompileJob::AbandonNow(findChildren<TDecompileJob*>(Qt::FindDirectChildrenOnly));
}

QString TBatchQueue::DestinationOf(const QString& Source, const QString& Folder)
{
    return QDir::toNativeSeparators(QDir(Folder).filePath(FileNames::ResultName(QFileInfo(Source).fileName())));
}

QStringList TBatchQueue::ExistingResults() const
{
    QStringList existing;
    for (const TBatchItem& item : FItems) {
        if (item.State != TBatchState::Waiting)
            continue;
        const QString result = FileNames::ResultName(item.Source);
        for (const QString& path : {result, item.Destination})
            if ((QFileInfo::exists(path) || QFileInfo(path).isSymLink()) && !existing.contains(path))
                existing << path;
    }
    return existing;
}

void TBatchQueue::SetLimit(int Value)
{
    FLimit = std::max(1, Value);
    if (Running())
        StartWaiting();
}

void TBatchQueue::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    StartWaiting();
    FinishIfOver();
}

void TBatchQueue::StartWaiting()
{
    if (FStopping)
        return;
    int running = Count(TBatchState::Running);
    for (size_t i = 0; i < FItems.size() && running < FLimit; ++i) {
        TBatchItem& item = FItems[i];
        if (item.State != TBatchState::Waiting)
            continue;
        TDecompileFields fields {item.Source, item.Destination, FVmexPath, FCurrentFolder};
        fields.ReplaceDestination = FReplaceExisting;
        auto* job = new TDecompileJob(fields, *this, this);
        item.Job = job;
        item.State = TBatchState::Running;
        ++running;
        job->Run();
        // Refused before its start, it has ended already and said so.
        if (item.Job == job)
            emit ItemChanged(int(i));
    }
}

bool TBatchQueue::MayReplaceResult(const TDecompilePlan&)
{
    return true;
}

TConsoleLines& TBatchQueue::Output(const TDecompileJob& Job)
{
    const auto item
        = std::find_if(FItems.begin(), FItems.end(), [&Job](const TBatchItem& Item) { return Item.Job == &Job; });
    item->Output = std::make_unique<TConsoleLines>();
    return *item->Output;
}

void TBatchQueue::Started(TDecompileJob&, const TDecompilePlan&)
{
}

void TBatchQueue::Ended(TDecompileJob& Job)
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        TBatchItem& item = FItems[i];
        if (item.Job != &Job)
            continue;
        item.Job = nullptr;
        if (item.Output)
            item.Output->Finish(kLinesKeptAfterTheEnd);
        // What the map's decompiler and output took is free now; the heap would keep it.
        GiveBackFreeMemory();
        item.ElapsedMs = Job.ElapsedMs();
        item.Outcome = Job.Outcome();
        switch (item.Outcome.Result) {
        case TRunResult::Delivered: item.State = TBatchState::Done; break;
        case TRunResult::Failed: item.State = TBatchState::Failed; break;
        case TRunResult::Declined:
        case TRunResult::Abandoned: item.State = TBatchState::Stopped; break;
        }
        emit ItemChanged(int(i));
        break;
    }
    Job.deleteLater();
    // The next maps start once this job is done with its end, outside its Run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            StartWaiting();
            FinishIfOver();
        },
        Qt::QueuedConnection);
}

void TBatchQueue::Stop()
{
    if (!FStarted || FOver || FStopping)
        return;
    FStopping = true;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TBatchItem& item = FItems[i];
        if (item.State == TBatchState::Waiting) {
            item.State = TBatchState::NotStarted;
            emit ItemChanged(int(i));
        } else if (item.Job) {
            item.Job->Abandon();
        }
    }
    FinishIfOver();
}

void TBatchQueue::FinishIfOver()
{
    if (FOver || !FStarted || Count(TBatchState::Running) > 0 || Count(TBatchState::Waiting) > 0)
        return;
    FOver = true;
    emit Finished();
}

int TBatchQueue::CountOf(const std::vector<TBatchItem>& Items, TBatchState State)
{
    return int(
        std::count_if(Items.begin(), Items.end(), [State](const TBatchItem& item) { return item.State == State; }));
}

qint64 TBatchQueue::ElapsedMs(int Index) const
{
    if (Index < 0 || size_t(Index) >= FItems.size())
        return 0;
    const TBatchItem& item = FItems[size_t(Index)];
    return item.Job ? item.Job->ElapsedMs() : item.ElapsedMs;
}

QString TBatchQueue::StateText(const TBatchItem& Item)
{
    switch (Item.State) {
    case TBatchState::Waiting: return QStringLiteral("en attente");
    case TBatchState::Running: return QStringLiteral("en cours");
    case TBatchState::Done: return QStringLiteral("terminé");
    case TBatchState::Failed: return QStringLiteral("échec : ") + FailureRow(Item.Outcome);
    case TBatchState::Stopped: return QStringLiteral("arrêté");
    case TBatchState::NotStarted: return QStringLiteral("non commencé");
    }
    return {};
}

QString TBatchQueue::SummaryOf(const std::vector<TBatchItem>& Items)
{
    const int all = int(Items.size());
    const int done = CountOf(Items, TBatchState::Done);
    QString text;
    if (done == all)
        text = all == 1 ? QStringLiteral("La carte a été décompilée.")
                        : QStringLiteral("Les %1 cartes ont été décompilées.").arg(all);
    else if (done == 0)
        text = all == 1 ? QStringLiteral("La carte n'a pas été décompilée.")
                        : QStringLiteral("Aucune des %1 cartes n'a été décompilée.").arg(all);
    else
        text = done == 1 ? QStringLiteral("1 carte sur %1 a été décompilée.").arg(all)
                         : QStringLiteral("%1 cartes sur %2 ont été décompilées.").arg(done).arg(all);

    const int failed = CountOf(Items, TBatchState::Failed);
    if (failed > 0) {
        text += failed == 1 ? QStringLiteral("\n\nÉchec :") : QStringLiteral("\n\nÉchecs (%1) :").arg(failed);
        int named = 0;
        for (const TBatchItem& item : Items) {
            if (item.State != TBatchState::Failed)
                continue;
            if (named++ == kFailuresNamed) {
                text += QStringLiteral("\n… et %1 de plus, dans la liste.").arg(Maps(failed - kFailuresNamed));
                break;
            }
            text += u'\n' + MapName(item) + QStringLiteral(" : ") + FailureGist(item.Outcome);
        }
    }
    // An older file that could not take its name back is said wherever it lies, for every map.
    QStringList kept;
    for (const TBatchItem& item : Items)
        for (const QString& gist : KeptAsideGists(item.Outcome))
            kept << MapName(item) + QStringLiteral(" : ") + gist;
    if (!kept.isEmpty())
        text += QStringLiteral("\n\n") + kept.join(u'\n');
    const int stopped = CountOf(Items, TBatchState::Stopped), notStarted = CountOf(Items, TBatchState::NotStarted);
    if (stopped > 0 || notStarted > 0) {
        text += QStringLiteral("\n\nArrêt demandé : ");
        QStringList parts;
        if (stopped > 0)
            parts << Maps(stopped)
                         + (stopped == 1 ? QStringLiteral(" arrêtée en cours") : QStringLiteral(" arrêtées en cours"));
        if (notStarted > 0)
            parts << Maps(notStarted)
                         + (notStarted == 1 ? QStringLiteral(" non commencée") : QStringLiteral(" non commencées"));
        text += parts.join(QStringLiteral(", ")) + u'.';
    }
    return text;
}
