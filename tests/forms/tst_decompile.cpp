#include "forms/DecompileJob.h"
#include "forms/DecompileOutcome.h"
#include "forms/MainForm.h"
#include "forms/MapReporter.h"
#include "forms/Settings.h"
#include "platform/core/TestHooks.h"
#include "platform/system/AsideJournal.h"
#include "platform/system/FileMove.h"
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/Processes.h"
#include "tests/support/ShownVmexPath.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QAbstractScrollArea>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMap = "BSP carte de test\n";

// The expected words are written out by hand instead of being asked of the program. The box's text
// is compared whole, so a change of wording there has to be repeated here.
QString StartFailureText()
{
    return QStringLiteral("Impossible de lancer le décompileur.\n"
                          "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");
}

// The destination and " mais là :" share one line, the third of the text, and the result's name
// has the next line to itself. With an empty Cause this gives the fixed beginning of the message,
// which refusedMoveEndsOnTheSystemsReason uses as a prefix.
QString MoveFailureText(const QString& Destination, const QString& Result, const QString& Cause)
{
    return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                          "Vous le trouverez donc non pas ici :\n")
           + Destination + QStringLiteral(" mais là :\n") + Result + QStringLiteral("\nCause : ") + Cause;
}

quint32 Crc32(const QByteArray& Data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : Data) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be widened
        // with its sign and flip the upper 24 bits of the sum as well.
        crc ^= quint8(c);
        // The low bit decides whether the polynomial is mixed in. 0u - 1u is all ones and keeps
        // the constant, while 0u - 0u is zero and drops it; a crc of 1 thus becomes 0xEDB88320
        // after one step, and a crc of 2 becomes 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// What the stand-in writes for a map, so a moved file can be checked byte for byte.
QByteArray StandInResult(const QByteArray& Map)
{
    // Both the size, in decimal, and the checksum depend on the map, so results of two different
    // maps can be told apart. The checksum is padded to eight lower-case hex digits; without the
    // zeros, a sum such as 0x00ab12cd would come out as six digits and no longer match.
    return QByteArray("versioninfo\n{\n\t\"editorversion\" \"400\"\n\t\"formatversion\" \"100\"\n}\n"
                      "world\n{\n\t\"id\" \"1\"\n\t\"classname\" \"worldspawn\"\n")
           + "\t\"sourcesize\" \"" + QByteArray::number(Map.size()) + "\"\n" + "\t\"sourcecrc32\" \""
           + QByteArray::number(Crc32(Map), 16).rightJustified(8, '0') + "\"\n}\n";
}

// Tells whether a move between two paths crosses file systems, where a rename is not enough and
// the data must be copied. A path that cannot be examined gives dev_t(-1), so two such paths count
// as being on the same device.
dev_t DeviceOf(const QString& Path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// The consoles of a main window, the ones still on screen.
QList<TConsoleWindow*> Consoles(QWidget* Main, bool VisibleOnly = true)
{
    // A console that was closed may live on as a hidden child of the window. With VisibleOnly
    // false those are counted too, which is how the tests notice a window left behind or find the
    // same one taken again.
    QList<TConsoleWindow*> found;
    for (TConsoleWindow* console : Main->findChildren<TConsoleWindow*>())
        if (!VisibleOnly || console->Visible())
            found << console;
    return found;
}

// A click starts a run and returns; the run is over once its job has gone.
bool RunsEnd(QWidget* Main)
{
    // Waiting this way keeps the event loop turning, which the job needs to make progress. It
    // works for a job that is a descendant of the window; twoJobsRunAtOnce owns its jobs itself
    // and counts their Finished signals instead. After two minutes it gives up and returns false.
    return QTest::qWaitFor([Main] { return Main->findChildren<TDecompileJob*>().isEmpty(); }, 120000);
}

QString ConsoleText(TConsoleWindow* Console)
{
    return Console->Text();
}

// Refused: a check before the start said no.
enum class Box { None, Refused, StartFailure, MoveFailure, NoResult };

}

// The data tables carry these two types through QVariant, so they must be declared as metatypes
// before addColumn and QFETCH use them. The macro has to stand at global scope, hence its place
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(TFileState)

class TestDecompile : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;
    QString here; // the work folder as the program sees it, links resolved
    QString jar;
    // Noted once, before a test changes the current directory, so that cleanup has somewhere to
    // return to when it deletes the work folder.
    QString startFolder;
    // Some tests replace PATH to hide java or to offer a broken one. The value kept here lets
    // cleanup undo that even when a failed check left the test early.
    QByteArray savedPath;

    // {w}: this test's work folder; {jar}: the stand-in; {jvm}: where the system's Javas would be.
    QString Expand(QString Text) const
    {
        // Text is a copy, so the replacing does not touch the caller's string. {r} is not handled
        // here: the test bodies replace it once they know the result's name.
        return Text.replace(QStringLiteral("{w}"), here)
            .replace(QStringLiteral("{jar}"), jar)
            .replace(QStringLiteral("{jvm}"), TestHooks::JavaInstallFolder);
    }
    QString W(const QString& Relative) const { return here + u'/' + Relative; }
    QString RecordFile() const { return W(QStringLiteral("record.txt")); }

    struct RunSeen {
        QList<TestSupport::BoxSeen> Boxes; // error boxes, in order
        QList<TestSupport::BoxSeen> Questions;
        QString QuestionDefault; // the default button of the last question
        bool LoopRanDuringClick = false;
        bool SettingRead = false;
        bool FieldsKept = false;
        bool MainVisible = false;
        // The console still on screen after the run, if any: its caption and text.
        bool ConsoleLeft = false;
        QString ConsoleCaption;
        QString ConsoleText;
        int ConsoleLines = 0;
        int ConsolesAlive = 0; // consoles that exist at all once the run is over
        QString ConsoleButton;
        QString ConsoleStatus;
    };

    // The defaults describe a plain run: questions get "&Oui", nothing happens during the run and
    // standard output is untouched. If both output options are set, the pipe is used and the file
    // is ignored.
    struct RunOptions {
        // Runs once the decompiler has been started; the main window is given.
        std::function<void(TMainForm*)> During;
        // How the question about an existing result is answered: a button's text, "Enter",
        // "Escape" or "close".
        QString Answer = QStringLiteral("&Oui");
        // Our standard output goes to this file during the click; empty: left alone.
        QString StdoutFile;
        // Our standard output goes to a pipe that nobody reads during the click.
        bool StdoutToUnreadPipe = false;
    };

    // A fresh main window reading VmexPath from the setting, the two fields filled, then a real
    // click on IB_Decompiler. Every box that opens is recorded; error boxes are answered "OK".
    RunSeen ClickDecompile(const QString& VmexPath, const QString& Source, const QString& Destination)
    {
        // An overload stands here because a default argument RunOptions() in the declaration would
        // need the nested struct's member initializers before the enclosing class is complete,
        // which compilers refuse. Inside a function body the class counts as complete.
        return ClickDecompile(VmexPath, Source, Destination, RunOptions());
    }
    // The order of the steps matters. The setting is stored before the window is built, since the
    // window is what reads it. The answers are queued before the click, because a modal box runs
    // its own loop inside the click and no later line would be reached until it closes. The
    // snapshot is taken last, when the job has gone and pending deletions are done.
    RunSeen ClickDecompile(const QString& VmexPath, const QString& Source, const QString& Destination,
                           const RunOptions& Options)
    {
        RunSeen seen;
        // A refused store shows as SettingRead.
        TestSupport::StoreVmexPath(VmexPath);
        // Owns the form, and through it the job and the consoles. Every return to the caller
        // therefore ends with these windows gone, and the next run starts from a new form.
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("main window not exposed");
        // Kept as a flag and judged later by CheckBoxes: a QVERIFY returns without a value, so it
        // cannot stand in a function that returns RunSeen. The warnings in this function have the
        // same cause.
        seen.SettingRead = TestSupport::ShownVmexPath(*main) == VmexPath;
        main->E_Source->SetText(Source);
        main->E_Destination->SetText(Destination);

        const QString answer = Options.Answer;
        // Three answers are enough for the longest case, for example the question about an older
        // result, the one about quitting and a box at the end. Those not needed are dropped by
        // ClearAnswers after the run.
        for (int i = 0; i < 3; ++i)
            TestSupport::WhenModal([&seen, answer](QWidget* box) {
                // The description must be taken before the box is answered, since the answer
                // closes it.
                const TestSupport::BoxSeen described = TestSupport::Describe(box);
                // The title alone sorts the boxes: whatever is not titled "Information" is taken
                // for an error box and gets "OK". A question given another title would end up in
                // Boxes and be looked at by CheckBoxes as an error.
                if (described.Title != u"Information") {
                    seen.Boxes << described;
                    TestSupport::ClickButton(box, QStringLiteral("OK"));
                    return;
                }
                seen.Questions << described;
                auto* question = qobject_cast<QMessageBox*>(box);
                seen.QuestionDefault
                    = question && question->defaultButton() ? question->defaultButton()->text() : QString();
                // "Enter" presses the key without choosing a button, so it shows what the default
                // button does. The last branch looks for a button by its full text, with the "&"
                // of its shortcut: "&Oui", not "Oui".
                if (answer == u"Enter")
                    QTest::keyClick(box, Qt::Key_Return);
                else if (answer == u"Escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else if (answer == u"close")
                    box->close();
                else
                    TestSupport::ClickButton(box, answer);
            });
        // A loop that runs inside the click means the window was not blocked by the wait.
        auto clicking = std::make_shared<bool>(true);
        // The zero timer fires at the first turn of the event loop and notes whether the run was
        // still on. Had the click blocked until the job was gone, RunsEnd would find no job and
        // return without turning the loop; the timer would then fire in processEvents below, with
        // clicking already false, and ranInside would stay false. The flags are shared so that
        // they outlive this function if the timer does.
        auto ranInside = std::make_shared<bool>(false);
        QTimer::singleShot(0, [clicking, ranInside] { *ranInside = *clicking; });
        {
            // Stays -1 when standard output is left alone, and the restoring step below is then
            // skipped. The two -1 values of the pipe serve the same purpose.
            int saved = -1;
            int unread[2] = {-1, -1};
            // The reading end is kept open without being read. If it were closed, a write would
            // fail at once with a broken pipe, instead of blocking on a full one, which is the
            // situation wanted here.
            if (Options.StdoutToUnreadPipe && ::pipe(unread) == 0) {
                // Text still in the buffer belongs to the old output. Without the flush it would
                // come out later, at the new place.
                std::fflush(stdout);
                saved = ::dup(STDOUT_FILENO);
                ::dup2(unread[1], STDOUT_FILENO);
                ::close(unread[1]);
            } else if (!Options.StdoutFile.isEmpty()) {
                // The file is emptied if it exists, so what it holds after the run was written
                // during the run.
                const int file
                    = ::open(QFile::encodeName(Options.StdoutFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                std::fflush(stdout);
                saved = ::dup(STDOUT_FILENO);
                ::dup2(file, STDOUT_FILENO);
                ::close(file);
            }
            QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
            // Once the decompiler runs: after any question, with its console shown.
            TMainForm* window = main.get();
            // A console on screen is the sign that a run was started. If none appears within 20
            // seconds During is not called, so tests give the variables it fills starting values
            // that make their checks fail.
            if (Options.During && QTest::qWaitFor([window] { return !Consoles(window).isEmpty(); }, 20000)) {
                Options.During(window);
                // A failed check must not leave a hung decompiler behind.
                if (QTest::currentTestFailed())
                    for (TConsoleWindow* console : Consoles(window))
                        console->close();
            }
            if (!RunsEnd(main.get()))
                qWarning("the run did not end");
            // The descriptor is put back before the pipe's reading end is closed below. In the
            // other order, a message written in between would meet a pipe without a reader.
            if (saved >= 0) {
                ::dup2(saved, STDOUT_FILENO);
                ::close(saved);
            }
            if (unread[0] >= 0)
                ::close(unread[0]);
        }
        *clicking = false;
        // Gives the timer its turn if it has not fired yet; it then reads clicking as false, which
        // is the answer for a run that blocked the loop.
        QCoreApplication::processEvents();
        // Answers that were not used must not wait for the boxes of a later run or of the next
        // test.
        TestSupport::ClearAnswers();
        seen.LoopRanDuringClick = *ranInside;
        seen.MainVisible = main->isVisible();

        // The run changes neither the fields nor the decompiler location.
        seen.FieldsKept = main->E_Source->Text() == Source && main->E_Destination->Text() == Destination
                          && TestSupport::ShownVmexPath(*main) == VmexPath;
        // Objects released with deleteLater exist until their event is handled. Handling these
        // events now makes the count of living consoles a true one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TConsoleWindow*> left = Consoles(main.get());
        seen.ConsolesAlive = int(Consoles(main.get(), false).size());
        // One console is described, the first on screen. With none left, the texts stay empty and
        // the line count stays 0, so a test must look at ConsoleLeft before it relies on them.
        if (!left.isEmpty()) {
            seen.ConsoleLeft = true;
            seen.ConsoleCaption = left.first()->Caption();
            seen.ConsoleText = ConsoleText(left.first());
            seen.ConsoleLines = left.first()->LineCount();
            seen.ConsoleButton = left.first()->ButtonCaption();
            seen.ConsoleStatus = left.first()->Status();
        }
        return seen;
    }

    // A check that fails here returns from this helper alone: the test is marked as failed, but
    // the caller goes on with its next line. A test in which the main window closes cannot use
    // this function, since it demands that the window is still there.
    static void CheckBoxes(const RunSeen& Seen, Box Kind, const QString& Text)
    {
        QVERIFY2(Seen.SettingRead, "VmexPath was not taken from the setting");
        QVERIFY2(Seen.FieldsKept, "the run changed the fields or VmexPath");
        QVERIFY2(Seen.MainVisible, "the main window went away");
        // This kind also covers a run that the user declined at the question. No console is left
        // then, so its text is not looked at, and the loop did turn, inside the question box.
        if (Kind == Box::None) {
            QCOMPARE(Seen.Boxes.size(), 0);
            QVERIFY2(Seen.LoopRanDuringClick, "the event loop stood still while the decompiler ran");
            // A run that succeeds leaves its console, which serves the next run, saying where the
            // result is, with a button to close it.
            if (Seen.ConsoleLeft) {
                QVERIFY2(Seen.ConsoleText.split(u'\n').last().startsWith(QStringLiteral("Terminé : ")),
                         qPrintable(Seen.ConsoleText));
                QCOMPARE(Seen.ConsoleButton, QStringLiteral("Fermer"));
            }
            QVERIFY(Seen.ConsolesAlive <= 1);
            return;
        }
        // Exactly one box: a second message about the same failure would be as wrong as none.
        QCOMPARE(Seen.Boxes.size(), 1);
        const TestSupport::BoxSeen& box = Seen.Boxes.first();
        QCOMPARE(box.Title, QStringLiteral("Erreur"));
        QCOMPARE(box.Icon, int(QMessageBox::Critical));
        QCOMPARE(box.Buttons, QStringList {QStringLiteral("OK")});
        QCOMPARE(box.Text, Text);
        // When nothing was started, not even a hidden console may remain, which is why the count
        // of living ones is checked as well as those on screen.
        if (Kind == Box::StartFailure || Kind == Box::Refused) {
            QVERIFY(!Seen.ConsoleLeft);
            QCOMPARE(Seen.ConsolesAlive, 0);
            return;
        }
        // With an error box, the console stays for the user to read, ending on how the
        // decompiler ended.
        QVERIFY2(Seen.ConsoleLeft, "the console went with the error box");
        // The console's last line is about how the process ended, by exit code or by signal,
        // whatever the box says about the result. After a failed move it therefore still speaks of
        // exit code 0.
        const QString last = Seen.ConsoleText.split(u'\n').last();
        QVERIFY2(last.startsWith(QStringLiteral("Le décompileur s'est terminé avec le code de sortie "))
                     || last.startsWith(QStringLiteral("Le décompileur a été arrêté par le signal ")),
                 qPrintable(last));
        QCOMPARE(Seen.ConsoleButton, QStringLiteral("Fermer"));
        QVERIFY2(Seen.ConsoleStatus.startsWith(QStringLiteral("Temps écoulé : ")), qPrintable(Seen.ConsoleStatus));
    }

    // The stand-in sees only what follows "-jar <its path>"; that it ran at all shows the path
    // of the jar arrived whole, since no other copy lies there.
    void CheckOneStart(const QString& Source, const QString& JarFolder)
    {
        // One record stands for one start, so the size check also catches a run started twice. It
        // must come before the records are indexed, because a failed check leaves the function
        // there.
        const auto records = TestSupport::ReadStandInRecord(RecordFile());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Arguments, QStringList {Source});
        // The canonical form is compared because a process is told its working directory with
        // symbolic links resolved, while JarFolder may still contain some.
        QCOMPARE(records[0].WorkingDirectory, QFileInfo(JarFolder).canonicalFilePath());
    }

private slots:
    void initTestCase()
    {
        jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        TestSupport::FreshConfigFolder();
        // The PATH's java runs the stand-in; no other Java of the machine's is weighed.
        TestHooks::JavaInstallFolder = TestSupport::PrivateFolder(QStringLiteral("jvm"));
        startFolder = QDir::currentPath();
        savedPath = qgetenv("PATH");
    }

    // Runs before each row of a data-driven test too, so a row starts in an empty folder and finds
    // no record of an earlier start.
    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        // Relative names, "_d.vmf" included, land in this test's own folder.
        QVERIFY(QDir::setCurrent(work->path()));
        // Read back from the system rather than taken from work->path(). If the temporary folder
        // is reached through a link, the system gives the resolved name, the one the program sees
        // when it makes a relative path absolute, and expected texts are built from it.
        here = QDir::currentPath();
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(RecordFile()));
    }

    // Runs after a failed check as well, so whatever a test changed in the answers, PATH or
    // current directory is undone here and not at the end of the test. The process leaves the work
    // folder before that folder is deleted.
    void cleanup()
    {
        TestSupport::ClearAnswers();
        qputenv("PATH", savedPath);
        QDir::setCurrent(startFolder);
        work.reset();
    }

    // The body gives "/ici" as the program's own folder, and relative names are expected to be
    // joined to it. The paths are made up and need not exist: forming a plan is a matter of text.
    void planFormsArgumentsFolderAndResult_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("vmex");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("result");

        QTest::newRow("typical") << "/cartes/niveau.bsp"
                                 << "/outils/vmex/vmex.jar"
                                 << QStringList {"-jar", "/outils/vmex/vmex.jar", "/cartes/niveau.bsp"}
                                 << "/outils/vmex"
                                 << "/cartes/niveau_d.vmf";
        QTest::newRow("empty decompiler path") << "/cartes/niveau.bsp"
                                               << "" << QStringList {"-jar", "", "/cartes/niveau.bsp"} << ""
                                               << "/cartes/niveau_d.vmf";
        // A relative decompiler path (a hand-edited store) is taken from our folder, once.
        QTest::newRow("decompiler without slash")
            << "/cartes/niveau.bsp"
            << "vmex.jar" << QStringList {"-jar", "/ici/vmex.jar", "/cartes/niveau.bsp"} << "/ici"
            << "/cartes/niveau_d.vmf";
        QTest::newRow("relative decompiler in a folder")
            << "/cartes/niveau.bsp"
            << "outils/vmex.jar" << QStringList {"-jar", "/ici/outils/vmex.jar", "/cartes/niveau.bsp"} << "/ici/outils"
            << "/cartes/niveau_d.vmf";
        QTest::newRow("decompiler path beginning with a dash")
            << "/cartes/niveau.bsp"
            << "-vmex.jar" << QStringList {"-jar", "/ici/-vmex.jar", "/cartes/niveau.bsp"} << "/ici"
            << "/cartes/niveau_d.vmf";
        // The folder of "/vmex.jar" is "/", not an empty string: cutting at the last slash without
        // care would lose it.
        QTest::newRow("decompiler at the root") << "/c.bsp"
                                                << "/vmex.jar" << QStringList {"-jar", "/vmex.jar", "/c.bsp"} << "/"
                                                << "/c_d.vmf";
        // The suffix is added even when there is no name to add it to, giving "_d.vmf". In a full
        // run an empty source is refused before such a plan is carried out.
        QTest::newRow("empty source") << ""
                                      << "/o/vmex.jar" << QStringList {"-jar", "/o/vmex.jar", ""} << "/o"
                                      << "_d.vmf";
        QTest::newRow("relative source") << "cartes/niveau.bsp"
                                         << "/o/vmex.jar"
                                         << QStringList {"-jar", "/o/vmex.jar", "/ici/cartes/niveau.bsp"} << "/o"
                                         << "/ici/cartes/niveau_d.vmf";
        // The folder part has 1 + 150 + 1 + 150 + 1 = 303 characters, and "carte.bsp" brings the
        // path to 312. Each single name stays under 255, the usual limit for one name. chopped(1)
        // takes off the closing slash, since the expected folder is written without it.
        const QString longFolder = "/" + QString(150, u'd') + "/" + QString(150, u'e') + "/";
        QTest::newRow("over 255 characters") << longFolder + "carte.bsp" << longFolder + "vmex.jar"
                                             << QStringList {"-jar", longFolder + "vmex.jar", longFolder + "carte.bsp"}
                                             << longFolder.chopped(1) << longFolder + "carte_d.vmf";
    }

    void planFormsArgumentsFolderAndResult()
    {
        QFETCH(QString, source);
        QFETCH(QString, vmex);
        const TDecompilePlan plan = TDecompileJob::Plan({source, QString(), vmex, QStringLiteral("/ici")});
        QTEST(plan.Arguments, "arguments");
        QTEST(plan.WorkingDirectory, "folder");
        QTEST(plan.ResultName, "result");
    }

    // Paths use {w} for the work folder; the source, when named, holds Map, the folders "cartes"
    // and "sorties" exist, and "lien" is a symbolic link to "cartes". For a run that moves
    // nothing, failure is the error box's text, {r} standing for the result name.
    void runEndsAsExpected_data()
    {
        // destinationExisted and staleResult tell the body which older files to write before the
        // run. box and moved are what must come out, and result is named in full in each row, so
        // that the naming rule is checked too and not copied.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("destinationExisted");
        QTest::addColumn<bool>("staleResult");
        QTest::addColumn<Box>("box");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("failure");

        const QString src = QStringLiteral("{w}/cartes/niveau.bsp");
        const QString res = QStringLiteral("{w}/cartes/niveau_d.vmf");
        const QString out = QStringLiteral("{w}/sorties/niveau.vmf");
        const QString none
            = QStringLiteral("Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n{r}");
        const auto failed = [](int Code) {
            return QStringLiteral("Le décompileur a échoué (code de sortie %1).\n"
                                  "Il n'a produit aucun fichier résultat.\nFichier attendu :\n{r}")
                .arg(Code);
        };
        QTest::newRow("default destination")
            << src << kMap << res << res << false << false << Box::None << false << QString();
        QTest::newRow("another folder") << src << kMap << out << res << false << false << Box::None << true
                                        << QString();
        // Names that differ in case are two files here, so the result is moved to "Niveau_d.vmf".
        // Comparing the two names without regard to case would leave it where it was.
        QTest::newRow("differs only in letter case")
            << src << kMap << "{w}/cartes/Niveau_d.vmf" << res << false << false << Box::None << true << QString();
        // For a failed move, failure is the cause the box ends on.
        QTest::newRow("destination exists") << src << kMap << out << res << true << false << Box::MoveFailure << false
                                            << "le fichier de destination existe déjà.";
        // The missing folder is not created: the move fails and the result stays beside the map.
        QTest::newRow("destination in a missing folder")
            << src << kMap << "{w}/absent/niveau.vmf" << res << false << false << Box::MoveFailure << false
            << "le dossier de destination n'existe pas.";
        QTest::newRow("empty destination") << src << kMap << "" << res << false << false << Box::MoveFailure << false
                                           << "aucune destination n'est indiquée.";
        QTest::newRow("nothing written") << src << QByteArray("NOTHING\n") << out << res << false << false
                                         << Box::NoResult << false << none;
        QTest::newRow("nothing written, destination is the result")
            << src << QByteArray("FAIL\n") << res << res << false << false << Box::NoResult << false << failed(3);
        // The older file must not pass for a new result just because it is there. The run is
        // judged to have produced nothing, and the box adds that the old file is kept.
        QTest::newRow("stale result not rewritten")
            << src << QByteArray("NOTHING\n") << out << res << false << true << Box::NoResult << false
            << none + QStringLiteral("\nL'ancien fichier résultat est conservé.");
        QTest::newRow("stale result rewritten")
            << src << kMap << out << res << false << true << Box::None << true << QString();
        QTest::newRow("relative source and destination") << "cartes/niveau.bsp" << kMap << "sorties/niveau.vmf" << res
                                                         << false << false << Box::None << true << QString();
        QTest::newRow("relative default destination") << "cartes/niveau.bsp" << kMap << "cartes/niveau_d.vmf" << res
                                                      << false << false << Box::None << false << QString();
        // The destination is the result itself, written otherwise: no move and no box.
        QTest::newRow("same file through .")
            << src << kMap << "{w}/cartes/./niveau_d.vmf" << res << false << false << Box::None << false << QString();
        QTest::newRow("same file through ..") << src << kMap << "{w}/sorties/../cartes/niveau_d.vmf" << res << false
                                              << false << Box::None << false << QString();
        QTest::newRow("same file, relative through .")
            << src << kMap << "./cartes/niveau_d.vmf" << res << false << false << Box::None << false << QString();
        QTest::newRow("same file, relative through ..") << src << kMap << "cartes/../cartes//niveau_d.vmf" << res
                                                        << false << false << Box::None << false << QString();
        // "lien" leads to "cartes", so both names reach one file although their texts have nothing
        // in common after the work folder. Treated as two files, the run would end on "le fichier
        // de destination existe déjà."
        QTest::newRow("same file through a linked folder")
            << src << kMap << "{w}/lien/niveau_d.vmf" << res << false << false << Box::None << false << QString();
    }

    void runEndsAsExpected()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, map);
        QFETCH(QString, destination);
        QFETCH(QString, result);
        QFETCH(bool, destinationExisted);
        QFETCH(bool, staleResult);
        QFETCH(Box, box);
        QFETCH(bool, moved);
        QFETCH(QString, failure);
        source = Expand(source);
        destination = Expand(destination);
        result = Expand(result);

        QVERIFY(QDir(here).mkpath(QStringLiteral("cartes")));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        QVERIFY(QFile::link(W(QStringLiteral("cartes")), W(QStringLiteral("lien"))));
        // Relative entries are taken from the current directory, which init set to the work
        // folder. An empty name is kept empty, because absoluteFilePath would turn it into the
        // folder itself.
        const QString sourceFile = source.isEmpty() ? QString() : QDir::current().absoluteFilePath(source);
        const QString destinationFile
            = destination.isEmpty() ? QString() : QDir::current().absoluteFilePath(destination);
        if (!sourceFile.isEmpty())
            QVERIFY(TestSupport::WriteFile(sourceFile, map));
        const QByteArray oldDestination = "destination d'avant\n";
        if (destinationExisted)
            QVERIFY(TestSupport::WriteFile(destinationFile, oldDestination));
        const QByteArray stale = "résultat d'une autre fois\n";
        if (staleResult) {
            QVERIFY(TestSupport::WriteFile(result, stale));
            // The file is dated an hour back so that a rewrite shows as a new modification time
            // even where the file system keeps whole seconds. Opening with ReadWrite leaves the
            // content in place.
            QFile file(result);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }

        const RunSeen seen = ClickDecompile(jar, source, destination);

        // A result already there is asked about first; "&Oui" lets the run go on.
        QCOMPARE(seen.Questions.size(), staleResult ? 1 : 0);
        // The failure column has two meanings: the cause alone for a failed move, the whole text
        // otherwise. It is copied before {r} is replaced because replace changes the string it is
        // called on.
        const QString text = box == Box::MoveFailure ? MoveFailureText(destinationFile, result, failure)
                                                     : QString(failure).replace(QStringLiteral("{r}"), result);
        CheckBoxes(seen, box, text);
        if (box == Box::None)
            QCOMPARE(seen.ConsoleText.split(u'\n').last(),
                     QStringLiteral("Terminé : ") + (moved ? destinationFile : result));
        // With no destination, the third line of the message is just " mais là :". value(2) gives
        // an empty string if the line is missing, so a shorter text fails the comparison without
        // reading out of range.
        if (QTest::currentDataTag() == QLatin1String("empty destination"))
            QCOMPARE(seen.Boxes.first().Text.split(u'\n').value(2), QStringLiteral(" mais là :"));
        CheckOneStart(sourceFile, QFileInfo(jar).absolutePath());

        const QByteArray fresh = StandInResult(map);
        // "<absent>" is what the reading helper gives for a file that is not there, which lets one
        // comparison cover both a missing file and a wrong content.
        if (box == Box::NoResult) {
            QCOMPARE(TestSupport::ReadFile(result), staleResult ? stale : QByteArray("<absent>"));
        } else if (moved) {
            QVERIFY2(!QFileInfo::exists(result), "the result is still beside the source");
            QCOMPARE(TestSupport::ReadFile(destinationFile), fresh);
        } else {
            QCOMPARE(TestSupport::ReadFile(result), fresh);
        }
        // The result has to exist before the two names are compared: canonicalFilePath gives an
        // empty string for a missing file, and two missing files would then look like one.
        const bool destinationIsResult
            = QFileInfo::exists(result)
              && QFileInfo(destinationFile).canonicalFilePath() == QFileInfo(result).canonicalFilePath();
        // A destination that was there keeps its bytes. Otherwise, when nothing was moved and the
        // destination is another file than the result, it must not have appeared.
        if (destinationExisted)
            QCOMPARE(TestSupport::ReadFile(destinationFile), oldDestination);
        else if (!moved && !destinationIsResult && destinationFile != result && !destinationFile.isEmpty())
            QVERIFY2(!QFileInfo::exists(destinationFile), "a destination appeared");
        // A relative source is not looked for in the decompiler's folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(jar).absolutePath() + QStringLiteral("/cartes")));
    }

    // What can be known before the start is checked first, each with its own words, and nothing
    // starts: no decompiler, no console, no file. {w}: the work folder, {jar}: the stand-in.
    void checksBeforeTheStart_data()
    {
        // text is the whole message of the single box. noJava takes java out of reach in the body;
        // the other rows need a working java, or the box could be about Java instead of the row's
        // own subject.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("vmex");
        QTest::addColumn<bool>("noJava");
        QTest::addColumn<QString>("text");
        const QString map = QStringLiteral("{w}/cartes/niveau.bsp");
        const QString modifier
            = QStringLiteral("Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");
        QTest::newRow("empty source")
            << ""
            << "{jar}" << false
            << "Aucune carte n'est choisie.\nChoisissez le fichier source en cliquant sur [Ouvrir].";
        QTest::newRow("missing source") << "{w}/cartes/absente.bsp"
                                        << "{jar}" << false
                                        << "La carte à décompiler est introuvable :\n{w}/cartes/absente.bsp";
        // That something exists under the name is not enough, it must be a file: the message is
        // the one for a missing map.
        QTest::newRow("source is a folder")
            << "{w}/cartes"
            << "{jar}" << false << "La carte à décompiler est introuvable :\n{w}/cartes";
        // A folder where nobody, not even the administrator, can make a file.
        QTest::newRow("source in a folder nobody can write in")
            << "/proc/version"
            << "{jar}" << false
            << "Le décompileur ne pourra pas écrire son résultat dans le dossier de la carte :\n/proc\n"
               "Copiez la carte dans un dossier où vous pouvez écrire.";
        QTest::newRow("no decompiler set")
            << map << "" << false << "Le décompileur vmex n'est pas défini.\nDéfinissez-le en cliquant sur [Modifier].";
        QTest::newRow("decompiler missing") << map << "{w}/absent/vmex.jar" << false
                                            << "Le décompileur est introuvable :\n{w}/absent/vmex.jar\n" + modifier;
        QTest::newRow("no java on PATH")
            << map << "{jar}" << true
            << "Java est introuvable : aucun programme \"java\" dans le PATH, dans JAVA_HOME ni dans {jvm}.\n"
               "Installez Java 17 ou plus récent pour pouvoir lancer le décompileur.";
        // The source is checked before the decompiler.
        QTest::newRow("missing source and no decompiler")
            << "{w}/cartes/absente.bsp"
            << "" << true << "La carte à décompiler est introuvable :\n{w}/cartes/absente.bsp";
    }
    void checksBeforeTheStart()
    {
        QFETCH(QString, source);
        QFETCH(QString, vmex);
        QFETCH(bool, noJava);
        QFETCH(QString, text);
        QVERIFY(TestSupport::WriteFile(W(QStringLiteral("cartes/niveau.bsp")), kMap));
        // PATH is pointed at a folder that exists but is empty, and whose name contains a blank.
        QVERIFY(QDir(here).mkpath(QStringLiteral("bin vide")));
        // Taken after the map is written and before the click. Hidden names are included, so a
        // trial file left over from testing whether the folder can be written in would show up.
        const QStringList before = QDir(W(QStringLiteral("cartes"))).entryList(QDir::AllEntries | QDir::Hidden);
        // Kept here because cleanup puts back PATH but not JAVA_HOME.
        const QByteArray javaHome = qgetenv("JAVA_HOME");
        // The third place the message names, the install folder, is already the private one set in
        // initTestCase. With PATH and JAVA_HOME out of the way, a Java installed on the machine
        // stays out of sight.
        if (noJava) {
            qputenv("PATH", QFile::encodeName(W(QStringLiteral("bin vide"))));
            qunsetenv("JAVA_HOME");
        }

        const RunSeen seen = ClickDecompile(Expand(vmex), Expand(source), W(QStringLiteral("sorties/niveau.vmf")));
        // Both variables are put back before the first check: a failed check leaves the function
        // at once, and later tests would then run without JAVA_HOME.
        qputenv("PATH", savedPath);
        if (!javaHome.isEmpty())
            qputenv("JAVA_HOME", javaHome);

        CheckBoxes(seen, Box::Refused, Expand(text));
        QVERIFY2(!QFileInfo::exists(RecordFile()), "the decompiler ran");
        QCOMPARE(QDir(W(QStringLiteral("cartes"))).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    // A java that is found but cannot be run: the start itself fails, with its own box.
    void startFailureShowsItsBox()
    {
        QVERIFY(TestSupport::WriteFile(W(QStringLiteral("cartes/niveau.bsp")), kMap));
        const QString java = W(QStringLiteral("bin/java"));
        // The script names an interpreter that does not exist. The system therefore refuses to run
        // it, although the file itself is there and may be executed.
        QVERIFY(TestSupport::WriteFile(java, "#!/nulle/part/interpreteur\n"));
        // The execute bit is what makes this a java that can be found, so that the failure comes
        // from the start itself and not from the search before it.
        QVERIFY(QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(W(QStringLiteral("bin"))));

        const RunSeen seen
            = ClickDecompile(jar, W(QStringLiteral("cartes/niveau.bsp")), W(QStringLiteral("sorties/niveau.vmf")));
        qputenv("PATH", savedPath);

        CheckBoxes(seen, Box::StartFailure, StartFailureText());
        QVERIFY2(!QFileInfo::exists(RecordFile()), "the decompiler ran");
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("cartes/niveau_d.vmf"))));
    }

    // Each path reaches the decompiler as one argument, exactly as typed; nothing is cut,
    // quoted or split.
    void awkwardPathsArriveUnchanged_data()
    {
        // The jar's folder and name vary along with the map's, since the jar's path goes through
        // the setting and the java command line, and the map's through the field and the argument
        // list.
        QTest::addColumn<QString>("jarFolder");
        QTest::addColumn<QString>("jarName");
        QTest::addColumn<QString>("sourceName");

        // The double blank and the blank before the dot would be lost if the path were split and
        // joined again or trimmed.
        QTest::newRow("blanks") << "outils du jeu"
                                << "vmex.jar"
                                << "mes cartes/ma  carte .bsp";
        // If the path went through a shell, $(id), the semicolon and the quotes would be
        // interpreted. Since "/" separates folders, the text after it is the file's name, with
        // quotes of its own.
        QTest::newRow("quotes and shell signs") << "l'outil \"vmex\""
                                                << "v\"m'ex.jar"
                                                << "cartes \"x\" $(id);*/la 'carte' \"1\".bsp";
        QTest::newRow("leading dash") << "-outils"
                                      << "-vmex.jar"
                                      << "-cartes/-niveau.bsp";
        // Accented letters have to survive the change from the program's text to the bytes of a
        // file name and then the reading by Java, in the folder's name as well as in the file's.
        QTest::newRow("accents") << "décompileur à Noël"
                                 << "vméx.jar"
                                 << "cartes été/niveau_ïôù.bsp";
        // Three folder names of 100 characters and two slashes make 302, to which the work folder
        // and a file name are added. No single name is longer than 100, so the file system accepts
        // them.
        const QString deep = QString(100, u'x') + "/" + QString(100, u'y') + "/" + QString(100, u'z');
        QTest::newRow("over 300 characters") << deep << "vmex.jar" << deep + "/" + QString(60, u'c') + ".bsp";
    }

    void awkwardPathsArriveUnchanged()
    {
        QFETCH(QString, jarFolder);
        QFETCH(QString, jarName);
        QFETCH(QString, sourceName);
        const QString folder = W(jarFolder);
        QVERIFY(QDir().mkpath(folder));
        const QString vmex = folder + "/" + jarName;
        QVERIFY(QFile::copy(jar, vmex));
        const QString source = W(sourceName);
        QVERIFY(TestSupport::WriteFile(source, kMap));
        // The name rule worked out again: cut at the last dot, add "_d.vmf". "ma  carte .bsp"
        // gives "ma  carte _d.vmf", with its blanks kept.
        const QString result = source.left(source.lastIndexOf(u'.')) + QStringLiteral("_d.vmf");
        // The jar's odd name is used again in the destination, so quotes, dashes and accents also
        // go through the move and not just through the command line.
        const QString destination = QFileInfo(source).absolutePath() + QStringLiteral("/sortie ") + jarName + ".vmf";
        // The length depends on where the temporary folder lies, so the row first makes sure that
        // it tests what its name says.
        if (QTest::currentDataTag() == QLatin1String("over 300 characters")) {
            QVERIFY(source.size() > 300);
            QVERIFY(vmex.size() > 300);
        }

        const RunSeen seen = ClickDecompile(vmex, source, destination);

        CheckBoxes(seen, Box::None, {});
        CheckOneStart(source, folder);
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
    }

    // A relative path in the store names the same file for the -jar argument as for the working
    // folder: java is given it absolute, and one beginning with "-" is not read as an option.
    void relativeStoredPathReachesJavaAbsolute_data()
    {
        // What is typed into the setting. The current directory is the work folder, so these names
        // are to be taken from there, and the jar is copied to the matching place.
        QTest::addColumn<QString>("stored");
        QTest::newRow("in a folder") << "outils/vmex.jar";
        QTest::newRow("bare name") << "vmex.jar";
        QTest::newRow("beginning with a dash") << "-vmex.jar";
        // The file is called "-jar", exactly like the option before it on the command line. Given
        // as typed, java could not tell the two apart.
        QTest::newRow("dash folder") << "-outils/-jar";
        QTest::newRow("through dots") << "./outils/../outils/vmex.jar";
    }

    void relativeStoredPathReachesJavaAbsolute()
    {
        QFETCH(QString, stored);
        // Dots are worked out for the test's own use: "./outils/../outils/vmex.jar" becomes
        // outils/vmex.jar in the work folder, a folder that mkpath can create. The setting still
        // receives the text as stored.
        const QString vmex = QDir::cleanPath(W(stored));
        QVERIFY(QDir().mkpath(QFileInfo(vmex).absolutePath()));
        QVERIFY(QFile::copy(jar, vmex));
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, kMap));
        const QString destination = W(QStringLiteral("sorties/niveau.vmf"));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));

        const RunSeen seen = ClickDecompile(stored, source, destination);

        CheckBoxes(seen, Box::None, {});
        CheckOneStart(source, QFileInfo(vmex).absolutePath());
        // value(0) gives a default record when there is none, so a run that did not start fails on
        // the checks that follow instead of reading past the end of the list.
        const QString given = TestSupport::ReadStandInRecord(RecordFile()).value(0).Jar;
        QVERIFY2(QDir::isAbsolutePath(given), qPrintable(given));
        // The path given to java may still contain dots, so the two names are compared by the file
        // they lead to.
        QCOMPARE(QFileInfo(given).canonicalFilePath(), QFileInfo(vmex).canonicalFilePath());
        QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
    }

    // Lines show in the console, titled with the map's name, while the decompiler still runs;
    // the run then succeeds and leaves neither console nor box.
    void outputShowsWhileTheDecompilerRuns()
    {
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, "SLOW 4 400\n"));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        QString caption, firstSeen;
        // The starting values are the wrong answers: should During not be called, or stop at its
        // first check, the comparisons after the run fail instead of passing by default.
        bool fixedPitch = false, atEnd = false, resultThen = true;
        QString statusThen;
        RunOptions options;
        options.During = [&](TMainForm* Main) {
            TConsoleWindow* console = Consoles(Main).first();
            caption = console->Caption();
            // Waits for the first line, then takes its notes at once. Three more lines are still
            // to come, so there is time to see the console in the middle of the run.
            QTRY_VERIFY_WITH_TIMEOUT(ConsoleText(console).contains(QStringLiteral("ligne 1 sur 4")), 20000);
            firstSeen = ConsoleText(console);
            resultThen = QFileInfo::exists(result);
            auto* view = console->findChild<QAbstractScrollArea*>();
            // Equal widths for "i" and "M", and for "." and "W", are the mark of a fixed-pitch
            // font; in a proportional one these letters differ clearly.
            const QFontMetricsF cells(view->font());
            fixedPitch = cells.horizontalAdvance(u'i') == cells.horizontalAdvance(u'M')
                         && cells.horizontalAdvance(u'.') == cells.horizontalAdvance(u'W');
            statusThen = console->Status();
            // The view must follow the output: the scroll bar stands at its end while lines are
            // coming in.
            atEnd = view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum();
        };
        const RunSeen seen = ClickDecompile(jar, source, W(QStringLiteral("sorties/niveau.vmf")), options);

        QCOMPARE(caption, QStringLiteral("Décompilation de niveau.bsp"));
        QVERIFY2(!firstSeen.contains(QStringLiteral("ligne 4 sur 4")), qPrintable(firstSeen));
        QVERIFY2(!resultThen, "the decompiler had already ended");
        QVERIFY(fixedPitch);
        QVERIFY(atEnd);
        // The time shows from the start and stops at the end; four lines 400 ms apart take more
        // than a second.
        QVERIFY2(statusThen.startsWith(QStringLiteral("Temps écoulé : 0:0")), qPrintable(statusThen));
        QVERIFY2(seen.ConsoleStatus.startsWith(QStringLiteral("Temps écoulé : 0:"))
                     && seen.ConsoleStatus != QStringLiteral("Temps écoulé : 0:00"),
                 qPrintable(seen.ConsoleStatus));
        CheckBoxes(seen, Box::None, {});
        QCOMPARE(TestSupport::ReadFile(W(QStringLiteral("sorties/niveau.vmf"))), StandInResult("SLOW 4 400\n"));
    }

    // During a run the main window is on screen but every press, key and wheel turn is dropped:
    // no dialog opens, no second run starts, neither then nor once the run is over.
    void mainWindowTakesNoInputDuringARun()
    {
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, "SLOW 3 500\n"));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        // Notes the windows that are shown from here on, including one that opens and closes again
        // before the test could look for it.
        TestSupport::TWindowLog windows;
        int fermer = 0;
        QString typed;
        bool minimized = true;
        RunOptions options;
        // These events are sent straight to the widgets while the run is on, so the main window
        // itself has to drop them. The run goes on for a second or more, which leaves time for the
        // whole series.
        options.During = [&](TMainForm* Main) {
            // So that a fault fails this test alone rather than ending the program's loop.
            Main->IB_Fermer->SetOnClick([&fermer](TObject*) { ++fermer; });
            // The casts give the list one common element type; an initializer list of different
            // button types could not be deduced.
            for (QWidget* button : {static_cast<QWidget*>(Main->IB_Decompiler), static_cast<QWidget*>(Main->IB_Ouvrir),
                                    static_cast<QWidget*>(Main->IB_Chercher), static_cast<QWidget*>(Main->IB_Modifier),
                                    static_cast<QWidget*>(Main->IB_Credits), static_cast<QWidget*>(Main->IB_Reduire),
                                    static_cast<QWidget*>(Main->IB_Fermer)}) {
                QTest::mouseClick(button, Qt::LeftButton);
                QTest::mouseDClick(button, Qt::LeftButton);
            }
            // The keys go to the line edit inside the field, so it does not matter which widget
            // has the focus. The field must still hold the source's name afterwards, without "zzz"
            // and without losing its last letter.
            auto* edit = Main->E_Source->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, QStringLiteral("zzz"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            typed = Main->E_Source->Text();
            // Lets the event loop turn, so that a reaction put off by one of the clicks has the
            // chance to happen before the window's state is read.
            QTest::qWait(100);
            minimized = Main->isMinimized() || !Main->isVisible();
        };
        const RunSeen seen = ClickDecompile(jar, source, W(QStringLiteral("sorties/niveau.vmf")), options);
        // Nothing was kept for later either.
        QTest::qWait(200);

        QCOMPARE(fermer, 0);
        QCOMPARE(typed, source);
        QVERIFY(!minimized);
        // The pattern keeps names that do not begin with TConsoleWindow or TMainForm, the two
        // windows this test expects. Whatever remains, a message box or a file dialog for example,
        // is an unwanted window.
        const QStringList opened
            = windows.Shown.filter(QRegularExpression(QStringLiteral("^(?!TConsoleWindow|TMainForm)")));
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u'|')));
        CheckBoxes(seen, Box::None, {});
        // One record, although the run button was clicked and double-clicked again in the
        // meantime.
        CheckOneStart(source, QFileInfo(jar).absolutePath());
    }

    // Closing the console, or its "Arrêter" button, ends a decompiler that would never end,
    // gently or for good; the run then says that it produced nothing and the console is gone,
    // as the user wanted. One that floods while our standard output is a pipe nobody reads is
    // ended all the same: the windows went on answering meanwhile.
    void closingTheConsoleEndsTheDecompiler_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("unreadPipe");
        QTest::addColumn<QString>("status");
        // 143 is 128 + 15: by convention, the exit code of a program ended through SIGTERM, which
        // Java reports as an ordinary exit and not as death by signal.
        QTest::newRow("hung, window closed") << QByteArray("HANG\n") << false << false << "code de sortie 143";
        // This one ignores SIGTERM, so asking gently has no effect and it has to be killed.
        // SIGKILL cannot be caught, hence an end by signal and no exit code.
        QTest::newRow("deaf to SIGTERM, window closed")
            << QByteArray("STUBBORN\n") << false << false << "signal 9, SIGKILL";
        QTest::newRow("hung, Arrêter") << QByteArray("HANG\n") << true << false << "code de sortie 143";
        QTest::newRow("deaf to SIGTERM, Arrêter") << QByteArray("STUBBORN\n") << true << false << "signal 9, SIGKILL";
        QTest::newRow("flooding, our output a pipe nobody reads")
            << QByteArray("LINES 50000000\n") << false << true << "code de sortie 143";
    }
    void closingTheConsoleEndsTheDecompiler()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, button);
        QFETCH(bool, unreadPipe);
        QFETCH(QString, status);
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, map));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        bool closed = false;
        RunOptions options;
        options.StdoutToUnreadPipe = unreadPipe;
        options.During = [&](TMainForm* Main) {
            TConsoleWindow* console = Consoles(Main).first();
            if (unreadPipe) {
                // Far more than a pipe holds has been said.
                const auto lastLine = [console] {
                    const QString text = ConsoleText(console);
                    const qsizetype at = text.lastIndexOf(QStringLiteral("vmex: ligne "));
                    // "vmex: ligne " is 12 characters long, so at + 12 is where the number begins
                    // and the next blank ends it: "vmex: ligne 345 sur" gives 345. Searching from
                    // the end finds the newest line; before the first one the answer is 0.
                    return at < 0 ? 0 : text.mid(at + 12).section(u' ', 0, 0).toInt();
                };
                QTRY_VERIFY_WITH_TIMEOUT(lastLine() > 100000, 60000);
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(ConsoleText(console).contains(QStringLiteral("vmex: en attente")), 20000);
                QTRY_VERIFY_WITH_TIMEOUT(ConsoleText(console).contains(QStringLiteral("vmex: bloqué")), 20000);
            }
            if (!button) {
                closed = console->close();
                return;
            }
            // The console's button changes its caption with the state of the run, "Arrêter" during
            // it and "Fermer" afterwards, so it is found by its text and by being visible.
            QPushButton* stop = nullptr;
            for (QPushButton* each : console->findChildren<QPushButton*>())
                if (each->isVisible() && each->text() == u"Arrêter")
                    stop = each;
            QVERIFY2(stop, "no Arrêter button on screen");
            QTest::mouseClick(stop, Qt::LeftButton);
            closed = !console->Visible();
        };
        const RunSeen seen = ClickDecompile(jar, source, W(QStringLiteral("sorties/niveau.vmf")), options);

        QVERIFY(closed);
        // The box is checked here and not by CheckBoxes, which expects the console to stay on
        // screen beside an error box. Here the user closed it, and it must not come back.
        QCOMPARE(seen.Boxes.size(), 1);
        QCOMPARE(seen.Boxes.first().Text, QStringLiteral("Le décompileur a été arrêté avant la fin (%1).\n"
                                                         "Il n'a produit aucun fichier résultat.\n"
                                                         "Fichier attendu :\n")
                                                  .arg(status)
                                              + result);
        QVERIFY(!seen.ConsoleLeft);
        // The console is hidden, not deleted: none is left on screen, yet one still exists.
        QCOMPARE(seen.ConsolesAlive, 1);
        const auto records = TestSupport::ReadStandInRecord(RecordFile());
        QCOMPARE(records.size(), 1);
        QVERIFY(TestSupport::ProcessEnded(records.first().Pid));
        QVERIFY(!QFileInfo::exists(result));
    }

    // A decompiler that fails, whatever it leaves, has nothing moved; the box says how it ended
    // and where its result lies, and the console stays with everything it said.
    void failedRunMovesNothing_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("toResult");    // the destination is the result name itself
        QTest::addColumn<QByteArray>("older"); // a result from before, beside the map; empty: none
        QTest::addColumn<QString>("text");     // {r}: the result name
        QTest::addColumn<QString>("said");     // a line the console shows
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("left"); // what lies under the result name: "half", "empty", "none", "older"

        // This local name hides the member here, the work folder. In this function it is the end
        // of a message, and the paths come in later through {r}.
        const QString here = QStringLiteral("Vous le trouverez ici :\n{r}");
        const QByteArray none;
        QTest::newRow("error code, nothing written")
            << QByteArray("FAIL\n") << false << none
            << "Le décompileur a échoué (code de sortie 3).\nIl n'a produit aucun fichier résultat.\n"
               "Fichier attendu :\n{r}"
            << ""
            << "Le décompileur s'est terminé avec le code de sortie 3."
            << "none";
        QTest::newRow("part of the result, then an error code")
            << QByteArray("PARTIAL 2\n") << false << none
            << "Le décompileur a échoué (code de sortie 2).\n"
               "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n"
                   + here
            << "vmex: erreur au milieu de"
            << "Le décompileur s'est terminé avec le code de sortie 2."
            << "half";
        QTest::newRow("part of the result, destination is the result")
            << QByteArray("PARTIAL 7\n") << true << none
            << "Le décompileur a échoué (code de sortie 7).\n"
               "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n"
                   + here
            << "vmex: erreur au milieu de"
            << "Le décompileur s'est terminé avec le code de sortie 7."
            << "half";
        // Exit code 0 does not make an empty file a success: the run counts as failed and the file
        // stays where it is.
        QTest::newRow("empty result, exit code 0")
            << QByteArray("EMPTY\n") << false << none
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\nIl n'a pas été déplacé.\n" + here
            << ""
            << "Le décompileur s'est terminé avec le code de sortie 0."
            << "empty";
        QTest::newRow("empty result, destination is the result")
            << QByteArray("EMPTY\n") << true << none
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\nIl n'a pas été déplacé.\n" + here
            << ""
            << "Le décompileur s'est terminé avec le code de sortie 0."
            << "empty";
        QTest::newRow("ended by a signal")
            << QByteArray("KILLED 9\n") << false << none
            << "Le décompileur a échoué (signal 9, SIGKILL).\nIl n'a produit aucun fichier résultat.\n"
               "Fichier attendu :\n{r}"
            << "vmex: fin par le signal 9"
            << "Le décompileur a été arrêté par le signal 9 (SIGKILL)."
            << "none";
        // A result from before takes its name back from the one that failed.
        const QByteArray older = "// la carte que je retouche\n";
        // With an older result the rule is reversed: the half-written file is removed and the
        // older one returns to its name, since both cannot have it.
        QTest::newRow("part of the result over an older one")
            << QByteArray("PARTIAL 2\n") << true << older
            << "Le décompileur a échoué (code de sortie 2).\n"
               "Le fichier résultat, sans doute incomplet, a été supprimé :\n{r}\n"
               "L'ancien fichier résultat est conservé."
            << "vmex: erreur au milieu de"
            << "Le décompileur s'est terminé avec le code de sortie 2."
            << "older";
        QTest::newRow("empty result over an older one")
            << QByteArray("EMPTY\n") << false << older
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\nIl a été supprimé :\n{r}\n"
               "L'ancien fichier résultat est conservé."
            << ""
            << "Le décompileur s'est terminé avec le code de sortie 0."
            << "older";
        QTest::newRow("error code, nothing written, an older result")
            << QByteArray("FAIL\n") << false << older
            << "Le décompileur a échoué (code de sortie 3).\nIl n'a produit aucun fichier résultat.\n"
               "Fichier attendu :\n{r}\nL'ancien fichier résultat est conservé."
            << ""
            << "Le décompileur s'est terminé avec le code de sortie 3."
            << "older";
    }
    void failedRunMovesNothing()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, toResult);
        QFETCH(QByteArray, older);
        QFETCH(QString, text);
        QFETCH(QString, said);
        QFETCH(QString, lastLine);
        QFETCH(QString, left);
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, map));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        // Writing an older result also brings up the question about replacing it. The default
        // options answer "&Oui", so these rows go on to the run like the others.
        if (!older.isEmpty())
            QVERIFY(TestSupport::WriteFile(result, older));
        const QString destination = toResult ? result : W(QStringLiteral("sorties/niveau.vmf"));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));

        const RunSeen seen = ClickDecompile(jar, source, destination);

        CheckBoxes(seen, Box::NoResult, text.replace(QStringLiteral("{r}"), result));
        QCOMPARE(seen.ConsoleCaption, QStringLiteral("Décompilation de niveau.bsp"));
        QCOMPARE(seen.ConsoleText.split(u'\n').last(), lastLine);
        QVERIFY2(seen.ConsoleText.contains(said), qPrintable(seen.ConsoleText));
        const QByteArray whole = StandInResult(map);
        const QByteArray expected = left == u"half"    ? whole.left(whole.size() / 2)
                                    : left == u"empty" ? QByteArray()
                                    : left == u"older" ? older
                                                       : QByteArray("<absent>");
        QCOMPARE(TestSupport::ReadFile(result), expected);
        // Nothing is left under another name.
        QCOMPARE(QDir(W(QStringLiteral("cartes"))).entryList(QDir::Files | QDir::Hidden),
                 QFileInfo::exists(result) ? QStringList({"niveau.bsp", "niveau_d.vmf"}) : QStringList {"niveau.bsp"});
        if (!toResult)
            QVERIFY2(!QFileInfo::exists(destination), "something was moved");
    }

    // A result already beside the source may be the user's work: the run asks first, "&Non"
    // being the default, and only "&Oui" starts the decompiler.
    void existingResultIsAskedAbout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("&Oui") << "&Oui" << true;
        QTest::newRow("&Non") << "&Non" << false;
        QTest::newRow("Enter takes the default") << "Enter" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("closed by its window") << "close" << false;
    }
    void existingResultIsAskedAbout()
    {
        QFETCH(QString, answer);
        QFETCH(bool, runs);
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, kMap));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        const QByteArray mine = "// la carte que je retouche\n";
        QVERIFY(TestSupport::WriteFile(result, mine));
        const QString destination = W(QStringLiteral("sorties/niveau.vmf"));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));

        RunOptions options;
        options.Answer = answer;
        const RunSeen seen = ClickDecompile(jar, source, destination, options);

        QCOMPARE(seen.Questions.size(), 1);
        const TestSupport::BoxSeen& question = seen.Questions.first();
        QCOMPARE(question.Icon, int(QMessageBox::Information));
        QCOMPARE(question.Buttons, (QStringList {QStringLiteral("&Oui"), QStringLiteral("&Non")}));
        QCOMPARE(seen.QuestionDefault, QStringLiteral("&Non"));
        QCOMPARE(question.Text, QStringLiteral("Le fichier résultat existe déjà :\n") + result
                                    + QStringLiteral("\nLe décompileur va le remplacer. Souhaitez-vous continuer ?"));
        // Right for both outcomes, as neither a finished run nor a declined one may show an error
        // box.
        CheckBoxes(seen, Box::None, {});
        if (runs) {
            CheckOneStart(source, QFileInfo(jar).absolutePath());
            QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
            QVERIFY(!QFileInfo::exists(result));
        } else {
            // After a no, nothing may have changed: no start, the older file byte for byte the
            // same and no destination.
            QVERIFY2(!QFileInfo::exists(RecordFile()), "the decompiler ran");
            QCOMPARE(TestSupport::ReadFile(result), mine);
            QVERIFY(!QFileInfo::exists(destination));
        }
    }

    // Quitting during a run asks first. "&Oui" ends the decompiler, then the window closes
    // without another box, and the map's folder is as it was before the run: a result the run
    // began is removed, one that was there before stays. "&Non" (the default) lets the run go on.
    void quittingDuringARunAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("resultBefore");
        QTest::newRow("&Oui, the run had begun a result") << "&Oui" << false;
        QTest::newRow("&Oui, a result from before") << "&Oui" << true;
        QTest::newRow("Enter takes the default") << "Enter" << false;
        QTest::newRow("&Non") << "&Non" << false;
    }
    void quittingDuringARunAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, resultBefore);
        const bool quits = answer == u"&Oui";
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, quits ? "HANG\n" : "SLOW 3 300\n"));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        const QByteArray mine = "// la carte que je retouche\n";
        if (resultBefore)
            QVERIFY(TestSupport::WriteFile(result, mine));
        // Lists the folder as name=content, so one comparison before and after finds a new file, a
        // missing one and a changed one. Hidden names are included, since a file put aside might
        // have one.
        const auto folder = [this] {
            QStringList entries;
            for (const QFileInfo& each : QDir(W(QStringLiteral("cartes")))
                                             .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                entries << each.fileName() + u'=' + QString::fromUtf8(TestSupport::ReadFile(each.filePath()));
            return entries;
        };
        const QStringList before = folder();
        bool closedAtOnce = true;
        bool stillShown = false;
        RunOptions options;
        // The question about a result from before is answered "&Oui" as well.
        options.Answer = answer;
        options.During = [&](TMainForm* Main) {
            QTRY_VERIFY_WITH_TIMEOUT(ConsoleText(Consoles(Main).first()).contains(QStringLiteral("vmex: ")), 20000);
            // What the decompiler has written so far, as it would have.
            if (!resultBefore)
                QVERIFY(TestSupport::WriteFile(result, "versioninfo\n{\n"));
            closedAtOnce = Main->close();
            stillShown = Main->isVisible();
        };
        // The destination is the result itself. Nothing is moved, so the map's folder is the one
        // place to look at afterwards.
        const RunSeen seen = ClickDecompile(jar, source, W(QStringLiteral("cartes/niveau_d.vmf")), options);

        QVERIFY(!closedAtOnce);
        QVERIFY(stillShown);
        // The last question is the one about quitting. In the row with a result from before, the
        // question about replacing it came first.
        const TestSupport::BoxSeen& question = seen.Questions.last();
        QCOMPARE(question.Text, QStringLiteral("Une décompilation est en cours. L'arrêter et quitter ?"));
        QCOMPARE(question.Buttons, (QStringList {QStringLiteral("&Oui"), QStringLiteral("&Non")}));
        QCOMPARE(seen.QuestionDefault, QStringLiteral("&Non"));
        QCOMPARE(seen.Boxes.size(), 0);
        const auto records = TestSupport::ReadStandInRecord(RecordFile());
        QCOMPARE(records.size(), 1);
        QVERIFY(TestSupport::ProcessEnded(records.first().Pid));
        // After a no the window stays and the result is complete. It replaced the piece written by
        // hand above, which shows that the run went through to its end.
        if (!quits) {
            QVERIFY(seen.MainVisible);
            QCOMPARE(TestSupport::ReadFile(result), StandInResult("SLOW 3 300\n"));
            return;
        }
        QVERIFY(!seen.MainVisible);
        QVERIFY(!seen.ConsoleLeft);
        QCOMPARE(folder(), before);
    }

    // A decompiler that writes over the older result as soon as it starts, stopped in the middle
    // by each way the user has: the older result is byte for byte what it was, no part of the new
    // one is left, nothing lies under another name, and the journal is gone.
    void everyWayOfStoppingLosesNothing_data()
    {
        // box is what the user is told. Quitting shows nothing, because the window is about to
        // close and the older result is simply back.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("box"); // {r}: the result name; empty: none
        const QString stopped = QStringLiteral("Le décompileur a été arrêté avant la fin (code de sortie 143).\n"
                                               "Le fichier résultat, sans doute incomplet, a été supprimé :\n{r}\n"
                                               "L'ancien fichier résultat est conservé.");
        QTest::newRow("Arrêter") << "button" << stopped;
        QTest::newRow("console closed") << "close" << stopped;
        QTest::newRow("quitting") << "quit"
                                  << "";
    }
    void everyWayOfStoppingLosesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, box);
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, "CHUNKS 40 100\n"));
        const QString result = W(QStringLiteral("cartes/niveau_d.vmf"));
        QByteArray older;
        // Numbered lines up to at least 58 * 1024 = 59392 bytes. As no two lines are equal, a file
        // cut short, shifted or partly overwritten does not match.
        for (int i = 0; older.size() < 58 * 1024; ++i)
            older += "// ligne " + QByteArray::number(i) + " de la carte que je retouche\n";
        QVERIFY(TestSupport::WriteFile(result, older));
        bool overwritten = false;
        RunOptions options;
        options.Answer = QStringLiteral("&Oui"); // to replacing the result, and to quitting
        options.During = [&](TMainForm* Main) {
            TConsoleWindow* console = Consoles(Main).first();
            QTRY_VERIFY_WITH_TIMEOUT(ConsoleText(console).contains(QStringLiteral("morceau 2 sur 40")), 20000);
            // The decompiler writes where the older result was.
            overwritten = QFileInfo::exists(result) && TestSupport::ReadFile(result) != older;
            if (how == u"button") {
                for (QPushButton* each : console->findChildren<QPushButton*>())
                    if (each->isVisible() && each->text() == u"Arrêter")
                        QTest::mouseClick(each, Qt::LeftButton);
            } else if (how == u"close") {
                console->close();
            } else {
                Main->close();
            }
        };
        // The result name is also the destination, so three things want one name: the older file,
        // the one being written and the delivered one.
        const RunSeen seen = ClickDecompile(jar, source, result, options);

        QVERIFY(overwritten);
        QCOMPARE(TestSupport::ReadFile(result), older);
        QCOMPARE(QDir(W(QStringLiteral("cartes"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList {"niveau.bsp", "niveau_d.vmf"}));
        // A journal file left in the settings folder would make the next start believe that a run
        // had died with files aside.
        QCOMPARE(QDir(TSettings::Folder()).entryList({TAsideJournal::FilePrefix + u'*'}, QDir::Files), QStringList());
        if (box.isEmpty()) {
            QCOMPARE(seen.Boxes.size(), 0);
            QVERIFY(!seen.MainVisible);
        } else {
            QCOMPARE(seen.Boxes.size(), 1);
            QCOMPARE(seen.Boxes.first().Text, box.replace(QStringLiteral("{r}"), result));
        }
        const auto records = TestSupport::ReadStandInRecord(RecordFile());
        QCOMPARE(records.size(), 1);
        QVERIFY(TestSupport::ProcessEnded(records.first().Pid));
    }

    // The console of a run that went well serves the next run, emptied: one window however many
    // runs, showing only the output of its own run.
    void aSecondRunTakesTheConsoleAgain()
    {
        QVERIFY(TestSupport::StoreVmexPath(jar));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        QList<TConsoleWindow*> seen;
        // The first console is closed with its "Fermer" button; the second run's is left open.
        for (const char* map : {"SLOW 3 50\n", "SLOW 2 50\n", "SLOW 1 50\n"}) {
            // The number is that of the runs already done, so the maps are niveau0, niveau1 and
            // niveau2; the caption checked at the end is the third one's.
            const QString name = QStringLiteral("niveau%1").arg(seen.size());
            const QString source = W(QStringLiteral("cartes/") + name + QStringLiteral(".bsp"));
            const QString destination = W(QStringLiteral("sorties/") + name + QStringLiteral(".vmf"));
            QVERIFY(TestSupport::WriteFile(source, map));
            main->E_Source->SetText(source);
            main->E_Destination->SetText(destination);
            // The click handler is called directly; what matters here is the run, not the mouse.
            main->IB_DecompilerClick(main.get());
            QVERIFY(RunsEnd(main.get()));
            // Hidden consoles are counted too. A second one made because the first had been closed
            // would be caught here.
            const QList<TConsoleWindow*> alive = Consoles(main.get(), false);
            QCOMPARE(alive.size(), 1);
            // After the first run the console was closed with its button, so in the second round
            // this shows that the run brought it back on screen.
            QCOMPARE(Consoles(main.get()).size(), 1);
            TConsoleWindow* console = alive.first();
            seen << console;
            QCOMPARE(TestSupport::ReadFile(destination), StandInResult(map));
            QCOMPARE(ConsoleText(console).split(u'\n').last(), QStringLiteral("Terminé : ") + destination);
            if (seen.size() == 1) {
                QPushButton* close = console->findChild<QPushButton*>();
                QVERIFY(close && close->isVisible());
                QCOMPARE(close->text(), QStringLiteral("Fermer"));
                QTest::mouseClick(close, Qt::LeftButton);
                QVERIFY(!console->Visible());
            }
        }
        // The list holds one pointer per run, and all three must be the same console.
        QCOMPARE(seen.count(seen.first()), 3);
        const QString text = ConsoleText(seen.last());
        // The third map announces "sur 1". A line with "sur 2" would have stayed from the run
        // before, had the console not been emptied.
        QVERIFY2(text.contains(QStringLiteral("ligne 1 sur 1")) && !text.contains(QStringLiteral("sur 2")),
                 qPrintable(text));
        QCOMPARE(seen.last()->Caption(), QStringLiteral("Décompilation de niveau2.bsp"));
    }

    // Much output: the console keeps only its scroll-back, the newest lines, and ends on how the
    // decompiler ended; our own standard output, a file here, gets none of it.
    void muchOutputKeepsTheConsoleBounded()
    {
        // Well above what the console keeps: with 10001 lines at most, 19999 or more of these have
        // to be dropped.
        const int lines = 30000;
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, QStringLiteral("LINES %1\n").arg(lines).toUtf8()));
        // An existing destination makes the move fail, so that the console stays to be looked at.
        const QString destination = W(QStringLiteral("sorties/niveau.vmf"));
        QVERIFY(TestSupport::WriteFile(destination, "déjà là\n"));
        RunOptions options;
        options.StdoutFile = W(QStringLiteral("stdout.txt"));

        const RunSeen seen = ClickDecompile(jar, source, destination, options);

        CheckBoxes(seen, Box::MoveFailure,
                   MoveFailureText(destination, W(QStringLiteral("cartes/niveau_d.vmf")),
                                   QStringLiteral("le fichier de destination existe déjà.")));
        QVERIFY2(seen.ConsoleLines <= 10001, qPrintable(QString::number(seen.ConsoleLines)));
        const QStringList shown = seen.ConsoleText.split(u'\n');
        QCOMPARE(shown.last(), QStringLiteral("Le décompileur s'est terminé avec le code de sortie 0."));
        QCOMPARE(shown[shown.size() - 2], QStringLiteral("vmex: ligne %1 sur %1, décompilée").arg(lines));
        // The test's own messages may go to the same place.
        QVERIFY(QFileInfo::exists(options.StdoutFile));
        QCOMPARE(TestSupport::ReadFile(options.StdoutFile).count("vmex: "), 0);
    }

    void endAndFailureTexts_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("abnormal");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description"); // of an abnormal end, briefly
        QTest::addColumn<QString>("endedBy");     // of an abnormal end, after "arrêté par"
        QTest::addColumn<int>("result");          // TResultState
        QTest::addColumn<QString>("endLine");
        QTest::addColumn<QString>("failure"); // {r}: the result name
        // TResultState travels as an int, since it is not declared as a metatype as Box and
        // TFileState are. The body turns it back.
        const int absent = int(TResultState::Absent), empty = int(TResultState::Empty),
                  written = int(TResultState::Written);
        const QString exit0 = QStringLiteral("Le décompileur s'est terminé avec le code de sortie 0.");
        QTest::newRow("success") << false << false << 0 << ""
                                 << "" << written << exit0 << "";
        QTest::newRow("no result") << false << false << 0 << ""
                                   << "" << absent << exit0
                                   << "Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n{r}";
        QTest::newRow("empty result")
            << false << false << 0 << ""
            << "" << empty << exit0
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\nIl n'a pas été déplacé.\n"
               "Vous le trouverez ici :\n{r}";
        // A non-zero exit code makes even a file of normal size suspect, so it is called
        // incomplete and is not moved.
        QTest::newRow("error code, full-size result")
            << false << false << 1 << ""
            << "" << written << "Le décompileur s'est terminé avec le code de sortie 1."
            << "Le décompileur a échoué (code de sortie 1).\n"
               "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\nVous le trouverez ici :\n{r}";
        QTest::newRow("error code, empty result")
            << false << false << 255 << ""
            << "" << empty << "Le décompileur s'est terminé avec le code de sortie 255."
            << "Le décompileur a échoué (code de sortie 255).\n"
               "Le fichier résultat est vide ; il n'a pas été déplacé.\nVous le trouverez ici :\n{r}";
        // A signal the program has no name for is given by its number alone, without empty
        // brackets or a trailing comma.
        QTest::newRow("signal without a name")
            << false << true << 0 << "signal 64"
            << "le signal 64" << absent << "Le décompileur a été arrêté par le signal 64."
            << "Le décompileur a échoué (signal 64).\nIl n'a produit aucun fichier résultat.\nFichier attendu :\n{r}";
        // Being stopped by the user outweighs the rest: exit code 0 and a written file look like a
        // success, but the file may have been cut short.
        QTest::newRow("stopped, yet exit code 0 and a result")
            << true << false << 0 << ""
            << "" << written << exit0
            << "Le décompileur a été arrêté avant la fin (code de sortie 0).\n"
               "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\nVous le trouverez ici :\n{r}";
        QTest::newRow("stopped by SIGTERM")
            << true << true << 0 << "signal 15, SIGTERM"
            << "le signal 15 (SIGTERM)" << absent << "Le décompileur a été arrêté par le signal 15 (SIGTERM)."
            << "Le décompileur a été arrêté avant la fin (signal 15, SIGTERM).\n"
               "Il n'a produit aucun fichier résultat.\nFichier attendu :\n{r}";
    }
    void endAndFailureTexts()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, abnormal);
        QFETCH(int, code);
        QFETCH(QString, description);
        QFETCH(QString, endedBy);
        QFETCH(int, result);
        QFETCH(QString, failure);
        // The values fill the struct in the order of its fields: stopped, abnormal, code, then the
        // two wordings of an abnormal end.
        const TDecompilerEnd end {stopped, abnormal, code, description, endedBy};
        QTEST(EndLineText(end), "endLine");
        const QString name = QStringLiteral("/cartes/niveau_d.vmf");
        // No fate is given for the result, so the texts are those of a file left in place;
        // failureTextsOfARemovedResult covers the others.
        QCOMPARE(FailureText(EndOutcome(end, TResultState(result), name)),
                 failure.replace(QStringLiteral("{r}"), name));
    }

    // A result that is not left to be read (a stopped run, or an older result taking its name
    // back) is said to be removed; no result is no result either way.
    void failureTextsOfARemovedResult_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result"); // TResultState
        QTest::addColumn<QString>("failure");
        const int absent = int(TResultState::Absent), empty = int(TResultState::Empty),
                  written = int(TResultState::Written);
        QTest::newRow("stopped, half written") << true << 143 << written
                                               << "Le décompileur a été arrêté avant la fin (code de sortie 143).\n"
                                                  "Le fichier résultat, sans doute incomplet, a été supprimé :\n{r}";
        QTest::newRow("stopped, empty") << true << 143 << empty
                                        << "Le décompileur a été arrêté avant la fin (code de sortie 143).\n"
                                           "Le fichier résultat, vide, a été supprimé :\n{r}";
        // Nothing was written, so there is nothing to remove, and the text is the same as if the
        // result had been kept.
        QTest::newRow("stopped, nothing written") << true << 143 << absent
                                                  << "Le décompileur a été arrêté avant la fin (code de sortie 143).\n"
                                                     "Il n'a produit aucun fichier résultat.\nFichier attendu :\n{r}";
        QTest::newRow("failed, written") << false << 2 << written
                                         << "Le décompileur a échoué (code de sortie 2).\n"
                                            "Le fichier résultat, sans doute incomplet, a été supprimé :\n{r}";
        QTest::newRow("empty, exit code 0") << false << 0 << empty
                                            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\n"
                                               "Il a été supprimé :\n{r}";
        // A finished run with a written result is a success and has no failure text, even with the
        // removed fate passed in.
        QTest::newRow("success") << false << 0 << written << "";
    }
    void failureTextsOfARemovedResult()
    {
        QFETCH(bool, stopped);
        QFETCH(int, code);
        QFETCH(int, result);
        QFETCH(QString, failure);
        const TDecompilerEnd end {stopped, false, code, {}, {}};
        const QString name = QStringLiteral("/cartes/niveau_d.vmf");
        QCOMPARE(FailureText(EndOutcome(end, TResultState(result), name, TResultFate::Removed)),
                 failure.replace(QStringLiteral("{r}"), name));
    }

    // What a run judges from the result's state before the start and after the end: a file that
    // was there and did not change is no result.
    void judgeTellsAFreshResultFromAStaleOne_data()
    {
        QTest::addColumn<TFileState>("before");
        QTest::addColumn<TFileState>("after");
        QTest::addColumn<QString>("failure"); // {r}: the result name
        // A fixed moment instead of the current time, so that the states are equal or different by
        // construction and the outcome does not depend on the clock.
        const QDateTime then = QDateTime::fromSecsSinceEpoch(1700000000);
        const QString none
            = QStringLiteral("Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n{r}");
        QTest::newRow("nothing before, nothing after") << TFileState() << TFileState() << none;
        QTest::newRow("new result") << TFileState() << TFileState {true, 10, then} << "";
        QTest::newRow("stale result left as it was")
            << TFileState {true, 10, then} << TFileState {true, 10, then} << none;
        // The size is 10 both times and the time is one second later. That alone must count as a
        // new result, since a map run again often gives a file of the same length.
        QTest::newRow("stale result rewritten, same size")
            << TFileState {true, 10, then} << TFileState {true, 10, then.addSecs(1)} << "";
        // A file that was there and has gone is a missing result, although its state did change.
        QTest::newRow("stale result removed") << TFileState {true, 10, then} << TFileState() << none;
        QTest::newRow("new empty result")
            << TFileState() << TFileState {true, 0, then}
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\nIl n'a pas été déplacé.\n"
               "Vous le trouverez ici :\n{r}";
    }
    void judgeTellsAFreshResultFromAStaleOne()
    {
        QFETCH(TFileState, before);
        QFETCH(TFileState, after);
        QFETCH(QString, failure);
        const QString name = QStringLiteral("/cartes/niveau_d.vmf");
        QCOMPARE(FailureText(TDecompileJob::Judge(TDecompilerEnd(), before, after, name)),
                 failure.replace(QStringLiteral("{r}"), name));
    }

    // A second map opened without touching the destination: its result goes to its own default
    // name, and the first map's default name is not written.
    void secondMapGoesToItsOwnDefault()
    {
        QVERIFY(TestSupport::StoreVmexPath(jar));
        const QString first = W(QStringLiteral("cartes/premiere.bsp"));
        const QString second = W(QStringLiteral("cartes/seconde.bsp"));
        QVERIFY(TestSupport::WriteFile(first, "premiere\n") && TestSupport::WriteFile(second, "seconde\n"));
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        // Both maps go through the real file dialog and the destination field is not touched, as a
        // user would do it. The answer is queued before the click because the dialog is modal.
        for (const QString& map : {first, second}) {
            TestSupport::WhenModal(TestSupport::Choose(map));
            QTest::mouseClick(main->IB_Ouvrir, Qt::LeftButton, {}, QPoint(5, 5));
            // Makes sure that the dialog opened and took its answer. Otherwise the field would
            // still hold the previous map, and the test would fail later for a less obvious
            // reason.
            QVERIFY(TestSupport::AllAnswered());
        }
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(RunsEnd(main.get()));

        // Had the destination been kept from the first map, this result would have been moved to
        // premiere_d.vmf.
        QCOMPARE(TestSupport::ReadFile(W(QStringLiteral("cartes/seconde_d.vmf"))), StandInResult("seconde\n"));
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("cartes/premiere_d.vmf"))));
        CheckOneStart(second, QFileInfo(jar).absolutePath());
    }

    // A move the system refuses for a reason the program does not name itself ends on the
    // system's own words; the result stays where it was.
    void refusedMoveEndsOnTheSystemsReason()
    {
        const QString result = W(QStringLiteral("niveau_d.vmf"));
        QVERIFY(TestSupport::WriteFile(result, kMap));
        TDecompilePlan plan;
        plan.ResultName = result;
        // New files cannot be made in /proc, even by the administrator, so the refusal comes from
        // the system whoever runs the test.
        plan.Destination = QStringLiteral("/proc/niveau.vmf");

        const QString text = FailureText(TDecompileJob::Deliver(plan));

        // With an empty cause the expected text ends on "Cause : ", so this compares everything up
        // to the system's own words.
        QVERIFY2(text.startsWith(MoveFailureText(plan.Destination, result, QString())), qPrintable(text));
        const QString cause = text.section(QStringLiteral("\nCause : "), 1);
        // The words depend on the system and its language, so the test asks just for one line that
        // is not blank.
        QVERIFY2(!cause.trimmed().isEmpty() && !cause.contains(u'\n'), qPrintable(text));
        QCOMPARE(TestSupport::ReadFile(result), kMap);
        QVERIFY(!QFileInfo::exists(plan.Destination));
    }

    // A program that died with files aside: the next start puts back those whose name is free,
    // before anything else, and says in one box which came back and where the others are kept.
    void nextStartPutsBackWhatADeadRunLeftAside_data()
    {
        QTest::addColumn<bool>("nameTaken"); // the second file's name is taken meanwhile
        QTest::newRow("every name free") << false;
        QTest::newRow("a name taken") << true;
    }
    void nextStartPutsBackWhatADeadRunLeftAside()
    {
        QFETCH(bool, nameTaken);
        QVERIFY(TestSupport::StoreVmexPath(jar));
        const QString first = W(QStringLiteral("cartes/un_d.vmf")), second = W(QStringLiteral("sorties/deux_d.vmf"));
        QVERIFY(TestSupport::WriteFile(first, "un") && TestSupport::WriteFile(second, "deux"));
        // The files are put aside inside DieAfter, so that the journal and the files stay as a
        // program that dies leaves them, with no chance to tidy up.
        QVERIFY(TestSupport::DieAfter([&] {
            TAsideJournal journal(TSettings::Folder());
            TAside aside;
            QString reason;
            return journal.PutAside(first, aside, reason) && journal.PutAside(second, aside, reason);
        }));
        // The second file has left its name, so the only entry in its folder is the one put aside,
        // whose name is not known beforehand. It must be read before a new file takes the old name
        // below.
        const QString kept = QDir(W(QStringLiteral("sorties"))).entryList(QDir::Files | QDir::Hidden).value(0);
        QVERIFY(kept.startsWith(QStringLiteral("deux_d.vmf.orvalune-")));
        if (nameTaken)
            QVERIFY(TestSupport::WriteFile(second, "arrivé depuis"));

        TestSupport::TWindowLog windows;
        TestSupport::BoxSeen box;
        // Queued before the window exists, since the box appears while the program is starting and
        // would otherwise wait for an answer for ever.
        TestSupport::WhenModal([&box](QWidget* Box) {
            box = TestSupport::Describe(Box);
            TestSupport::ClickButton(Box, QStringLiteral("OK"));
        });
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        QVERIFY(TestSupport::AllAnswered());

        const QString head = QStringLiteral("Orvalune s'est arrêté pendant une décompilation, avant d'avoir remis en "
                                            "place les fichiers qu'il avait mis de côté.\n");
        // A taken name changes the tone as well as the words: the box is an error, and it names
        // the file under which the older content is kept. The newer file is not overwritten.
        if (nameTaken) {
            QCOMPARE(box.Title, QStringLiteral("Erreur"));
            QCOMPARE(box.Text, head + QStringLiteral("Ce fichier a été remis en place :\n") + first
                                   + QStringLiteral("\nUn autre fichier ayant pris son nom, ce fichier a été gardé à "
                                                    "côté, sous ce nom :\n")
                                   + W(QStringLiteral("sorties/")) + kept);
            QCOMPARE(TestSupport::ReadFile(W(QStringLiteral("sorties/")) + kept), QByteArray("deux"));
        } else {
            QCOMPARE(box.Title, QStringLiteral("Information"));
            QCOMPARE(box.Text,
                     head + QStringLiteral("Ces fichiers ont été remis en place :\n") + first + u'\n' + second);
            QCOMPARE(TestSupport::ReadFile(second), QByteArray("deux"));
        }
        QCOMPARE(TestSupport::ReadFile(first), QByteArray("un"));
        // Before the window itself, and once only.
        QCOMPARE(windows.Shown.first().section(u':', 0, 0), QStringLiteral("QMessageBox"));
        QCOMPARE(QDir(TSettings::Folder()).entryList({TAsideJournal::FilePrefix + u'*'}, QDir::Files), QStringList());
    }

    // A destination to be replaced on a disk that is full: the cause is the system's reason, not
    // the older file that comes back.
    void fullDiskIsToldInTheSystemsWords()
    {
        const QString shm = QStringLiteral("/dev/shm");
        // Between two file systems a move has to copy, and so to write. On a single one a rename
        // would succeed without writing a byte, and the full disk would go unnoticed.
        if (!QFileInfo(shm).isDir() || DeviceOf(shm) == DeviceOf(work->path()))
            QSKIP("/dev/shm is no second file system here");
        QTemporaryDir there(shm + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        TDecompilePlan plan;
        plan.ResultName = W(QStringLiteral("niveau_d.vmf"));
        plan.Destination = there.filePath(QStringLiteral("niveau_d.vmf"));
        plan.ReplaceDestination = true;
        QVERIFY(TestSupport::WriteFile(plan.Destination, "ancien"));
        QList<TAside> asides;
        TRunOutcome refusal;
        // The older destination has to give up its name first, as in a real run; this and the 64
        // KiB result below must be done before the limit that would stop them.
        QVERIFY(TDecompileJob::PutAsideOlder(plan, asides, refusal));
        QVERIFY(TestSupport::WriteFile(plan.ResultName, QByteArray(64 * 1024, 'x')));
        // Writes beyond a few bytes fail in this process, as on a full disk.
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write that goes too far return
        // EFBIG, an ordinary error for the program to report.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one keeps its value, because a process without
        // privileges could not raise it again afterwards. 65536 bytes against 1024 is bound to
        // fail.
        const struct rlimit limit = {1024, saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QString text = FailureText(TDecompileJob::Deliver(plan));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the signal are put back before the first check, so a failure does not
        // leave the rest of the tests unable to write files.
        std::signal(SIGXFSZ, signal);
        // The older destination is back under its own name.
        QCOMPARE(TDecompileJob::Settle(plan, asides, false, false),
                 (QList<TSettledAside> {TSettledAside {TOlderFile::Destination, true, {}}}));

        // The system's own wording for EFBIG is expected. A message about the destination already
        // existing would mean that the older file had been put back before the cause was noted.
        QCOMPARE(text,
                 MoveFailureText(plan.Destination, plan.ResultName, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(TestSupport::ReadFile(plan.Destination), QByteArray("ancien"));
        QCOMPARE(TestSupport::ReadFile(plan.ResultName), QByteArray(64 * 1024, 'x'));
        // The copy that failed must not leave its first bytes behind, under a hidden name or
        // otherwise.
        QCOMPARE(QDir(there.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("niveau_d.vmf")});
    }

    void elapsedTimeText_data()
    {
        // The time is cut down to whole seconds and not rounded, as the rows of 999 and 3599999 ms
        // show. Minutes are padded to two digits once there are hours: 3661000 ms is 3600 + 60 + 1
        // seconds, thus 1:01:01.
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "Temps écoulé : 0:00";
        QTest::newRow("under a second") << qint64(999) << "Temps écoulé : 0:00";
        QTest::newRow("a minute and five seconds") << qint64(65000) << "Temps écoulé : 1:05";
        QTest::newRow("last second of the hour") << qint64(3599999) << "Temps écoulé : 59:59";
        QTest::newRow("an hour and more") << qint64(3661000) << "Temps écoulé : 1:01:01";
        // The clock can be set back during a run; the text then stays at zero and shows no minus
        // sign.
        QTest::newRow("a clock gone back") << qint64(-5000) << "Temps écoulé : 0:00";
    }
    void elapsedTimeText()
    {
        QFETCH(qint64, ms);
        QTEST(TDecompileJob::ElapsedText(ms), "text");
    }

    // Jobs share nothing: two runs at once, each with its own decompiler and console, each
    // delivering its own map.
    void twoJobsRunAtOnce()
    {
        // A plain widget is enough to own the consoles; no main form takes part, which shows that
        // a job does not need one.
        QWidget owner;
        owner.show();
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        // Declared before the jobs, so destroyed after them: each job is given a reference to its
        // reporter. The unique_ptr keeps a reporter at its address when the vector grows.
        std::vector<std::unique_ptr<TMapReporter>> reporters;
        std::vector<std::unique_ptr<TDecompileJob>> jobs;
        int finished = 0;
        for (const char* name : {"un", "deux"}) {
            const QString source = W(QStringLiteral("cartes/%1.bsp").arg(QLatin1String(name)));
            // The name added at the end makes the two maps different, so results delivered to the
            // wrong place would show by their size and checksum.
            QVERIFY(TestSupport::WriteFile(source, QByteArray("SLOW 3 300\n") + name));
            reporters.push_back(std::make_unique<TMapReporter>(&owner));
            jobs.push_back(std::make_unique<TDecompileJob>(
                TDecompileFields {source, W(QStringLiteral("sorties/%1.vmf").arg(QLatin1String(name))), jar, here},
                *reporters.back()));
            connect(jobs.back().get(), &TDecompileJob::Finished, this, [&finished] { ++finished; });
        }
        for (const auto& job : jobs)
            job->Run();
        // Run has returned for both while both are at work; a job that waited for its end inside
        // Run would no longer be running here.
        QVERIFY(jobs[0]->Running() && jobs[1]->Running());
        const QList<TConsoleWindow*> consoles = owner.findChildren<TConsoleWindow*>();
        QCOMPARE(consoles.size(), 2);
        QVERIFY(consoles[0]->Visible() && consoles[1]->Visible());
        QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 60000);
        for (const char* name : {"un", "deux"})
            QCOMPARE(TestSupport::ReadFile(W(QStringLiteral("sorties/%1.vmf").arg(QLatin1String(name)))),
                     StandInResult(QByteArray("SLOW 3 300\n") + name));
        QCOMPARE(TestSupport::ReadStandInRecord(RecordFile()).size(), 2);
        QVERIFY(consoles[0]->Caption() != consoles[1]->Caption());
        for (const auto& job : jobs)
            QCOMPARE(job->Outcome().Result, TRunResult::Delivered);
    }

    void moveToAnotherFileSystem()
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
            QSKIP("no writable /dev/shm here");
        // On one file system the move would be a plain rename, and the copying this test is about
        // would not take place.
        if (DeviceOf(shm) == DeviceOf(work->path()))
            QSKIP("/dev/shm is on the same file system as the temporary folder");
        QTemporaryDir there(shm + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, kMap));
        const QString destination = there.filePath(QStringLiteral("niveau.vmf"));

        const RunSeen seen = ClickDecompile(jar, source, destination);

        CheckBoxes(seen, Box::None, {});
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("cartes/niveau_d.vmf"))));
        QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
        // The copy leaves nothing else behind on the other side.
        QCOMPARE(QDir(there.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("niveau.vmf")});
    }

    // The result removed by another program while it is copied to another file system: the
    // finished copy is kept at the destination and the box says where it is.
    void resultRemovedDuringTheCopyIsKeptAndNamed()
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (!QFileInfo(shm).isDir() || DeviceOf(shm) == DeviceOf(work->path()))
            QSKIP("/dev/shm is no second file system here");
        QTemporaryDir there(shm + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        const QString source = W(QStringLiteral("niveau.bsp"));
        QVERIFY(TestSupport::WriteFile(source, kMap));
        const QString destination = there.filePath(QStringLiteral("niveau.vmf"));
        // The hook's lambda captures nothing, so the name it needs must have static storage. It is
        // assigned on a line of its own because a static's initializer runs only the first time.
        static QString result;
        result = W(QStringLiteral("niveau_d.vmf"));
        // Plays the other program: as soon as a piece has been copied, the original is removed.
        // Returning true lets the move carry on, so it discovers the loss by itself.
        TestHooks::FileMoveStep = [](TestHooks::TMoveFileStage Stage, const QString&) {
            if (Stage == TestHooks::TMoveFileStage::ChunkCopied)
                QFile::remove(result);
            return true;
        };
        // The hook is global. The guard takes it off however the test ends, a failed check
        // included, or later moves would lose their files too.
        const auto unhook = qScopeGuard([] { TestHooks::FileMoveStep = nullptr; });

        const RunSeen seen = ClickDecompile(jar, source, destination);

        // The usual text would send the user to the result's old name, where nothing is left. This
        // one names the finished copy, now the only one.
        CheckBoxes(seen, Box::MoveFailure,
                   QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                  "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve "
                                  "ici :\n")
                       + destination);
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(TestSupport::ReadFile(destination), StandInResult(kMap));
    }
};

// The test class has Q_OBJECT and is defined in a source file, so the output of moc is included at
// the end, after the definition. Without it, the meta-object through which the test functions are
// found would be missing.
ORVALUNE_TEST_MAIN(TestDecompile)
#include "tst_decompile.moc"
