// Choosing the source and the destination through the real dialogs, on real files, by clicking
// the Ouvrir and Chercher buttons.
#include "forms/MainForm.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

const QString kOpenWindow = QStringLiteral("QFileDialog: Sélection fichier source...");
const QString kSaveWindow = QStringLiteral("QFileDialog: Fichier de destination...");

// Confirms the name the dialog offers, as it stands.
std::function<void(QWidget*)> Confirm(TestSupport::DialogSeen* Seen)
{
    return [Seen](QWidget* Modal) {
        *Seen = TestSupport::DescribeDialog(Modal);
        TestSupport::ConfirmDialog(Modal);
    };
}

}

class TestFileChoice : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TMainForm> FForm;
    std::unique_ptr<TestSupport::TWindowLog> FWindows;

    // A path in the test's folder, and that folder, as the system writes them.
    QString In(const QString& Name) const { return QDir::toNativeSeparators(FDir->path() + u'/' + Name); }
    QString Here() const { return QDir::toNativeSeparators(FDir->path()); }
    QString Source() const { return FForm->E_Source->Text(); }
    QString Destination() const { return FForm->E_Destination->Text(); }

    void ClickOuvrir() { QTest::mouseClick(FForm->IB_Ouvrir, Qt::LeftButton, {}, QPoint(5, 5)); }
    void ClickChercher() { QTest::mouseClick(FForm->IB_Chercher, Qt::LeftButton, {}, QPoint(5, 5)); }

private slots:
    void initTestCase()
    {
        // A decompiler location is set, so the window shows without its first-start question.
        QVERIFY(TestSupport::StoreVmexPath(QStringLiteral("/outils/vmex.jar")));
    }

    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        for (const char* name :
             {"niveau.bsp", "NIVEAU.BSP", "niveau.map", "notes.txt", "existe.vmf", "mes.cartes/niveau"})
            QVERIFY(TestSupport::MakeFile(In(QString::fromUtf8(name))));
        FForm = std::make_unique<TMainForm>(Application);
        FForm->Show();
        FWindows = std::make_unique<TestSupport::TWindowLog>();
    }

    void cleanup()
    {
        const QStringList leftOpen = FWindows->LeftOpen;
        FWindows.reset();
        TestSupport::ClearAnswers();
        FForm.reset();
        FDir.reset();
        QCOMPARE(leftOpen, QStringList());
    }

    // Paths name files in the test's folder.
    void sourceChoice_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("destinationBefore");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("bsp file, empty destination") << "niveau.bsp"
                                                     << ""
                                                     << "niveau.bsp"
                                                     << "niveau_d.vmf";
        QTest::newRow("capitals: nothing appended") << "NIVEAU.BSP"
                                                    << ""
                                                    << "NIVEAU.BSP"
                                                    << "NIVEAU_d.vmf";
        QTest::newRow("other extension") << "niveau.map"
                                         << ""
                                         << "niveau.map.bsp"
                                         << "niveau.map_d.vmf";
        QTest::newRow("no extension, dotted folder") << "mes.cartes/niveau"
                                                     << ""
                                                     << "mes.cartes/niveau.bsp"
                                                     << "mes.cartes/niveau_d.vmf";
        QTest::newRow("destination holding a blank") << "niveau.bsp"
                                                     << " "
                                                     << "niveau.bsp"
                                                     << " ";
        QTest::newRow("destination already named") << "niveau.bsp"
                                                   << "autre.vmf"
                                                   << "niveau.bsp"
                                                   << "autre.vmf";
    }
    void sourceChoice()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, destinationBefore);
        QFETCH(QString, source);
        QFETCH(QString, destination);
        const auto inDir = [this](const QString& name) { return name.trimmed().isEmpty() ? name : In(name); };
        FForm->E_Destination->SetText(inDir(destinationBefore));

        TestSupport::DialogSeen seen;
        TestSupport::WhenModal(TestSupport::Choose(In(chosen), &seen));
        ClickOuvrir();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Sélection fichier source..."));
        QCOMPARE(seen.Filter, QStringLiteral("Fichiers BSP (*.bsp)"));
        QCOMPARE(Source(), In(source));
        QCOMPARE(Destination(), inDir(destination));
        QCOMPARE(FWindows->Shown, QStringList {kOpenWindow});
    }

    // The destination proposed for one map gives way to the next map's while the user has not
    // changed it; one the user typed or chose stays.
    void secondSourceReplacesOnlyTheProposedDestination_data()
    {
        QTest::addColumn<QString>("between"); // what the user did to the destination in between
        QTest::addColumn<QString>("destination");
        QTest::newRow("untouched") << ""
                                   << "NIVEAU_d.vmf";
        QTest::newRow("typed") << "typed autre.vmf"
                               << "autre.vmf";
        QTest::newRow("typed the same text again") << "typed niveau_d.vmf"
                                                   << "NIVEAU_d.vmf";
        QTest::newRow("chosen with Chercher, the same name") << "chosen niveau_d.vmf"
                                                             << "niveau_d.vmf";
        QTest::newRow("chosen with Chercher") << "chosen sortie.vmf"
                                              << "sortie.vmf";
        QTest::newRow("emptied") << "typed "
                                 << "NIVEAU_d.vmf";
    }
    void secondSourceReplacesOnlyTheProposedDestination()
    {
        QFETCH(QString, between);
        QFETCH(QString, destination);
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("niveau.bsp"))));
        ClickOuvrir();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(Destination(), In(QStringLiteral("niveau_d.vmf")));
        const QString name = between.section(u' ', 1);
        if (between.startsWith(u"typed")) {
            auto* edit = FForm->E_Destination->FocusWidget();
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keySequence(edit, QKeySequence::SelectAll);
            QTest::keyClick(edit, Qt::Key_Delete);
            if (!name.isEmpty())
                QTest::keyClicks(edit, In(name));
        } else if (between.startsWith(u"chosen")) {
            TestSupport::WhenModal(TestSupport::Choose(In(name)));
            ClickChercher();
            QVERIFY(TestSupport::AllAnswered());
        }
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("NIVEAU.BSP"))));
        ClickOuvrir();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(Source(), In(QStringLiteral("NIVEAU.BSP")));
        QCOMPARE(Destination(), In(destination));
    }

    // The folders last chosen in the two dialogs are where they open at the next start, and the
    // store's one older value reads as before.
    void lastFoldersAreRemembered()
    {
        QVERIFY(QDir().mkpath(In(QStringLiteral("sorties"))));
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("mes.cartes/niveau"))));
        ClickOuvrir();
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("sorties/carte.vmf"))));
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());

        // The next start, with both fields empty.
        FForm = std::make_unique<TMainForm>(Application);
        FForm->Show();
        TestSupport::DialogSeen open, save;
        TestSupport::WhenModal(TestSupport::Cancel(&open));
        ClickOuvrir();
        TestSupport::WhenModal(TestSupport::Cancel(&save));
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(open.Directory, In(QStringLiteral("mes.cartes")));
        QCOMPARE(open.Name, QString());
        QCOMPARE(save.Directory, In(QStringLiteral("sorties")));
        QCOMPARE(save.Name, QString());
        QCOMPARE(Source(), QString());
        QCOMPARE(Destination(), QString());
        QVERIFY(TestSupport::StoredVmexPathReadsAsBefore(QStringLiteral("/outils/vmex.jar")));
    }

    // "Modifier" shows where the decompiler lies, and its dialog opens in that folder.
    void modifierShowsTheDecompilerAndOpensInItsFolder()
    {
        const QString jar = In(QStringLiteral("outils/vmex.jar"));
        const QString other = In(QStringLiteral("autres/vmex.jar"));
        QVERIFY(TestSupport::MakeFile(jar) && TestSupport::MakeFile(other));
        const auto restore = qScopeGuard([] { TestSupport::StoreVmexPath(QStringLiteral("/outils/vmex.jar")); });
        const auto tip = [this] {
            QWidget* button = FForm->IB_Modifier;
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(button, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<none>");
        };

        QVERIFY(TestSupport::StoreVmexPath(QString()));
        FForm = std::make_unique<TMainForm>(Application);
        FForm->Show();
        QCOMPARE(tip(), QStringLiteral("Décompileur vmex : non défini"));

        QVERIFY(TestSupport::StoreVmexPath(jar));
        FForm = std::make_unique<TMainForm>(Application);
        FForm->Show();
        QCOMPARE(tip(), QStringLiteral("Décompileur vmex : ") + jar);
        TestSupport::DialogSeen seen;
        TestSupport::WhenModal(TestSupport::Choose(other, &seen));
        QTest::mouseClick(FForm->IB_Modifier, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Directory, In(QStringLiteral("outils")));
        QCOMPARE(seen.Name, QString());
        QCOMPARE(tip(), QStringLiteral("Décompileur vmex : ") + other);
        QVERIFY(TestSupport::StoredVmexPathReadsAsBefore(other));
        QToolTip::hideText();
    }

    // The dialog is given the source field only when it names an existing file; otherwise it
    // offers the file it returned last time, or nothing before its first use.
    void openDialogStartsOnAnExistingSourceOnly()
    {
        TestSupport::DialogSeen seen;
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("niveau.map")), &seen));
        ClickOuvrir();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Name, QString());
        QCOMPARE(Source(), In(QStringLiteral("niveau.map.bsp")));

        struct Step {
            QString source;
            QString offeredFolder;
            QString offeredName;
        };
        const QString dir = Here();
        const QString map = QStringLiteral("niveau.map");
        const Step steps[] = {
            {In(QStringLiteral("niveau.map.bsp")), dir, map}, // a missing file
            {dir, dir, map},                                  // a folder
            {In(QStringLiteral("mes.cartes")), dir, map},     // a folder with a dot
            {QString(), dir, map},
            {In(QStringLiteral("NIVEAU.BSP")), dir, QStringLiteral("NIVEAU.BSP")},
            {In(QStringLiteral("mes.cartes/niveau")), In(QStringLiteral("mes.cartes")), QStringLiteral("niveau")},
        };
        for (const Step& step : steps) {
            FForm->E_Source->SetText(step.source);
            FForm->E_Destination->SetText(QStringLiteral("d"));
            // BSP files in any letter case (one file where names ignore it), folders, and, in Qt's
            // dialog, the offered file whatever its name.
            QStringList expected
                = QDir(step.offeredFolder)
                      .entryList({QStringLiteral("*.bsp")}, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
            if (!TestSupport::SystemFileDialogs())
                expected << step.offeredName;
            expected.removeDuplicates();
            QStringList listed;
            TestSupport::WhenModal([&](QWidget* Dialog) {
                seen = TestSupport::DescribeDialog(Dialog);
                listed = TestSupport::ListedFiles(Dialog, expected);
                TestSupport::CancelDialog(Dialog);
            });
            ClickOuvrir();
            QVERIFY(TestSupport::AllAnswered());
            QCOMPARE(seen.Directory, step.offeredFolder);
            QCOMPARE(seen.Name, step.offeredName);
            expected.sort();
            listed.sort();
            QCOMPARE(listed, expected);
            QCOMPARE(Source(), step.source);
            QCOMPARE(Destination(), QStringLiteral("d"));
        }
    }

    void cancelChangesNothing()
    {
        FForm->E_Source->SetText(QStringLiteral("a.map"));
        FForm->E_Destination->SetText(In(QStringLiteral("sortie")));
        TestSupport::WhenModal(TestSupport::Cancel());
        ClickOuvrir();
        TestSupport::WhenModal(TestSupport::Cancel());
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(Source(), QStringLiteral("a.map"));
        QCOMPARE(Destination(), In(QStringLiteral("sortie")));
        QCOMPARE(FWindows->Shown, QStringList({kOpenWindow, kSaveWindow}));
    }

    // The destination field is offered as it is; the source field is never touched.
    void destinationChoice_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("destination");
        QTest::newRow("typed without extension") << ""
                                                 << "sortie"
                                                 << ""
                                                 << "sortie.vmf";
        QTest::newRow("capital extension") << ""
                                           << "sortie.VMF"
                                           << ""
                                           << "sortie.VMF";
        QTest::newRow("result name") << ""
                                     << "niveau_d.vmf"
                                     << ""
                                     << "niveau_d.vmf";
        QTest::newRow("other extension") << ""
                                         << "sortie.map"
                                         << ""
                                         << "sortie.map.vmf";
        QTest::newRow("offered name confirmed") << "sortie"
                                                << ""
                                                << "sortie"
                                                << "sortie.vmf";
        // An existing file is taken without any question.
        QTest::newRow("existing file") << ""
                                       << "existe.vmf"
                                       << ""
                                       << "existe.vmf";
        QTest::newRow("existing file offered") << "existe.vmf"
                                               << ""
                                               << "existe.vmf"
                                               << "existe.vmf";
    }
    void destinationChoice()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, destination);
        FForm->E_Source->SetText(QStringLiteral("source"));
        FForm->E_Destination->SetText(before.isEmpty() ? before : In(before));

        TestSupport::DialogSeen seen;
        TestSupport::WhenModal(typed.isEmpty() ? Confirm(&seen) : TestSupport::Choose(In(typed), &seen));
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Fichier de destination..."));
        QCOMPARE(seen.Filter, QStringLiteral("Fichiers VMF (*.vmf)"));
        QCOMPARE(seen.Name, offered);
        if (!before.isEmpty())
            QCOMPARE(seen.Directory, Here());
        // Wine's save dialog, comparing extensions with their letter case, gives "sortie.VMF" the
        // filter's ".vmf" as well; Windows' does not.
        if (TestSupport::UnderWine() && typed == u"sortie.VMF")
            destination += QStringLiteral(".vmf");
        QCOMPARE(Destination(), In(destination));
        QCOMPARE(Source(), QStringLiteral("source"));
        QCOMPARE(FWindows->Shown, QStringList {kSaveWindow});
    }

    // Each dialog keeps the file it returned; the save dialog is given the field, even empty.
    void saveDialogIsGivenTheFieldEvenEmpty()
    {
        TestSupport::WhenModal(TestSupport::Choose(In(QStringLiteral("sortie"))));
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(Destination(), In(QStringLiteral("sortie.vmf")));

        FForm->E_Destination->SetText(QString());
        TestSupport::DialogSeen seen;
        TestSupport::WhenModal(TestSupport::Cancel(&seen));
        ClickChercher();
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Name, QString());
        QCOMPARE(Destination(), QString());
    }
};

ORVALUNE_TEST_MAIN(TestFileChoice)
#include "tst_filechoice.moc"
