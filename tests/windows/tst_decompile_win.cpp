// The program's run on Windows, through its real windows and boxes: the question at the first
// start, a whole run whose result goes to another drive, a failed run's box, and the console.
// java is the stand-in java.exe on the PATH; ORVALUNE_SECOND_DRIVE names the other drive.
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/ShownVmexPath.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kMap = "SLOW 3 10\nBSP carte de test\n";

quint32 Crc32(const QByteArray& Data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : Data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray StandInResult(const QByteArray& Map)
{
    return QByteArray("versioninfo\n{\n\t\"editorversion\" \"400\"\n\t\"formatversion\" \"100\"\n}\n"
                      "world\n{\n\t\"id\" \"1\"\n\t\"classname\" \"worldspawn\"\n")
           + "\t\"sourcesize\" \"" + QByteArray::number(Map.size()) + "\"\n" + "\t\"sourcecrc32\" \""
           + QByteArray::number(Crc32(Map), 16).rightJustified(8, '0') + "\"\n}\n";
}

QList<TConsoleWindow*> Consoles(QWidget* Main)
{
    QList<TConsoleWindow*> found;
    for (TConsoleWindow* console : Main->findChildren<TConsoleWindow*>())
        if (console->Visible())
            found << console;
    return found;
}

struct TRunSeen {
    QList<TestSupport::BoxSeen> Boxes;
    QString ConsoleText;
    QString ConsoleButton;
    bool Ended = false;
};

}

class TestDecompileWin : public QObject {
    Q_OBJECT
    QString jar;
    QString work;

    // A main window reading the stored decompiler, the fields filled, then a real click.
    TRunSeen Decompile(const QString& Source, const QString& Destination)
    {
        TRunSeen seen;
        if (!TestSupport::StoreVmexPath(jar))
            qWarning("the setting was not stored");
        TMainForm main(Application);
        main.Show();
        if (!QTest::qWaitForWindowExposed(&main))
            qWarning("main window not exposed");
        main.E_Source->SetText(Source);
        main.E_Destination->SetText(Destination);
        for (int i = 0; i < 2; ++i)
            TestSupport::WhenModal([&seen](QWidget* Box) {
                seen.Boxes << TestSupport::Describe(Box);
                TestSupport::ClickButton(Box, QStringLiteral("OK"));
            });
        QTest::mouseClick(main.IB_Decompiler, Qt::LeftButton);
        seen.Ended = QTest::qWaitFor([&main] { return main.findChildren<TDecompileJob*>().isEmpty(); }, 60000);
        QCoreApplication::processEvents();
        TestSupport::ClearAnswers();
        const QList<TConsoleWindow*> left = Consoles(&main);
        if (!left.isEmpty()) {
            seen.ConsoleText = left.first()->Text();
            seen.ConsoleButton = left.first()->ButtonCaption();
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        jar = QDir::fromNativeSeparators(qEnvironmentVariable("ORVALUNE_STANDIN_JAR"));
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        work = TestSupport::PrivateFolder(QStringLiteral("cartes"));
    }

    void firstStartAsks()
    {
        TestSupport::FreshConfigFolder();
        TestSupport::BoxSeen question;
        TestSupport::WhenModal([&question](QWidget* Box) {
            question = TestSupport::Describe(Box);
            TestSupport::ClickButton(Box, QStringLiteral("&Non"));
        });
        TMainForm main(Application);
        main.Show();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(question.Title, QStringLiteral("Information"));
        QCOMPARE(question.Text,
                 QStringLiteral("Vous devez définir le décompileur vmex à utiliser pour pouvoir décompiler une carte.\n"
                                "Souhaitez vous le définir mainteant ?"));
        QCOMPARE(question.Icon, int(QMessageBox::Information));
        QCOMPARE(question.Buttons, QStringList({QStringLiteral("&Oui"), QStringLiteral("&Non")}));
        QCOMPARE(TestSupport::ShownVmexPath(main), QString());
    }

    // The result is moved across drives, the console shows the decompiler's lines and where the
    // result went, and no box opens.
    void wholeRunToAnotherDrive()
    {
        const QString drive = qEnvironmentVariable("ORVALUNE_SECOND_DRIVE");
        if (drive.isEmpty())
            QSKIP("ORVALUNE_SECOND_DRIVE names no second drive");
        QTemporaryDir there(drive + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        const QString source = work + QStringLiteral("/niveau.bsp");
        const QString destination = there.filePath(QStringLiteral("niveau décompilé.vmf"));
        QVERIFY(TestSupport::WriteFile(source, kMap));
        const TRunSeen seen = Decompile(source, destination);
        QVERIFY(seen.Ended);
        QCOMPARE(seen.Boxes.size(), 0);
        QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/niveau_d.vmf")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(seen.ConsoleText.contains(QStringLiteral("vmex: ligne %1 sur 3, décompilée").arg(i)),
                     qPrintable(seen.ConsoleText));
        QVERIFY2(seen.ConsoleText.split(u'\n').last().startsWith(QStringLiteral("Terminé : ")),
                 qPrintable(seen.ConsoleText));
        QCOMPARE(seen.ConsoleButton, QStringLiteral("Fermer"));
    }

    // A failed run moves nothing: a box says how it ended, and the console stays to be read.
    void failedRunBox()
    {
        const QString source = work + QStringLiteral("/echec.bsp");
        const QString destination = work + QStringLiteral("/echec.vmf");
        QVERIFY(TestSupport::WriteFile(source, "PARTIAL 3\n"));
        const TRunSeen seen = Decompile(source, destination);
        QVERIFY(seen.Ended);
        QCOMPARE(seen.Boxes.size(), 1);
        QCOMPARE(seen.Boxes[0].Title, QStringLiteral("Erreur"));
        QCOMPARE(seen.Boxes[0].Icon, int(QMessageBox::Critical));
        QCOMPARE(seen.Boxes[0].Text, QStringLiteral("Le décompileur a échoué (code de sortie 3).\n"
                                                    "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n"
                                                    "Vous le trouverez ici :\n")
                                         + QDir::toNativeSeparators(work + QStringLiteral("/echec_d.vmf")));
        QVERIFY(!QFileInfo::exists(destination));
        QVERIFY2(seen.ConsoleText.contains(QStringLiteral("vmex: erreur au milieu de")), qPrintable(seen.ConsoleText));
        QCOMPARE(seen.ConsoleText.split(u'\n').last(),
                 QStringLiteral("Le décompileur s'est terminé avec le code de sortie 3."));
        QCOMPARE(seen.ConsoleButton, QStringLiteral("Fermer"));
    }
};

ORVALUNE_TEST_MAIN(TestDecompileWin)
#include "tst_decompile_win.moc"
