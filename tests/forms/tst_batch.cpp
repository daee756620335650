// Several maps at once, through the real main and batch windows, with the real java running the
// stand-in decompiler: maps chosen together in the open dialog, named on the command line or
// dropped; results in the destination folder; one summary; stopping, closing and quitting.
#include "forms/BatchForm.h"
#include "forms/BatchQueue.h"
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "forms/Settings.h"
#include "platform/core/TestHooks.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/AsideJournal.h"
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/Processes.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

namespace {

// A result the stand-in wrote.
bool IsResult(const QString& Path)
{
    return TestSupport::ReadFile(Path).startsWith("versioninfo\n");
}

QStringList FilesIn(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QImage PictureImage(const TPicture* Picture)
{
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(Picture->Graphic());
    return jpeg ? jpeg->Image().convertToFormat(QImage::Format_RGB32) : QImage();
}

// Every mouse event a click makes, at a point of a control.
void ClickAt(QWidget* Control, QPoint At)
{
    QTest::mouseClick(Control, Qt::LeftButton, Qt::NoModifier, At);
}

}

class TestBatch : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;
    QString here;
    QString jar;
    std::unique_ptr<TMainForm> main;
    // Every box that opened, in order; questions are answered with Answer, the rest with "OK".
    QList<TestSupport::BoxSeen> boxes;
    QString answer = QStringLiteral("&Oui");

    // Paths in the test's folder as the system writes them, as the program shows them.
    static QString In(const QString& Folder, const QString& Name)
    {
        return QDir::toNativeSeparators(Folder + u'/' + Name);
    }
    QString W(const QString& Relative) const { return In(here, Relative); }
    QString Maps() const { return W(QStringLiteral("cartes")); }
    QString Out() const { return W(QStringLiteral("sorties")); }

    // a.bsp decompiles, b.bsp fails with code 3, c.bsp decompiles after a while.
    void MakeThreeMaps()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "BSP a\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "FAIL\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("c.bsp")), "SLEEP 300\n"));
        QVERIFY(QDir().mkpath(Out()));
    }
    QStringList ThreeMaps() const
    {
        return {In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp")),
                In(Maps(), QStringLiteral("c.bsp"))};
    }

    void AnswerBoxes(int Count)
    {
        for (int i = 0; i < Count; ++i)
            TestSupport::WhenModal([this](QWidget* box) {
                const TestSupport::BoxSeen seen = TestSupport::Describe(box);
                boxes << seen;
                TestSupport::ClickButton(box,
                                         seen.Buttons.contains(QStringLiteral("OK")) ? QStringLiteral("OK") : answer);
            });
    }

    // The main window's look during a batch (Waiting) and after it: the buttons that would start
    // anything drawn greyed, Fermer and Réduire as always.
    void CheckMainWaits(bool Waiting)
    {
        const QImage shown = TestSupport::Grab(main.get());
        for (TImageButton* button :
             {main->IB_Ouvrir, main->IB_Chercher, main->IB_Decompiler, main->IB_Modifier, main->IB_Credits}) {
            QCOMPARE(button->Enabled(), !Waiting);
            const TPicture* drawn = Waiting ? button->PictureDisabled() : button->PictureUp();
            QVERIFY2(shown.copy(button->geometry()) == PictureImage(drawn), qPrintable(button->Name()));
        }
        QCOMPARE(main->E_Source->Enabled(), !Waiting);
        QCOMPARE(main->E_Destination->Enabled(), !Waiting);
        // Nor does a map dropped on it change them.
        if (Waiting) {
            const QString sources = main->E_Source->Text();
            QVERIFY(!Drop({In(Maps(), QStringLiteral("a.bsp"))}));
            QCOMPARE(main->E_Source->Text(), sources);
        }
        for (TImageButton* button : {main->IB_Fermer, main->IB_Reduire}) {
            QVERIFY(button->Enabled());
            QVERIFY(shown.copy(button->geometry()) == PictureImage(button->PictureUp()));
        }
    }

    // A real click on Décompiler, then the batch's end and its summary box.
    bool DecompileAndWait()
    {
        AnswerBoxes(3);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        if (!batch)
            return false;
        return QTest::qWaitFor([batch] { return !batch->Running() && !batch->Summary().isEmpty(); }, 120000)
               && QTest::qWaitFor([this, batch] { return !boxes.isEmpty() && boxes.last().Text == batch->Summary(); },
                                  10000);
    }

    // The drag, as a file manager offers it.
    bool Drop(const QStringList& Paths)
    {
        QList<QUrl> urls;
        for (const QString& path : Paths)
            urls << QUrl::fromLocalFile(path);
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = main->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(main.get(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(main.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    QString ThreeMapsSummary() const
    {
        return QStringLiteral("2 cartes sur 3 ont été décompilées.\n\n"
                              "Échec :\n"
                              "b.bsp : Le décompileur a échoué (code de sortie 3).");
    }

    void CheckThreeMapsEnded(const QString& Folder)
    {
        QVERIFY2(IsResult(In(Folder, QStringLiteral("a_d.vmf"))), qPrintable(FilesIn(Folder).join(u' ')));
        QVERIFY(IsResult(In(Folder, QStringLiteral("c_d.vmf"))));
        QVERIFY(!QFileInfo::exists(In(Folder, QStringLiteral("b_d.vmf"))));
        // Nothing is left beside the maps but the maps, when the results went elsewhere.
        if (Folder != Maps())
            QCOMPARE(FilesIn(Maps()), (QStringList {"a.bsp", "b.bsp", "c.bsp"}));
        // One box for the whole batch.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, QStringLiteral("Erreur"));
        QCOMPARE(boxes[0].Icon, int(QMessageBox::Critical));
        QCOMPARE(boxes[0].Text, ThreeMapsSummary());

        TBatchForm* batch = main->Batch();
        QCOMPARE(batch->LB_Cartes->GetCount(), 3);
        const int icons[] = {TBatchForm::siDone, TBatchForm::siFailed, TBatchForm::siDone};
        for (int i = 0; i < 3; ++i) {
            const TImageListBoxEntry* entry = batch->LB_Cartes->GetItem(i);
            QCOMPARE(entry->IconIndex, icons[i]);
            QVERIFY2(entry->MainText.startsWith(QFileInfo(ThreeMaps()[i]).fileName() + QStringLiteral("   0:0")),
                     qPrintable(entry->MainText));
        }
        QCOMPARE(batch->LB_Cartes->GetItem(0)->SubText,
                 QStringLiteral("terminé → ") + In(Folder, QStringLiteral("a_d.vmf")));
        QCOMPARE(batch->LB_Cartes->GetItem(1)->SubText,
                 QStringLiteral("échec : Le décompileur a échoué (code de sortie 3)."));
        QCOMPARE(batch->L_Etat->Caption(), QStringLiteral("2 cartes sur 3 ont été décompilées."));
        // No console opened by itself, and the main window takes input again.
        for (TConsoleWindow* console : batch->findChildren<TConsoleWindow*>())
            QVERIFY(!console->Visible());
        QVERIFY(main->Enabled());
        QVERIFY(!main->IB_Decompiler->Down());
    }

private slots:
    void initTestCase()
    {
        jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        TestSupport::FreshConfigFolder();
        QVERIFY(TestSupport::StoreVmexPath(jar));
    }

    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        here = QFileInfo(work->path()).canonicalFilePath();
        boxes.clear();
        answer = QStringLiteral("&Oui");
        main = std::make_unique<TMainForm>(Application);
        main->Show();
    }

    void cleanup()
    {
        if (TBatchForm* batch = main->Batch(); batch && batch->Running()) {
            batch->Abandon();
            QTest::qWaitFor([batch] { return !batch->Running(); }, 30000);
        }
        TestSupport::ClearAnswers();
        main.reset();
        work.reset();
    }

    // Three maps chosen together in the open dialog, a folder chosen with Chercher, one map failing.
    void threeMapsChosenTogether()
    {
        MakeThreeMaps();
        TestSupport::WhenModal([this](QWidget* modal) {
            TestSupport::ChooseFiles(modal, Maps(),
                                     {QStringLiteral("a.bsp"), QStringLiteral("b.bsp"), QStringLiteral("c.bsp")});
        });
        QTest::mouseClick(main->IB_Ouvrir, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY(main->SeveralMaps());
        QCOMPARE(main->E_Source->Text(), QStringLiteral("\"a.bsp\" \"b.bsp\" \"c.bsp\""));
        QCOMPARE(main->Label1->Caption(), QStringLiteral("Dossier de destination :"));
        QCOMPARE(main->E_Destination->Text(), Maps());

        TestSupport::DialogSeen folderDialog;
        TestSupport::WhenModal(TestSupport::Choose(Out(), &folderDialog));
        QTest::mouseClick(main->IB_Chercher, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        // Wine's folder dialog shows a title of its own in place of the one given; Windows' keeps it.
        if (!TestSupport::UnderWine())
            QCOMPARE(folderDialog.Title, QStringLiteral("Dossier de destination"));
        QCOMPARE(main->E_Destination->Text(), Out());

        QVERIFY(DecompileAndWait());
        CheckThreeMapsEnded(Out());
    }

    void sameFromTheCommandLineAndByADrop_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("command line") << false;
        QTest::newRow("drop") << true;
    }
    void sameFromTheCommandLineAndByADrop()
    {
        QFETCH(bool, dropped);
        MakeThreeMaps();
        if (dropped)
            QVERIFY(Drop(ThreeMaps()));
        else
            main->OpenSources(ThreeMaps());
        QVERIFY(main->SeveralMaps());
        // The results go beside the maps unless another folder is chosen.
        QCOMPARE(main->E_Destination->Text(), Maps());
        QVERIFY(DecompileAndWait());
        CheckThreeMapsEnded(Maps());
    }

    // One map again after several: the single run's field and label come back.
    void oneMapAfterSeveralIsOneMapAgain()
    {
        MakeThreeMaps();
        main->OpenSources(ThreeMaps());
        main->OpenSources({ThreeMaps()[0]});
        QVERIFY(!main->SeveralMaps());
        QCOMPARE(main->E_Source->Text(), ThreeMaps()[0]);
        QCOMPARE(main->E_Destination->Text(), In(Maps(), QStringLiteral("a_d.vmf")));
        QCOMPARE(main->Label1->Caption(), QStringLiteral("Destination :"));
        // Names that are no files are refused in one box; the others are taken.
        AnswerBoxes(1);
        main->OpenSources({ThreeMaps()[0], W(QStringLiteral("absente.bsp")), ThreeMaps()[2]});
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text, QStringLiteral("Impossible d'ouvrir ces cartes : ce ne sont pas des fichiers "
                                               "existants.\n")
                                    + W(QStringLiteral("absente.bsp")));
        QCOMPARE(main->E_Source->Text(), QStringLiteral("\"a.bsp\" \"c.bsp\""));
    }

    void existingResultsAreAskedAboutOnce_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("yes") << "&Oui";
        QTest::newRow("no") << "&Non";
    }
    void existingResultsAreAskedAboutOnce()
    {
        QFETCH(QString, reply);
        MakeThreeMaps();
        QVERIFY(TestSupport::WriteFile(In(Out(), QStringLiteral("a_d.vmf")), "ancien a"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("c_d.vmf")), "ancien c"));
        main->OpenSources(ThreeMaps());
        main->E_Destination->SetText(Out());
        answer = reply;
        if (reply == u"&Non") {
            AnswerBoxes(1);
            QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
            QVERIFY(TestSupport::AllAnswered());
            QCOMPARE(boxes.size(), 1);
            QVERIFY(!main->Batch());
            QCOMPARE(TestSupport::ReadFile(In(Out(), QStringLiteral("a_d.vmf"))), QByteArray("ancien a"));
            QCOMPARE(TestSupport::ReadFile(In(Maps(), QStringLiteral("c_d.vmf"))), QByteArray("ancien c"));
            QVERIFY(main->Enabled());
        } else {
            QVERIFY(DecompileAndWait());
            QCOMPARE(boxes.size(), 2);
            QVERIFY(IsResult(In(Out(), QStringLiteral("a_d.vmf"))));
            QVERIFY(IsResult(In(Out(), QStringLiteral("c_d.vmf"))));
            // Nothing put aside is left.
            QCOMPARE(FilesIn(Out()), (QStringList {"a_d.vmf", "c_d.vmf"}));
            QCOMPARE(boxes[1].Text, ThreeMapsSummary());
        }
        const TestSupport::BoxSeen& question = boxes[0];
        QCOMPARE(question.Title, QStringLiteral("Information"));
        // In the order of the maps: a's destination, then c's result beside it.
        QCOMPARE(question.Text, QStringLiteral("Ces fichiers résultat existent déjà :\n")
                                    + In(Out(), QStringLiteral("a_d.vmf")) + u'\n'
                                    + In(Maps(), QStringLiteral("c_d.vmf"))
                                    + QStringLiteral("\nIls seront remplacés. Souhaitez-vous continuer ?"));
    }

    // The stop button: waiting maps never start, running decompilers end, nothing is left.
    void stopEndsWhatRemains()
    {
        for (const char* name : {"a", "b", "c"})
            QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("%1.bsp").arg(QLatin1String(name))), "HANG\n"));
        const QString record = W(QStringLiteral("record.txt"));
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(record));
        const auto unset = qScopeGuard([] { qunsetenv("VMEX_STANDIN_RECORD"); });
        main->OpenSources(ThreeMaps());
        AnswerBoxes(1);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        // Every core runs one at first.
        const int atOnce = std::min(3, TBatchForm::Cores());
        QTRY_COMPARE_WITH_TIMEOUT(batch->Queue()->Count(TBatchState::Running), atOnce, 20000);
        // Stopped once their decompilers are well under way.
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::ReadStandInRecord(record).size(), atOnce, 20000);
        // The main window waits: its working buttons drawn greyed, its title band's still answering.
        QVERIFY(main->Enabled());
        CheckMainWaits(true);
        QTest::mouseClick(batch->IB_Arreter, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 30000);
        QVERIFY(TestSupport::AllAnswered());
        const QStringList parts[] = {{},
                                     {"1 carte arrêtée en cours", "2 cartes non commencées"},
                                     {"2 cartes arrêtées en cours", "1 carte non commencée"},
                                     {"3 cartes arrêtées en cours"}};
        const QString stopped = parts[atOnce].join(QStringLiteral(", ")) + u'.';
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, QStringLiteral("Information"));
        QCOMPARE(boxes[0].Text,
                 QStringLiteral("Aucune des 3 cartes n'a été décompilée.\n\nArrêt demandé : ") + stopped);
        QCOMPARE(FilesIn(Maps()), (QStringList {"a.bsp", "b.bsp", "c.bsp"}));
        QVERIFY(main->Enabled());
        CheckMainWaits(false);
        // Only the maps that had started ran a decompiler, and none runs any more.
        const auto starts = TestSupport::ReadStandInRecord(record);
        QCOMPARE(starts.size(), atOnce);
        for (const auto& start : starts)
            QVERIFY(TestSupport::ProcessEnded(start.Pid));
        // Nothing is left to stop: the button reads Fermer, and closes the window.
        QCOMPARE(PictureImage(batch->IB_Arreter->PictureUp()),
                 TestSupport::ProgramPicture(QStringLiteral("lot_terminer_haut.jpg")));
        const QImage shown = TestSupport::Grab(batch);
        QCOMPARE(shown.copy(batch->IB_Arreter->geometry()),
                 TestSupport::ProgramPicture(QStringLiteral("lot_terminer_haut.jpg")));
        QTest::mouseClick(batch->IB_Arreter, Qt::LeftButton);
        QTRY_VERIFY(!batch->isVisible());
        QVERIFY(main->isVisible());
        QCOMPARE(boxes.size(), 1);
    }

    // Closing the batch window or quitting during a batch asks first, then ends every decompiler
    // without a summary.
    void closingOrQuittingDuringABatchAsksFirst_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<QString>("question");
        QTest::newRow("closing the batch window")
            << false << "Des décompilations sont en cours. Les arrêter et fermer la fenêtre ?";
        QTest::newRow("quitting") << true << "Une décompilation est en cours. L'arrêter et quitter ?";
    }
    void closingOrQuittingDuringABatchAsksFirst()
    {
        QFETCH(bool, quitting);
        QFETCH(QString, question);
        // Quitting ends the program: an application of the test's own.
        std::optional<TestSupport::ScopedApplication> ending;
        if (quitting)
            ending.emplace();
        for (const char* name : {"a", "b", "c"})
            QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("%1.bsp").arg(QLatin1String(name))), "HANG\n"));
        main->OpenSources(ThreeMaps());
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QTRY_VERIFY_WITH_TIMEOUT(batch->Queue()->Count(TBatchState::Running) > 0, 20000);
        AnswerBoxes(1);
        if (quitting)
            main->Close();
        else
            QTest::mouseClick(batch->IB_Fermer, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 30000);
        QTRY_VERIFY(!batch->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text, question);
        QCOMPARE(main->isVisible(), !quitting);
        QCOMPARE(Application->Terminated(), quitting);
        QCOMPARE(FilesIn(Maps()), (QStringList {"a.bsp", "b.bsp", "c.bsp"}));
    }

    // Decompilers that write over older results as soon as they start, stopped in the middle by
    // each way the user has, with the results beside the maps or in another folder: every older
    // file is byte for byte what it was, no part of a new result is left, nothing lies under
    // another name, and the journal is gone.
    void everyWayOfStoppingLosesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("elsewhere"); // the destination folder is not the maps'
        for (const bool elsewhere : {false, true})
            for (const char* how : {"Arrêter", "closing the batch window", "quitting"})
                QTest::addRow("%s, %s", how, elsewhere ? "results elsewhere" : "results beside the maps")
                    << QString::fromUtf8(how) << elsewhere;
    }
    void everyWayOfStoppingLosesNothing()
    {
        QFETCH(QString, how);
        QFETCH(bool, elsewhere);
        std::optional<TestSupport::ScopedApplication> ending;
        if (how == u"quitting")
            ending.emplace();
        TestHooks::Cores = 4;
        const auto machineCores = qScopeGuard([] { TestHooks::Cores = 0; });
        const QString folder = elsewhere ? Out() : Maps();
        QStringList maps;
        QMap<QString, QByteArray> older; // path: what it held
        for (const char* name : {"a", "b", "c", "d"}) {
            const QString map = In(Maps(), QStringLiteral("%1.bsp").arg(QLatin1String(name)));
            QVERIFY(TestSupport::WriteFile(map, "CHUNKS 40 100\n"));
            maps << map;
        }
        QByteArray text;
        for (int i = 0; text.size() < 58 * 1024; ++i)
            text += "// ligne " + QByteArray::number(i) + " retouchée\n";
        // a and c have results of their own beside them; b and d destinations in the other folder.
        older[In(Maps(), QStringLiteral("a_d.vmf"))] = "a " + text;
        older[In(Maps(), QStringLiteral("c_d.vmf"))] = "c " + text;
        if (elsewhere) {
            older[In(Out(), QStringLiteral("b_d.vmf"))] = "b " + text;
            older[In(Out(), QStringLiteral("d_d.vmf"))] = "d " + text;
        }
        QVERIFY(QDir().mkpath(Out()));
        for (auto it = older.cbegin(); it != older.cend(); ++it)
            QVERIFY(TestSupport::WriteFile(it.key(), it.value()));
        const QStringList mapsBefore = FilesIn(Maps()), outBefore = FilesIn(Out());
        main->OpenSources(maps);
        main->E_Destination->SetText(folder);
        AnswerBoxes(2);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QTRY_COMPARE_WITH_TIMEOUT(batch->Queue()->Count(TBatchState::Running), 4, 20000);
        // Every decompiler has begun writing beside its map, over the older result where there is one.
        const auto begun = [&] {
            for (const QString& map : maps) {
                const QString result = map.chopped(4) + QStringLiteral("_d.vmf");
                const QByteArray now = TestSupport::ReadFile(result);
                if (now.isEmpty() || now == "<absent>" || now == older.value(result))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(begun(), 20000);
        if (how == u"Arrêter")
            QTest::mouseClick(batch->IB_Arreter, Qt::LeftButton);
        else if (how == u"quitting")
            main->Close();
        else
            QTest::mouseClick(batch->IB_Fermer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 30000);
        QVERIFY(TestSupport::AllAnswered());

        for (auto it = older.cbegin(); it != older.cend(); ++it)
            QVERIFY2(TestSupport::ReadFile(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(FilesIn(Maps()), mapsBefore);
        QCOMPARE(FilesIn(Out()), outBefore);
        QCOMPARE(QDir(TSettings::Folder()).entryList({TAsideJournal::FilePrefix + u'*'}, QDir::Files), QStringList());
        QCOMPARE(batch->Queue()->Count(TBatchState::Stopped), 4);
    }

    // Fewer decompilers at once, chosen on the track bar during the run: none starts while
    // another runs.
    void trackBarSetsHowManyRunAtOnce()
    {
        // Three cores, whatever the machine has, so that two of the five maps wait for their turn.
        TestHooks::Cores = 3;
        const auto machineCores = qScopeGuard([] { TestHooks::Cores = 0; });
        for (const char* name : {"a", "b", "c", "d", "e"})
            QVERIFY(
                TestSupport::WriteFile(In(Maps(), QStringLiteral("%1.bsp").arg(QLatin1String(name))), "SLEEP 400\n"));
        QStringList maps;
        for (const char* name : {"a", "b", "c", "d", "e"})
            maps << In(Maps(), QStringLiteral("%1.bsp").arg(QLatin1String(name)));
        main->OpenSources(maps);
        AnswerBoxes(1);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QCOMPARE(batch->TB_Simultanes->Max(), 3);
        QCOMPARE(batch->TB_Simultanes->Pos(), 3);
        QCOMPARE(batch->Queue()->Count(TBatchState::Running), 3);
        // The last map, chosen while it waits, shows its console once its turn comes.
        const int pitch = batch->LB_Cartes->Background()->Height();
        ClickAt(batch->LB_Cartes, QPoint(100, 4 * pitch + pitch / 2));
        QCOMPARE(batch->LB_Cartes->Selected(), 4);
        // A release at the left end of the rail is one decompiler at a time.
        ClickAt(batch->TB_Simultanes, QPoint(1, batch->TB_Simultanes->Height() / 2));
        QCOMPARE(batch->TB_Simultanes->Pos(), 1);
        QCOMPARE(batch->Queue()->Limit(), 1);
        int most = 0;
        connect(batch->Queue(), &TBatchQueue::ItemChanged, this,
                [&most, batch] { most = std::max(most, batch->Queue()->Count(TBatchState::Running)); });
        // Those running end; from then on one at a time.
        QTRY_VERIFY_WITH_TIMEOUT(batch->Queue()->Count(TBatchState::Running) <= 1, 30000);
        most = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 60000);
        QCOMPARE(most, 1);
        QCOMPARE(batch->Queue()->Count(TBatchState::Done), 5);
        const QList<TConsoleWindow*> shown = [batch] {
            QList<TConsoleWindow*> visible;
            for (TConsoleWindow* console : batch->findChildren<TConsoleWindow*>())
                if (console->Visible())
                    visible << console;
            return visible;
        }();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0]->Caption(), QStringLiteral("Décompilation de e.bsp"));
    }

    // A press on a map shows its decompiler's output in the batch's one console; each map's output
    // is held within the console's bound, and once it has ended within a thousand lines, packed
    // while it is not shown: no window for each map.
    void selectingAMapShowsItsOutput()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "LINES 3\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "LINES 12000\n"));
        main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp"))});
        QVERIFY(DecompileAndWait());
        TBatchForm* batch = main->Batch();
        const TBatchItem& a = batch->Queue()->Items()[0];
        const TBatchItem& b = batch->Queue()->Items()[1];
        QVERIFY(a.Output && a.Output->Packed() && b.Output && b.Output->Packed());
        QCOMPARE(batch->findChildren<TConsoleWindow*>().size(), 0);
        const int pitch = batch->LB_Cartes->Background()->Height();
        ClickAt(batch->LB_Cartes, QPoint(100, pitch + pitch / 2));
        QCOMPARE(batch->LB_Cartes->Selected(), 1);
        TConsoleWindow* console = batch->Console();
        QVERIFY(console && console->Visible());
        QCOMPARE(&console->Lines(), b.Output.get());
        QCOMPARE(console->Caption(), QStringLiteral("Décompilation de b.bsp"));
        QVERIFY2(console->Status().startsWith(QStringLiteral("Temps écoulé : 0:")), qPrintable(console->Status()));
        // Once ended, a map keeps the last thousand lines of its output.
        QCOMPARE(console->LineCount(), 1000);
        QVERIFY(console->Text().startsWith(QStringLiteral("vmex: ligne 11003 sur 12000, décompilée\n")));
        QVERIFY(console->Text().endsWith(QStringLiteral("Terminé : ") + In(Maps(), QStringLiteral("b_d.vmf"))));

        ClickAt(batch->LB_Cartes, QPoint(100, pitch / 2));
        QCOMPARE(batch->Console(), console);
        QVERIFY(console->Visible());
        QCOMPARE(console->Caption(), QStringLiteral("Décompilation de a.bsp"));
        // After the line that names the Java.
        const QStringList lines = console->Text().split(u'\n');
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Java utilisé : ")), qPrintable(lines.value(0)));
        QCOMPARE(lines.value(1), QStringLiteral("vmex: ligne 1 sur 3, décompilée"));
        QVERIFY(b.Output->Packed());
        QCOMPARE(batch->findChildren<TConsoleWindow*>().size(), 1);
    }

    // The batch window is its pictures: the background where no control lies, the buttons' up
    // pictures, each map's row with its state icon, and the thumb at the number of cores.
    void windowIsDrawnFromItsPictures()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "BSP a\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "HANG\n"));
        main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp"))});
        AnswerBoxes(1);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QTRY_COMPARE_WITH_TIMEOUT(batch->Queue()->Count(TBatchState::Done), 1, 30000);
        QCOMPARE(batch->size(), QSize(460, 330));

        const QImage shown = TestSupport::Grab(batch);
        const QImage background = PictureImage(batch->I_Fond->Picture());
        QCOMPARE(background.size(), QSize(460, 330));
        QCOMPARE(shown.copy(0, 0, 400, 48), background.copy(0, 0, 400, 48));
        QCOMPARE(shown.copy(0, 302, 460, 5), background.copy(0, 302, 460, 5));
        QCOMPARE(shown.copy(367, 270, 81, 21), PictureImage(batch->IB_Arreter->PictureUp()));
        QCOMPARE(shown.copy(435, 8, 16, 16), PictureImage(batch->IB_Fermer->PictureUp()));
        // Each row's picture: its colour at the right end, and a line under it, one row pitch apart.
        const int pitch = batch->LB_Cartes->Background()->Height();
        QCOMPARE(pitch, 34);
        const QColor rowFill = shown.pixelColor(12 + 420, 56 + 20);
        QVERIFY2(qGray(rowFill.rgb()) > 240, qPrintable(rowFill.name()));
        QList<int> lines;
        for (int y = 56; y < 56 + 3 * pitch; ++y)
            if (qGray(shown.pixel(12 + 420, y)) < qGray(rowFill.rgb()) - 15)
                lines << y;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1] - lines[0], pitch);
        // The state icons: a done map's green tick, a running map's blue arrow.
        const QColor done = shown.pixelColor(12 + 9 + 2, 56 + 9 + 8),
                     running = shown.pixelColor(12 + 9 + 2, 56 + 34 + 9 + 8);
        QVERIFY2(done.green() > done.red() + 40 && done.green() > done.blue() + 40, qPrintable(done.name()));
        QVERIFY2(running.blue() > running.red() + 60, qPrintable(running.name()));
        // The counts under the row of the track bar.
        QCOMPARE(batch->L_Etat->Caption(), QStringLiteral("2 cartes : 1 terminée, 1 en cours, 0 en attente"));
        QTest::mouseClick(batch->IB_Arreter, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 30000);
    }

    // Two maps of one name from two folders would meet at one destination: the first has it.
    void twoMapsOfOneNameMeetNoFile()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "BSP un\n"));
        QVERIFY(TestSupport::WriteFile(W(QStringLiteral("autres/a.bsp")), "BSP deux\n"));
        main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), W(QStringLiteral("autres/a.bsp"))});
        QVERIFY(QDir().mkpath(Out()));
        main->E_Destination->SetText(Out());
        QVERIFY(DecompileAndWait());
        QVERIFY(TestSupport::ReadFile(In(Out(), QStringLiteral("a_d.vmf"))).contains("\"sourcesize\" \"7\""));
        QCOMPARE(boxes.last().Text, QStringLiteral("1 carte sur 2 a été décompilée.\n\nÉchec :\n"
                                                   "a.bsp : Une autre carte de la liste a le même fichier résultat : ")
                                        + In(Out(), QStringLiteral("a_d.vmf")));
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("autres/a_d.vmf"))));
    }

    // A destination that is no folder is refused before anything starts.
    void destinationMustBeAFolder()
    {
        MakeThreeMaps();
        main->OpenSources(ThreeMaps());
        main->E_Destination->SetText(W(QStringLiteral("nulle-part")));
        AnswerBoxes(1);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(boxes[0].Text,
                 QStringLiteral("Le dossier de destination est introuvable :\n") + W(QStringLiteral("nulle-part")));
        QVERIFY(!main->Batch());
        QVERIFY(main->Enabled());
    }

    // After a batch into a folder, one map opened takes its own default result, never the folder;
    // a one-map destination that is a folder anyway, typed by hand, is refused before the start
    // with what it is, and nothing starts.
    void aFolderIsNeverAOneMapDestination()
    {
        MakeThreeMaps();
        main->OpenSources(ThreeMaps());
        main->E_Destination->SetText(Out());
        QVERIFY(DecompileAndWait());
        TestSupport::ClearAnswers();
        main->OpenSource(In(Maps(), QStringLiteral("a.bsp")));
        QCOMPARE(main->Label1->Caption(), QStringLiteral("Destination :"));
        QCOMPARE(main->E_Destination->Text(), In(Maps(), QStringLiteral("a_d.vmf")));

        const QString record = W(QStringLiteral("record.txt"));
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(record));
        const auto unset = qScopeGuard([] { qunsetenv("VMEX_STANDIN_RECORD"); });
        main->E_Destination->SetText(Out());
        boxes.clear();
        AnswerBoxes(1);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, QStringLiteral("Erreur"));
        QCOMPARE(boxes[0].Text, QStringLiteral("La décompilation n'a pas été lancée.\nDestination :\n") + Out()
                                    + QStringLiteral("\nChoisissez le fichier de destination en cliquant sur "
                                                     "[Chercher].\nCause : la destination est un dossier."));
        QVERIFY(!QFileInfo::exists(record));
        QVERIFY(main->Enabled());
        QVERIFY(!main->IB_Decompiler->Down());
    }

    // A map whose decompiler fails leaving an empty or a partial result: its row and the summary
    // say where that file lies, as the box of a single run does.
    void whatADamagedMapLeavesIsNamed()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "PARTIAL 4\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "EMPTY\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("c.bsp")), "FAIL\n"));
        QVERIFY(QDir().mkpath(Out()));
        main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp")),
                           In(Maps(), QStringLiteral("c.bsp"))});
        main->E_Destination->SetText(Out());
        QVERIFY(DecompileAndWait());
        const QString a = QStringLiteral("Le décompileur a échoué (code de sortie 4). Le fichier résultat, sans doute "
                                         "incomplet, est resté ici : ")
                          + In(Maps(), QStringLiteral("a_d.vmf"));
        const QString b = QStringLiteral("Le décompileur a produit un fichier résultat vide (code de sortie 0). Le "
                                         "fichier résultat, vide, est resté ici : ")
                          + In(Maps(), QStringLiteral("b_d.vmf"));
        const QString c = QStringLiteral("Le décompileur a échoué (code de sortie 3).");
        TBatchForm* batch = main->Batch();
        QCOMPARE(batch->LB_Cartes->GetItem(0)->SubText,
                 QStringLiteral("échec : Le décompileur a échoué (code de sortie 4). → ")
                     + In(Maps(), QStringLiteral("a_d.vmf")));
        QCOMPARE(batch->LB_Cartes->GetItem(1)->SubText,
                 QStringLiteral("échec : Le décompileur a produit un fichier résultat vide (code de sortie 0). → ")
                     + In(Maps(), QStringLiteral("b_d.vmf")));
        QCOMPARE(batch->LB_Cartes->GetItem(2)->SubText, QStringLiteral("échec : ") + c);
        QCOMPARE(boxes.last().Text, QStringLiteral("Aucune des 3 cartes n'a été décompilée.\n\nÉchecs (3) :\na.bsp : ")
                                        + a + QStringLiteral("\nb.bsp : ") + b + QStringLiteral("\nc.bsp : ") + c);
        // What the rows name is there to be read.
        QVERIFY(QFileInfo(In(Maps(), QStringLiteral("a_d.vmf"))).size() > 0);
        QCOMPARE(QFileInfo(In(Maps(), QStringLiteral("b_d.vmf"))).size(), 0);
        QCOMPARE(FilesIn(Out()), QStringList());
    }

    // A failed map's console stays; the next run of a map reuses it, emptied and renamed, rather
    // than opening another over it; in a batch, the same map clicked twice shows its one console.
    void consolesOfOneMapAreReused()
    {
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "FAIL\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "LINES 2\n"));
        const auto visibleConsoles = [this] {
            QList<TConsoleWindow*> visible;
            for (TConsoleWindow* console : main->findChildren<TConsoleWindow*>())
                if (console->Visible())
                    visible << console;
            return visible;
        };
        const auto runOne = [&](const QString& Map) {
            main->OpenSource(In(Maps(), Map));
            AnswerBoxes(1);
            QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
            return QTest::qWaitFor([this] { return main->findChildren<TDecompileJob*>().isEmpty(); }, 30000);
        };
        QVERIFY(runOne(QStringLiteral("a.bsp")));
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].Text.startsWith(QStringLiteral("Le décompileur a échoué (code de sortie 3).")));
        QList<TConsoleWindow*> shown = visibleConsoles();
        QCOMPARE(shown.size(), 1);
        TConsoleWindow* console = shown[0];
        QCOMPARE(console->Caption(), QStringLiteral("Décompilation de a.bsp"));
        const QRect place = console->geometry();
        QVERIFY(runOne(QStringLiteral("b.bsp")));
        QCOMPARE(main->findChildren<TConsoleWindow*>(), QList<TConsoleWindow*> {console});
        QVERIFY(console->Visible());
        QCOMPARE(console->geometry(), place);
        QCOMPARE(console->Caption(), QStringLiteral("Décompilation de b.bsp"));
        QVERIFY2(!console->Text().contains(QStringLiteral("code de sortie 3")), qPrintable(console->Text()));
        QVERIFY(console->Text().endsWith(QStringLiteral("Terminé : ") + In(Maps(), QStringLiteral("b_d.vmf"))));
        QCOMPARE(boxes.size(), 1);
        console->Hide();

        main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp"))});
        QVERIFY(DecompileAndWait());
        TBatchForm* batch = main->Batch();
        const int pitch = batch->LB_Cartes->Background()->Height();
        for (int click = 0; click < 2; ++click)
            ClickAt(batch->LB_Cartes, QPoint(100, pitch + pitch / 2));
        QCOMPARE(batch->findChildren<TConsoleWindow*>().size(), 1);
        QVERIFY(batch->Console()->Visible());
        QCOMPARE(batch->Console()->Caption(), QStringLiteral("Décompilation de b.bsp"));
        QCOMPARE(&batch->Console()->Lines(), batch->Queue()->Items()[1].Output.get());
        QVERIFY(!console->Visible());
    }

    // A question about a run, left unanswered while the run ends, is withdrawn before the run's own
    // box comes (one map's failure, or the batch's summary), as if closed unanswered: nothing
    // closes, nothing ends.
    void aQuestionGoesWhenItsRunEnds_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("mainWindow"); // the main window's question; else the batch window's
        QTest::newRow("one map, closing the main window") << false << true;
        QTest::newRow("a batch, closing the main window") << true << true;
        QTest::newRow("a batch, closing the batch window") << true << false;
    }
    void aQuestionGoesWhenItsRunEnds()
    {
        QFETCH(bool, batch);
        QFETCH(bool, mainWindow);
        TestSupport::ScopedApplication ending;
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a.bsp")), "SLEEP 1500\n"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("b.bsp")), "FAIL\n"));
        if (batch) {
            main->OpenSources({In(Maps(), QStringLiteral("a.bsp")), In(Maps(), QStringLiteral("b.bsp"))});
        } else {
            // Its result cannot go where it is asked to: a box once the decompiler has ended.
            main->OpenSource(In(Maps(), QStringLiteral("a.bsp")));
            main->E_Destination->SetText(W(QStringLiteral("nulle-part/a.vmf")));
        }
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* window = main->Batch();
        QVERIFY(!batch || window);
        QTRY_VERIFY_WITH_TIMEOUT(batch ? window->Queue()->Count(TBatchState::Running) > 0
                                       : !main->findChildren<TDecompileJob*>().isEmpty()
                                             && main->findChildren<TDecompileJob*>().front()->Running(),
                                 20000);
        QPointer<QWidget> question;
        bool questionShownWithTheEnd = true;
        TestSupport::WhenModal([&](QWidget* Box) {
            boxes << TestSupport::Describe(Box);
            question = Box;
            // Left unanswered; a question that outlives the run is answered "&Non" at last.
            QTimer::singleShot(20000, Box, [Box] { TestSupport::ClickButton(Box, QStringLiteral("&Non")); });
        });
        TestSupport::WhenModal([&](QWidget* Box) {
            boxes << TestSupport::Describe(Box);
            questionShownWithTheEnd = question && question->isVisible();
            TestSupport::ClickButton(Box, QStringLiteral("OK"));
        });
        if (mainWindow)
            QVERIFY(!main->close());
        else
            QTest::mouseClick(window->IB_Fermer, Qt::LeftButton);
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].Text,
                 mainWindow ? QStringLiteral("Une décompilation est en cours. L'arrêter et quitter ?")
                            : QStringLiteral("Des décompilations sont en cours. Les arrêter et fermer la fenêtre ?"));
        if (batch)
            QCOMPARE(boxes[1].Text, window->Summary());
        else
            QVERIFY2(boxes[1].Text.startsWith(
                         QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.")),
                     qPrintable(boxes[1].Text));
        QVERIFY(!questionShownWithTheEnd);
        QVERIFY(!question);
        // The run ended on its own, and nothing closed or ended with it.
        QTRY_VERIFY(main->findChildren<TDecompileJob*>().isEmpty());
        QVERIFY(main->isVisible());
        if (batch) {
            QCOMPARE(window->Queue()->Count(TBatchState::Done), 1);
            QVERIFY(window->isVisible());
        }
        QVERIFY(!Application->Terminated());
        QVERIFY(main->Enabled());
        CheckMainWaits(false);
    }

    void summaryTexts_data()
    {
        QTest::addColumn<QString>("states"); // one letter a map: d done, f failed, s stopped, n not started
        QTest::addColumn<QString>("summary");
        // Map i fails with the exit code i + 1.
        const auto why = [](int Map) {
            return QStringLiteral("\nm%1.bsp : Le décompileur a échoué (code de sortie %2).").arg(Map).arg(Map + 1);
        };
        QTest::newRow("one done") << "d"
                                  << "La carte a été décompilée.";
        QTest::newRow("all done") << "ddd"
                                  << "Les 3 cartes ont été décompilées.";
        QTest::newRow("one failed alone") << "f"
                                          << "La carte n'a pas été décompilée.\n\nÉchec :" + why(0);
        QTest::newRow("one of two") << "fd"
                                    << "1 carte sur 2 a été décompilée.\n\nÉchec :" + why(0);
        QTest::newRow("none of two") << "ff"
                                     << "Aucune des 2 cartes n'a été décompilée.\n\nÉchecs (2) :" + why(0) + why(1);
        QTest::newRow("stopped") << "dsnn"
                                 << "1 carte sur 4 a été décompilée.\n\n"
                                    "Arrêt demandé : 1 carte arrêtée en cours, 2 cartes non commencées.";
        QString many = QStringLiteral("Aucune des 14 cartes n'a été décompilée.\n\nÉchecs (14) :");
        for (int i = 0; i < 12; ++i)
            many += why(i);
        many += QStringLiteral("\n… et 2 cartes de plus, dans la liste.");
        QTest::newRow("many failures") << QString(14, u'f') << many;
    }
    void summaryTexts()
    {
        QFETCH(QString, states);
        QFETCH(QString, summary);
        std::vector<TBatchItem> items;
        for (int i = 0; i < states.size(); ++i) {
            TBatchItem item;
            item.Source = QStringLiteral("/c/m%1.bsp").arg(i);
            item.State = states[i] == u'd'   ? TBatchState::Done
                         : states[i] == u'f' ? TBatchState::Failed
                         : states[i] == u's' ? TBatchState::Stopped
                                             : TBatchState::NotStarted;
            if (item.State == TBatchState::Failed)
                item.Outcome = EndOutcome(TDecompilerEnd {false, false, i + 1, {}, {}}, TResultState::Absent,
                                          QStringLiteral("/c/m%1_d.vmf").arg(i));
            items.push_back(std::move(item));
        }
        QCOMPARE(TBatchQueue::SummaryOf(items), summary);
    }

    // A file to be replaced is put aside before the decompiler starts, and comes back when the
    // result cannot take its place; the cause of a failed move is what the move met, never the
    // file that came back.
    // A map whose result cannot be moved keeps its new result beside it, under the older one's
    // name: the summary says where the older one was kept, and once it is answered the journal
    // lets go of it, so that the next start does not tell of it again.
    void keptOlderResultIsNamedOnceInTheSummary()
    {
        MakeThreeMaps();
        const QString a = In(Maps(), QStringLiteral("a.bsp")), c = In(Maps(), QStringLiteral("c.bsp"));
        QVERIFY(TestSupport::WriteFile(In(Maps(), QStringLiteral("a_d.vmf")), "ancien"));
        // Every move fails: the destination folder turns into a file as the first result goes.
        static QString out;
        out = Out();
        TestHooks::FileMoveStep = [](TestHooks::TMoveFileStage, const QString&) {
            if (QFileInfo(out).isDir() && QDir(out).removeRecursively())
                (void)TestSupport::WriteFile(out, "un fichier");
            return true;
        };
        const auto unhook = qScopeGuard([] { TestHooks::FileMoveStep = nullptr; });
        main->OpenSources({a, c});
        main->E_Destination->SetText(Out());
        QVERIFY(DecompileAndWait());

        const QStringList kept = FilesIn(Maps()).filter(QStringLiteral("a_d.vmf.orvalune-"));
        QCOMPARE(kept.size(), 1);
        const QString keptPath = In(Maps(), kept.first());
        QCOMPARE(TestSupport::ReadFile(keptPath), QByteArray("ancien"));
        QVERIFY2(boxes.last().Text.contains(QStringLiteral("\n\na.bsp : l'ancien fichier résultat a été gardé ici : ")
                                            + keptPath),
                 qPrintable(boxes.last().Text));
        QVERIFY2(!boxes.last().Text.contains(QStringLiteral("c.bsp : l'ancien")), qPrintable(boxes.last().Text));
        QCOMPARE(QDir(TSettings::Folder()).entryList({TAsideJournal::FilePrefix + u'*'}, QDir::Files), QStringList());
    }

    void replacedDestinationIsNeverLost()
    {
        const QString result = W(QStringLiteral("carte_d.vmf")), destination = In(Out(), QStringLiteral("carte_d.vmf"));
        QVERIFY(TestSupport::WriteFile(destination, "ancien"));
        TDecompilePlan plan;
        plan.ResultName = result;
        plan.Destination = destination;
        plan.ReplaceDestination = true;
        QList<TAside> asides;
        TRunOutcome refusal;
        QVERIFY(TDecompileJob::PutAsideOlder(plan, asides, refusal));
        QCOMPARE(asides.size(), 1);
        QVERIFY(!QFileInfo::exists(destination));
        // No result: the old file comes back, under its own name, and nothing else is left.
        const TRunOutcome failed = TDecompileJob::Deliver(plan);
        QCOMPARE(failed.Failure, TRunFailure::MoveFailed);
        QVERIFY2(failed.MoveCause != TMoveCause::DestinationExists, qPrintable(FailureText(failed)));
        QCOMPARE(TDecompileJob::Settle(plan, asides, false, false),
                 (QList<TSettledAside> {TSettledAside {TOlderFile::Destination, true, {}}}));
        QCOMPARE(TestSupport::ReadFile(destination), QByteArray("ancien"));
        QCOMPARE(FilesIn(Out()), QStringList {"carte_d.vmf"});
        // A result: it replaces the old file, and nothing is left beside it.
        QVERIFY(TDecompileJob::PutAsideOlder(plan, asides, refusal));
        QVERIFY(TestSupport::WriteFile(result, "nouveau"));
        const TRunOutcome delivered = TDecompileJob::Deliver(plan);
        QVERIFY(!delivered.Failed());
        QCOMPARE(TDecompileJob::Settle(plan, asides, true, false), QList<TSettledAside>());
        QCOMPARE(delivered.Delivered, destination);
        QCOMPARE(TestSupport::ReadFile(destination), QByteArray("nouveau"));
        QCOMPARE(FilesIn(Out()), QStringList {"carte_d.vmf"});
        QVERIFY(!QFileInfo::exists(result));
        // Without the user's word, an existing destination is never replaced.
        plan.ReplaceDestination = false;
        QVERIFY(TDecompileJob::PutAsideOlder(plan, asides, refusal));
        QVERIFY(asides.isEmpty());
        QVERIFY(TestSupport::WriteFile(result, "encore"));
        QCOMPARE(TDecompileJob::Deliver(plan).MoveCause, TMoveCause::DestinationExists);
        QCOMPARE(TestSupport::ReadFile(destination), QByteArray("nouveau"));
    }
};

ORVALUNE_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
