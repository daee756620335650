#include "platform/system/FileMove.h"
#include "tests/support/TestSupport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

namespace {

enum class TSource { File, Folder, Missing };

// What the hook does; tests set it before each move.
struct THookPlan {
    bool RefuseNoReplace = false;
    TMoveFileStage FailAt = TMoveFileStage::RenameWithoutReplace;
    bool Fail = false;
    TMoveFileStage IntrudeAt = TMoveFileStage::RenameWithoutReplace;
    QString Intruder; // a file created at IntrudeAt, as another program would
    bool CopySeen = false;
};
THookPlan Plan;

bool Hook(TMoveFileStage Stage, const QString& Path)
{
    if (Stage == TMoveFileStage::RenameWithoutReplace)
        return !Plan.RefuseNoReplace;
    if (Stage == TMoveFileStage::FirstChunkCopied)
        Plan.CopySeen = QFileInfo(Path).isFile();
    if (!Plan.Intruder.isEmpty() && Stage == Plan.IntrudeAt) {
        QFile intruder(Plan.Intruder);
        if (intruder.open(QIODevice::NewOnly))
            intruder.write("autre programme");
    }
    return !(Plan.Fail && Stage == Plan.FailAt);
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
    return QDir(Folder).entryList({QStringLiteral(".orvalune-move-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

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
        MoveFileTestHook = Hook;
        FHere = std::make_unique<QTemporaryDir>();
        FThere = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/orvalune-move-test-XXXXXX"));
        QVERIFY(FHere->isValid());
        FAcross = FThere->isValid() && DeviceOf(FHere->path()) != DeviceOf(FThere->path());
        if (!FThere->isValid())
            FThere = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(FHere->path()).mkdir(QStringLiteral("b")));
    }
    void cleanup() { MoveFileTestHook = nullptr; }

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

        errno = 0;
        QCOMPARE(MoveFile(from, to), moved);
        if (!moved)
            QCOMPARE(errno, error);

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

    void failedCopyLeavesTheSourceWhole_data()
    {
        QTest::addColumn<TMoveFileStage>("stage");
        QTest::newRow("after the first chunk") << TMoveFileStage::FirstChunkCopied;
        QTest::newRow("before placing") << TMoveFileStage::BeforePlacing;
    }
    void failedCopyLeavesTheSourceWhole()
    {
        QFETCH(TMoveFileStage, stage);
        RequireAcross();
        const QString from = FHere->filePath(QStringLiteral("carte_d.vmf"));
        const QString to = FThere->filePath(QStringLiteral("carte.vmf"));
        const QByteArray original = Content(4 * 1024 * 1024 + 3);
        QVERIFY(WriteAll(from, original));
        Plan.Fail = true;
        Plan.FailAt = stage;

        errno = 0;
        QVERIFY(!MoveFile(from, to));
        QCOMPARE(errno, EIO);
        QVERIFY(Plan.CopySeen);
        QVERIFY(ReadAll(from) == original);
        QVERIFY(!QFileInfo::exists(to));
        QCOMPARE(LeftoverCopies(FThere->path()), QStringList());
    }

    void destinationAppearingMidMoveIsNeverReplaced_data()
    {
        QTest::addColumn<TMoveFileStage>("stage");
        QTest::addColumn<bool>("linkFallback");
        QTest::newRow("during the copy") << TMoveFileStage::FirstChunkCopied << false;
        QTest::newRow("just before placing") << TMoveFileStage::BeforePlacing << false;
        QTest::newRow("just before placing, link fallback") << TMoveFileStage::BeforePlacing << true;
    }
    void destinationAppearingMidMoveIsNeverReplaced()
    {
        QFETCH(TMoveFileStage, stage);
        QFETCH(bool, linkFallback);
        RequireAcross();
        const QString from = FHere->filePath(QStringLiteral("carte_d.vmf"));
        const QString to = FThere->filePath(QStringLiteral("carte.vmf"));
        const QByteArray original = Content(2 * 1024 * 1024 + 9);
        QVERIFY(WriteAll(from, original));
        Plan.RefuseNoReplace = linkFallback;
        Plan.IntrudeAt = stage;
        Plan.Intruder = to;

        errno = 0;
        QVERIFY(!MoveFile(from, to));
        QCOMPARE(errno, EEXIST);
        QCOMPARE(ReadAll(to), QByteArray("autre programme"));
        QVERIFY(ReadAll(from) == original);
        QCOMPARE(LeftoverCopies(FThere->path()), QStringList());
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestFileMove)
#include "tst_filemove.moc"
