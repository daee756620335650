#include "platform/core/TestHooks.h"
#include "platform/system/FileMove.h"
#include "tests/support/TestSupport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class TSource { File, Folder, Missing };

// What the hook does; tests set it before each move.
struct THookPlan {
    bool RefuseNoReplace = false;
    bool NoAnonymous = false;      // the destination's file system as if it had no anonymous files
    int ShortReads = 0;            // chunks after the first that read as end of file
    bool FailMidCopy = false;      // an I/O error after the first chunk
    bool FailPlacing = false;      // the finished copy cannot be placed
    std::function<void()> MidCopy; // run after the first chunk, as another program would act
    int PauseSignal = -1;          // in a child: written to after the first chunk, then wait to be killed
    int Chunks = 0;
    bool NamedCopySeen = false;
};
THookPlan Plan;

using TestHooks::TMoveFileStage;

bool Hook(TMoveFileStage Stage, const QString& Path)
{
    switch (Stage) {
    case TMoveFileStage::RenameWithoutReplace: return !Plan.RefuseNoReplace;
    case TMoveFileStage::AnonymousCopy: return !Plan.NoAnonymous;
    case TMoveFileStage::ChunkWanted:
        if (Plan.Chunks > 0 && Plan.ShortReads > 0) {
            --Plan.ShortReads;
            return false;
        }
        return true;
    case TMoveFileStage::ChunkCopied:
        if (++Plan.Chunks > 1)
            return true;
        Plan.NamedCopySeen = !Path.isEmpty() && QFileInfo(Path).isFile();
        if (Plan.MidCopy)
            Plan.MidCopy();
        if (Plan.PauseSignal >= 0) {
            (void)!::write(Plan.PauseSignal, "c", 1);
            for (;;)
                ::pause();
        }
        return !Plan.FailMidCopy;
    case TMoveFileStage::BeforePlacing: return !Plan.FailPlacing;
    }
    return true;
}

// The system's account of a failure, as the move must give it.
QString SystemText(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

QByteArray Content(int Size)
{
    QList<quint32> words((Size + 3) / 4);
    QRandomGenerator(quint32(Size)).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), Size);
}

QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

dev_t DeviceOf(const QString& Path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

mode_t ModeOf(const QString& Path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

QStringList LeftoverCopies(const QString& Folder)
{
    return QDir(Folder).entryList({QString::fromLatin1(MoveFileLeftoverPrefix) + u'*'},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

qint64 FreeBytes(const QString& Folder)
{
    struct statvfs info {};
    return ::statvfs(QFile::encodeName(Folder).constData(), &info) == 0 ? qint64(info.f_bavail) * info.f_frsize : -1;
}

// A small file system of its own, mounted for one test: full after a few blocks, or read-only.
// Mounting needs the privilege to; without it the mount is not there and the test says so.
class TScratchMount {
public:
    explicit TScratchMount(const char* Options, unsigned long Flags = 0)
    {
        FMounted = FDir.isValid()
                   && ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", Flags, Options) == 0;
    }
    ~TScratchMount()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;
    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// Writes beyond Bytes fail with EFBIG in this process while it lives: a full disk where no small
// file system can be mounted.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {Bytes, FSaved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    struct rlimit FSaved {};
    void (*FSignal)(int) = SIG_DFL;
};

enum class TFault {
    ShortCopy,
    KernelCopyEndsEarly,
    IoErrorMidCopy,
    SourceWrittenTo,
    SourceReplaced,
    SourceRemoved,
    SourceAttributesChanged,
    DestinationAppears,
    PlacingFails,
    FullFileSystem,
    ReadOnlyFolder,
    KilledMidCopy,
};
// What a file holds after the move.
enum class THolds { Nothing, Original, Replacement, Appended, Intruder };

} // namespace

class TestFileMove : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FHere;
    std::unique_ptr<QTemporaryDir> FThere; // on another file system when one exists
    bool FAcross = false;

    QString Place(QString Path) const
    {
        return Path.replace(QStringLiteral("<here>"), FHere->path()).replace(QStringLiteral("<there>"), FThere->path());
    }
    void RequireAcross()
    {
        if (!FAcross)
            QSKIP("/dev/shm is not a second file system here; nothing to move across");
    }

private slots:
    void init()
    {
        Plan = {};
        TestHooks::FileMoveStep = Hook;
        FHere = std::make_unique<QTemporaryDir>();
        FThere = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/orvalune-move-test-XXXXXX"));
        QVERIFY(FHere->isValid());
        FAcross = FThere->isValid() && DeviceOf(FHere->path()) != DeviceOf(FThere->path());
        if (!FThere->isValid())
            FThere = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(FHere->path()).mkdir(QStringLiteral("b")));
    }
    void cleanup() { TestHooks::FileMoveStep = nullptr; }

    void moves_data()
    {
        QTest::addColumn<TSource>("source");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("destinationExists");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("error");
        for (const bool fallback : {false, true}) {
            // The same rows again where the file system refuses the no-replace flag.
            const auto row = [fallback](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromLatin1(name) + (fallback ? " (link fallback)" : "")));
            };
            row("rename in the same folder") << TSource::File << "<here>/carte_d.vmf"
                                             << "<here>/carte.vmf" << false << false << true << 0;
            row("into another folder") << TSource::File << "<here>/carte_d.vmf"
                                       << "<here>/b/carte été.vmf" << false << false << true << 0;
            row("letter case only") << TSource::File << "<here>/carte_d.vmf"
                                    << "<here>/Carte_d.vmf" << false << false << true << 0;
            row("destination exists") << TSource::File << "<here>/carte_d.vmf"
                                      << "<here>/b/carte.vmf" << true << false << false << EEXIST;
            row("destination is itself") << TSource::File << "<here>/carte_d.vmf"
                                         << "<here>/carte_d.vmf" << false << false << false << EEXIST;
            row("destination folder missing") << TSource::File << "<here>/carte_d.vmf"
                                              << "<here>/absent/carte.vmf" << false << false << false << ENOENT;
            row("source missing") << TSource::Missing << "<here>/carte_d.vmf"
                                  << "<here>/carte.vmf" << false << false << false << ENOENT;
            row("empty source") << TSource::Missing << ""
                                << "<here>/carte.vmf" << false << false << false << ENOENT;
            row("empty destination") << TSource::File << "<here>/carte_d.vmf"
                                     << "" << false << false << false << ENOENT;
            row("folder onto an existing one") << TSource::Folder << "<here>/dossier"
                                               << "<here>/b" << false << false << false << (fallback ? EINVAL : EEXIST);
            row("across file systems") << TSource::File << "<here>/carte_d.vmf"
                                       << "<there>/carte.vmf" << false << true << true << 0;
            row("across, the other way") << TSource::File << "<there>/carte_d.vmf"
                                         << "<here>/b/carte.vmf" << false << true << true << 0;
            row("across, destination exists") << TSource::File << "<here>/carte_d.vmf"
                                              << "<there>/carte.vmf" << true << true << false << EEXIST;
            row("across, destination folder missing") << TSource::File << "<here>/carte_d.vmf"
                                                      << "<there>/absent/carte.vmf" << false << true << false << ENOENT;
            row("folder across file systems")
                << TSource::Folder << "<here>/dossier"
                << "<there>/dossier" << false << true << false << (fallback ? EINVAL : EXDEV);
            if (!fallback)
                row("folder within a file system") << TSource::Folder << "<here>/dossier"
                                                   << "<here>/b/dossier" << false << false << true << 0;
            else
                row("folder within a file system") << TSource::Folder << "<here>/dossier"
                                                   << "<here>/b/dossier" << false << false << false << EINVAL;
        }
    }
    void moves()
    {
        QFETCH(TSource, source);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, destinationExists);
        QFETCH(bool, across);
        QFETCH(bool, moved);
        QFETCH(int, error);
        if (across)
            RequireAcross();
        Plan.RefuseNoReplace = QByteArray(QTest::currentDataTag()).contains("link fallback");
        from = Place(from);
        to = Place(to);

        const QByteArray original = Content(3 * 1024 * 1024 + 17);
        const QByteArray existing = "destination d'origine";
        const QString payload = source == TSource::Folder ? from + QStringLiteral("/carte.bsp") : from;
        if (source == TSource::Folder)
            QVERIFY(QDir().mkdir(from));
        if (source != TSource::Missing)
            QVERIFY(WriteAll(payload, original));
        if (source == TSource::File)
            QCOMPARE(::chmod(QFile::encodeName(from).constData(), 0640), 0);
        const QDateTime stamp = QFileInfo(payload).lastModified();
        if (destinationExists)
            QVERIFY(WriteAll(to, existing));

        const TMoveOutcome outcome = MoveFile(from, to);
        QCOMPARE(outcome.Result, moved ? TMoveResult::Moved : TMoveResult::NotMoved);
        QCOMPARE(outcome.Reason, moved ? QString() : SystemText(error));

        if (moved) {
            const QString movedPayload = source == TSource::Folder ? to + QStringLiteral("/carte.bsp") : to;
            QVERIFY(ReadAll(movedPayload) == original);
            QCOMPARE(QFileInfo(movedPayload).lastModified(), stamp);
            if (source == TSource::File)
                QCOMPARE(ModeOf(to), mode_t(0640));
            QVERIFY(QDir(QFileInfo(to).path()).entryList(QDir::AllEntries).contains(QFileInfo(to).fileName()));
            if (from != to)
                QVERIFY(!QDir(QFileInfo(from).path()).entryList(QDir::AllEntries).contains(QFileInfo(from).fileName()));
        } else {
            if (source != TSource::Missing)
                QVERIFY(ReadAll(payload) == original);
            if (destinationExists)
                QCOMPARE(ReadAll(to), existing);
            else if (from != to && !QFileInfo(to).isDir())
                QVERIFY(!QFileInfo::exists(to));
        }
        QCOMPARE(LeftoverCopies(FHere->path()) + LeftoverCopies(FHere->path() + "/b") + LeftoverCopies(FThere->path()),
                 QStringList());
    }

    // Every fault across file systems, with an anonymous copy and with a named one: no byte is
    // lost (the source or the destination holds the whole file, never neither) and no copy is left.
    void faultsLoseNothing_data()
    {
        QTest::addColumn<TFault>("fault");
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<TMoveResult>("result");
        QTest::addColumn<int>("error");    // the system's refusal, when the reason is none of ours
        QTest::addColumn<QString>("ours"); // the reason, when the system refused nothing
        QTest::addColumn<THolds>("source");
        QTest::addColumn<THolds>("destination");
        for (const bool anonymous : {true, false}) {
            const auto row = [anonymous](const char* name) -> QTestData& {
                return QTest::newRow(
                    qPrintable(QString::fromLatin1(name) + (anonymous ? " (anonymous copy)" : " (named copy)")));
            };
            const TMoveResult moved = TMoveResult::Moved, notMoved = TMoveResult::NotMoved,
                              kept = TMoveResult::CopyKept;
            const QString none;
            row("short copy") << TFault::ShortCopy << anonymous << notMoved << 0
                              << QStringLiteral("La copie s'est arrêtée avant la fin du fichier") << THolds::Original
                              << THolds::Nothing;
            row("kernel copy ends early, reading goes on") << TFault::KernelCopyEndsEarly << anonymous << moved << 0
                                                           << none << THolds::Nothing << THolds::Original;
            row("I/O error mid-copy") << TFault::IoErrorMidCopy << anonymous << notMoved << EIO << none
                                      << THolds::Original << THolds::Nothing;
            row("source written to") << TFault::SourceWrittenTo << anonymous << notMoved << 0
                                     << QStringLiteral("Le fichier a été modifié pendant sa copie") << THolds::Appended
                                     << THolds::Nothing;
            row("source replaced") << TFault::SourceReplaced << anonymous << kept << 0
                                   << QStringLiteral("Le nom du fichier désigne un autre fichier depuis sa copie")
                                   << THolds::Replacement << THolds::Original;
            row("source removed") << TFault::SourceRemoved << anonymous << kept << 0
                                  << QStringLiteral("Le fichier a été supprimé pendant sa copie") << THolds::Nothing
                                  << THolds::Original;
            row("source attributes changed") << TFault::SourceAttributesChanged << anonymous << kept << 0
                                             << QStringLiteral("Les attributs du fichier ont changé pendant sa copie")
                                             << THolds::Original << THolds::Original;
            row("destination appears") << TFault::DestinationAppears << anonymous << notMoved << EEXIST << none
                                       << THolds::Original << THolds::Intruder;
            row("placing fails") << TFault::PlacingFails << anonymous << notMoved << EIO << none << THolds::Original
                                 << THolds::Nothing;
            row("full file system") << TFault::FullFileSystem << anonymous << notMoved << ENOSPC << none
                                    << THolds::Original << THolds::Nothing;
            row("read-only folder") << TFault::ReadOnlyFolder << anonymous << notMoved << EROFS << none
                                    << THolds::Original << THolds::Nothing;
            row("killed mid-copy") << TFault::KilledMidCopy << anonymous << notMoved << 0 << none << THolds::Original
                                   << THolds::Nothing;
        }
    }
    void faultsLoseNothing()
    {
        QFETCH(TFault, fault);
        QFETCH(bool, anonymous);
        QFETCH(TMoveResult, result);
        QFETCH(int, error);
        QFETCH(QString, ours);
        QFETCH(THolds, source);
        QFETCH(THolds, destination);

        std::unique_ptr<TScratchMount> scratch;
        std::unique_ptr<TFileSizeLimit> sizeLimit;
        QString folder = FThere->path();
        if (fault == TFault::FullFileSystem) {
            scratch = std::make_unique<TScratchMount>("size=256k");
            if (scratch->Mounted()) {
                folder = scratch->Path();
                error = ENOSPC;
            } else {
                RequireAcross();
                error = EFBIG; // the limit set just before the move
            }
        } else if (fault == TFault::ReadOnlyFolder) {
            scratch = std::make_unique<TScratchMount>("size=1m", MS_RDONLY);
            if (scratch->Mounted()) {
                folder = scratch->Path();
            } else if (::geteuid() != 0) {
                // Without the right to mount, a folder without write permission refuses the same way.
                RequireAcross();
                scratch.reset();
                folder = FThere->filePath(QStringLiteral("lecture seule"));
                QVERIFY(QDir().mkdir(folder));
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
                error = EACCES;
            } else {
                QSKIP("no read-only file system can be mounted here, and permissions do not stop root");
            }
        } else {
            RequireAcross();
        }
        const qint64 freeBefore = FreeBytes(folder);
        const QString from = FHere->filePath(QStringLiteral("carte_d.vmf"));
        const QString to = folder + QStringLiteral("/carte.vmf");
        const QByteArray original = Content(3 * 1024 * 1024 + 17);
        const QByteArray replacement = "fichier de remplacement";
        const QByteArray appended = "ajout";
        const QByteArray intruder = "autre programme";
        QVERIFY(WriteAll(from, original));

        Plan.NoAnonymous = !anonymous;
        switch (fault) {
        case TFault::ShortCopy: Plan.ShortReads = 1000; break;
        case TFault::KernelCopyEndsEarly: Plan.ShortReads = 1; break;
        case TFault::IoErrorMidCopy: Plan.FailMidCopy = true; break;
        case TFault::SourceWrittenTo:
            Plan.MidCopy = [&] {
                QFile file(from);
                QVERIFY(file.open(QIODevice::Append));
                QCOMPARE(file.write(appended), appended.size());
            };
            break;
        case TFault::SourceReplaced:
            Plan.MidCopy = [&] {
                const QString other = FHere->filePath(QStringLiteral("nouveau"));
                QVERIFY(WriteAll(other, replacement));
                QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(from).constData()), 0);
            };
            break;
        case TFault::SourceRemoved: Plan.MidCopy = [&] { QVERIFY(QFile::remove(from)); }; break;
        case TFault::SourceAttributesChanged:
            Plan.MidCopy = [&] {
                // The change time has the system clock's coarse steps: one must pass for it to show.
                QThread::msleep(20);
                QCOMPARE(::chmod(QFile::encodeName(from).constData(), 0600), 0);
            };
            break;
        case TFault::DestinationAppears: Plan.MidCopy = [&] { QVERIFY(WriteAll(to, intruder)); }; break;
        case TFault::PlacingFails: Plan.FailPlacing = true; break;
        case TFault::FullFileSystem:
            if (!scratch->Mounted())
                sizeLimit = std::make_unique<TFileSizeLimit>(256 * 1024);
            break;
        case TFault::ReadOnlyFolder:
        case TFault::KilledMidCopy: break;
        }

        if (fault == TFault::KilledMidCopy) {
            // The move runs in a child process killed while it copies, as a crash or a power cut would.
            int signal[2];
            QCOMPARE(::pipe(signal), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(signal[0]);
                Plan.PauseSignal = signal[1];
                MoveFile(from, to);
                ::_exit(3);
            }
            ::close(signal[1]);
            char seen = 0;
            const ssize_t got = ::read(signal[0], &seen, 1);
            ::close(signal[0]);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QCOMPARE(got, ssize_t(1));
            QVERIFY(WIFSIGNALED(status));
            if (!anonymous) {
                // The dead move's named copy stays until the next move into that folder.
                QCOMPARE(LeftoverCopies(folder).size(), 1);
                const QString other = FHere->filePath(QStringLiteral("autre.vmf"));
                QVERIFY(WriteAll(other, "x"));
                Plan = {};
                QCOMPARE(MoveFile(other, folder + QStringLiteral("/autre.vmf")).Result, TMoveResult::Moved);
                QVERIFY(QFile::remove(folder + QStringLiteral("/autre.vmf")));
            }
        } else {
            const TMoveOutcome outcome = MoveFile(from, to);
            QCOMPARE(outcome.Result, result);
            QCOMPARE(outcome.Reason, result == TMoveResult::Moved ? QString()
                                     : ours.isEmpty()             ? SystemText(error)
                                                                  : ours);
            if (fault != TFault::FullFileSystem && fault != TFault::ReadOnlyFolder)
                QCOMPARE(Plan.NamedCopySeen, !anonymous);
        }
        sizeLimit.reset();

        const auto holding = [&](const QString& Path) {
            if (!QFileInfo::exists(Path))
                return THolds::Nothing;
            const QByteArray bytes = ReadAll(Path);
            return bytes == original              ? THolds::Original
                   : bytes == replacement         ? THolds::Replacement
                   : bytes == original + appended ? THolds::Appended
                   : bytes == intruder            ? THolds::Intruder
                                                  : THolds(-1);
        };
        QCOMPARE(holding(from), source);
        QCOMPARE(holding(to), destination);
        QVERIFY(source == THolds::Original || destination == THolds::Original || fault == TFault::SourceWrittenTo);
        QCOMPARE(LeftoverCopies(folder), QStringList());
        QCOMPARE(LeftoverCopies(FHere->path()), QStringList());
        if (destination == THolds::Nothing && scratch)
            QCOMPARE(FreeBytes(folder), freeBefore); // nor any anonymous copy still holding space
    }

    // A leftover of a live move is not taken for a dead one's.
    void liveCopiesAreNotLeftovers()
    {
        RequireAcross();
        const QString folder = FThere->path();
        const QString live = folder + u'/' + QString::fromLatin1(MoveFileLeftoverPrefix) + QStringLiteral("vivant");
        const QString dead = folder + u'/' + QString::fromLatin1(MoveFileLeftoverPrefix) + QStringLiteral("mort00");
        const QString foreign = folder + u'/' + QString::fromLatin1(MoveFileLeftoverPrefix) + QStringLiteral("x");
        QVERIFY(WriteAll(live, "en cours"));
        QVERIFY(WriteAll(dead, "abandonné"));
        QVERIFY(WriteAll(foreign, "autre nom"));
        QFile held(live);
        QVERIFY(held.open(QIODevice::ReadOnly));
        // A lock taken through another open file, as another process's move holds it.
        QCOMPARE(::flock(held.handle(), LOCK_EX), 0);
        const QString from = FHere->filePath(QStringLiteral("carte_d.vmf"));
        QVERIFY(WriteAll(from, "carte"));
        QCOMPARE(MoveFile(from, folder + QStringLiteral("/carte.vmf")).Result, TMoveResult::Moved);
        QVERIFY(QFileInfo::exists(live));
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(foreign)); // not a name a move gives
    }

    // Special files are no sources: a FIFO would hang the copy, a device would never end it.
    void specialFilesAreNotCopied()
    {
        RequireAcross();
        const QString fifo = FHere->filePath(QStringLiteral("tube"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const TMoveOutcome outcome = MoveFile(fifo, FThere->filePath(QStringLiteral("tube")));
        QCOMPARE(outcome.Result, TMoveResult::NotMoved);
        QCOMPARE(outcome.Reason, SystemText(EXDEV));
        QVERIFY(QFileInfo::exists(fifo));
        QVERIFY(!QFileInfo::exists(FThere->filePath(QStringLiteral("tube"))));
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestFileMove)
#include "tst_filemove.moc"
