// The move on Windows: the system's MoveFileExW, which never replaces an existing destination
// and copies across drives. A second drive is named by ORVALUNE_SECOND_DRIVE ("D:"); under Wine
// the test script maps it to another file system, so that the copy really runs.
#include "platform/system/FileMove.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <windows.h>
// The system's macro would take the layer's MoveFile for its own.
#undef MoveFile

namespace {

// Several megabytes, none of them alike, so that a copy cut short or shifted shows.
QByteArray Content(int Seed)
{
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(Seed);
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return data;
}

}

class TestFileMoveWin : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> here;
    std::unique_ptr<QTemporaryDir> there; // on the second drive, when there is one

    QString Here(const QString& Name) const { return here->filePath(Name); }
    QString Folder(bool OtherDrive) const { return OtherDrive ? there->path() : here->path(); }

private slots:
    void init()
    {
        here = std::make_unique<QTemporaryDir>(TestSupport::PrivateFolder(QStringLiteral("move")) + "/ici-XXXXXX");
        QVERIFY(here->isValid());
        const QString drive = qEnvironmentVariable("ORVALUNE_SECOND_DRIVE");
        if (!drive.isEmpty()) {
            there = std::make_unique<QTemporaryDir>(drive + QStringLiteral("/orvalune-XXXXXX"));
            QVERIFY2(there->isValid(), qPrintable(drive));
            QVERIFY(QFileInfo(there->path()).absolutePath().left(2).compare(here->path().left(2), Qt::CaseInsensitive)
                    != 0);
        } else {
            there.reset();
        }
    }

    void moves_data()
    {
        QTest::addColumn<bool>("otherDrive");
        QTest::newRow("same drive") << false;
        QTest::newRow("another drive") << true;
    }
    void moves()
    {
        QFETCH(bool, otherDrive);
        if (otherDrive && !there)
            QSKIP("ORVALUNE_SECOND_DRIVE names no second drive");
        const QByteArray content = Content(1);
        const QString source = Here(QStringLiteral("carte_d.vmf"));
        const QString destination = Folder(otherDrive) + QStringLiteral("/carte décompilée.vmf");
        QVERIFY(TestSupport::WriteFile(source, content));
        const TMoveOutcome outcome = MoveFile(source, destination);
        QCOMPARE(int(outcome.Result), int(TMoveResult::Moved));
        QCOMPARE(outcome.Reason, QString());
        QVERIFY(!QFileInfo::exists(source));
        QVERIFY(TestSupport::ReadFile(destination) == content);
    }

    // The destination that is there stays as it is, and so does the source: nothing is lost.
    void neverReplaces_data() { moves_data(); }
    void neverReplaces()
    {
        QFETCH(bool, otherDrive);
        if (otherDrive && !there)
            QSKIP("ORVALUNE_SECOND_DRIVE names no second drive");
        const QString source = Here(QStringLiteral("carte_d.vmf"));
        const QString destination = Folder(otherDrive) + QStringLiteral("/carte.vmf");
        QVERIFY(TestSupport::WriteFile(source, Content(2)));
        QVERIFY(TestSupport::WriteFile(destination, "ancienne"));
        const TMoveOutcome outcome = MoveFile(source, destination);
        QCOMPARE(int(outcome.Result), int(TMoveResult::NotMoved));
        QVERIFY(!outcome.Reason.isEmpty());
        QVERIFY(TestSupport::ReadFile(source) == Content(2));
        QCOMPARE(TestSupport::ReadFile(destination), QByteArray("ancienne"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("no source") << QStringLiteral("absent.vmf") << QStringLiteral("ici.vmf");
        QTest::newRow("no destination folder") << QStringLiteral("carte_d.vmf") << QStringLiteral("nulle part/ici.vmf");
        QTest::newRow("empty source") << QString() << QStringLiteral("ici.vmf");
        QTest::newRow("empty destination") << QStringLiteral("carte_d.vmf") << QString();
    }
    void refusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QVERIFY(TestSupport::WriteFile(Here(QStringLiteral("carte_d.vmf")), "contenu"));
        const QString from = source.isEmpty() ? source : Here(source);
        const QString to = destination.isEmpty() ? destination : Here(destination);
        const TMoveOutcome outcome = MoveFile(from, to);
        QCOMPARE(int(outcome.Result), int(TMoveResult::NotMoved));
        QVERIFY(!outcome.Reason.isEmpty());
        QCOMPARE(TestSupport::ReadFile(Here(QStringLiteral("carte_d.vmf"))), QByteArray("contenu"));
        if (!to.isEmpty())
            QVERIFY(!QFileInfo::exists(to));
    }

    // Far past the 260 characters of the old limit, on both sides.
    void longPaths()
    {
        QString deep = here->path();
        while (deep.size() < 400)
            deep += QStringLiteral("/un dossier au nom assez long");
        QVERIFY(QDir().mkpath(deep));
        const QString source = deep + QStringLiteral("/carte_d.vmf");
        const QString destination
            = (there ? there->path() : deep) + QStringLiteral("/") + QString(200, u'n') + QStringLiteral(".vmf");
        QVERIFY(TestSupport::WriteFile(source, Content(3)));
        const TMoveOutcome outcome = MoveFile(source, destination);
        QCOMPARE(int(outcome.Result), int(TMoveResult::Moved));
        QVERIFY(TestSupport::ReadFile(destination) == Content(3));
        QVERIFY(!QFileInfo::exists(source));
    }

    // A source that another program holds open without letting it be removed: however the system
    // copes, the result is never lost, and a copy that stays is whole.
    void sourceHeldOpen()
    {
        if (!there)
            QSKIP("ORVALUNE_SECOND_DRIVE names no second drive");
        const QString source = Here(QStringLiteral("carte_d.vmf"));
        const QString destination = there->filePath(QStringLiteral("carte.vmf"));
        QVERIFY(TestSupport::WriteFile(source, Content(4)));
        const HANDLE held = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(source).utf16()),
                                          GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const TMoveOutcome outcome = MoveFile(source, destination);
        ::CloseHandle(held);
        QVERIFY(TestSupport::ReadFile(source) == Content(4));
        switch (outcome.Result) {
        case TMoveResult::Moved: QFAIL("moved a file it could not remove"); break;
        case TMoveResult::NotMoved: QVERIFY(!QFileInfo::exists(destination)); break;
        case TMoveResult::CopyKept: QVERIFY(TestSupport::ReadFile(destination) == Content(4)); break;
        }
        QVERIFY(!outcome.Reason.isEmpty());
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestFileMoveWin)
#include "tst_filemove_win.moc"
