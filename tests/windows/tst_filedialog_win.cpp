// The file dialogs on Windows are the system's own, as its users know them: each button of the
// real main window opens one with its title and filter, and with nothing chosen before it opens in
// the user's documents, not in the folder the program was started from (Program Files, from the
// Start menu).
#include "forms/MainForm.h"
#include "platform/widgets/FileDialog.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QStandardPaths>
#include <QTest>

class TestFileDialogWin : public QObject {
    Q_OBJECT
    QString FDocuments;
    QString FStartedIn;

private slots:
    void initTestCase()
    {
        TestSupport::FreshConfigFolder();
        // Set, but to nothing: no question at the start, and no folder for the decompiler's dialog.
        QVERIFY(TestSupport::StoreVmexPath(QString()));
        FDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!FDocuments.isEmpty());
        for (const char* name : {"niveau.bsp", "ancien.vmf", "vmex.jar", "notes.txt"})
            QVERIFY(TestSupport::MakeFile(FDocuments + u'/' + QString::fromLatin1(name)));
        // The program's own folder, where the Start menu starts it, holds maps of its own.
        FStartedIn = TestSupport::PrivateFolder(QStringLiteral("Orvalune"));
        QVERIFY(TestSupport::MakeFile(FStartedIn + QStringLiteral("/installee.bsp")));
        QVERIFY(QDir::setCurrent(FStartedIn));
    }

    void eachButtonOpensTheSystemsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("listed");
        QTest::newRow("Ouvrir") << "IB_Ouvrir"
                                << "Sélection fichier source..."
                                << "Fichiers BSP (*.bsp)"
                                << "niveau.bsp";
        QTest::newRow("Chercher") << "IB_Chercher"
                                  << "Fichier de destination..."
                                  << "Fichiers VMF (*.vmf)"
                                  << "ancien.vmf";
        QTest::newRow("Modifier") << "IB_Modifier"
                                  << "Sélectionnez le décompileur..."
                                  << "Décompileur vmex"
                                  << "vmex.jar";
    }
    void eachButtonOpensTheSystemsDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, listed);
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));

        TestSupport::DialogSeen seen;
        QStringList shown;
        TestSupport::WhenModal([&](QWidget* Dialog) {
            seen = TestSupport::DescribeDialog(Dialog);
            shown = TestSupport::ListedFiles(Dialog, {listed});
            TestSupport::CancelDialog(Dialog);
        });
        QTest::mouseClick(qobject_cast<QWidget*>(main->FindComponent(button)->AsQObject()), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(TestSupport::AllAnswered());

        QVERIFY(seen.System);
        QCOMPARE(seen.Title, title);
        QCOMPARE(seen.Filter, filter);
        QCOMPARE(seen.Name, QString());
        QCOMPARE(seen.Directory, QDir::toNativeSeparators(FDocuments));
        // What the filter lets through, in the documents; nothing of the program's folder.
        QVERIFY2(shown.contains(listed), qPrintable(shown.join(u' ')));
        QVERIFY2(!shown.contains(QStringLiteral("notes.txt")), qPrintable(shown.join(u' ')));
        QVERIFY2(!shown.contains(QStringLiteral("installee.bsp")), qPrintable(shown.join(u' ')));
    }

    // The batch's destination folder, chosen with the system's folder dialog.
    void folderDialogIsTheSystemsToo()
    {
        TestSupport::DialogSeen seen;
        TestSupport::WhenModal([&](QWidget* Dialog) {
            seen = TestSupport::DescribeDialog(Dialog);
            TestSupport::CancelDialog(Dialog);
        });
        QString folder;
        QVERIFY(!SelectDirectory(QStringLiteral("Dossier de destination"), folder));
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY(seen.System);
        QCOMPARE(seen.Directory, QDir::toNativeSeparators(FDocuments));
        QCOMPARE(folder, QString());
    }
};

ORVALUNE_TEST_MAIN(TestFileDialogWin)
#include "tst_filedialog_win.moc"
