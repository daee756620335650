// The remembered decompiler location: what start-up asks and stores, what the Modifier button
// changes, and how a damaged store is reported, against a settings folder of the test's own.
#include "forms/MainForm.h"
#include "platform/system/Registry.h"
#include "tests/support/ShownVmexPath.h"
#include "tests/support/StoreFile.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

namespace {

// Shared by the checks here and the store helpers of TestSupport, so both look at the place the
// program itself reads and writes; KeyFolder and ValuesFile are derived from it too.
const QString kKey = QStringLiteral("Software\\Orvalune");
const QString kValueName = QStringLiteral("vmex_path");
// What StoredValue returns when there is nothing to read. It differs from an empty string, because
// a value stored empty counts as set and a missing one makes start-up ask.
const QString kAbsent = QStringLiteral("<absent>");
// Compared letter for letter with the text of the box. Its single line break is why CheckQuestion
// expects exactly two lines on the screen.
const QString kQuestion = QStringLiteral("Vous devez définir le décompileur vmex à utiliser pour pouvoir décompiler "
                                         "une carte.\nSouhaitez vous le définir mainteant ?");
// The window log writes each window as "<class>: <title>"; this and the next two constants are in
// that form, to be compared with FWindows->Shown.
const QString kQuestionWindow = QStringLiteral("QMessageBox: Information");
const QString kDialogWindow = QStringLiteral("QFileDialog: Sélectionnez le décompileur...");
const QString kErrorWindow = QStringLiteral("QMessageBox: Orvalune");

// How a test ends the question. PressEnter reaches the default button, Oui, and so leads on to the
// file dialog as ClickYes does; the other three end start-up without a dialog.
enum class Reply { ClickYes, ClickNo, PressEnter, PressEscape, CloseWindow };

// The question as it stood on the screen.
struct QuestionSeen {
    // Filled for whatever window came up, before any check that it is a message box; the fields
    // below keep their defaults when it is not one, and CheckQuestion then fails.
    TestSupport::BoxSeen Box;
    // Each button as "<text>: <role>"; their order on the screen is the desktop's.
    QStringList ButtonRoles;
    // Stays empty when the box has no default button.
    QString DefaultButton;
    bool Centred = false;
    bool MainWindowVisible = false;
    int LinesShown = 0;
};

// How many lines the box's label lays its text out on, at the width it was given.
int LinesShown(QMessageBox* Box)
{
    // The object name Qt gives the text label inside a QMessageBox. If it is not found the count
    // is 0, which fails the check for two lines.
    auto* label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return 0;
    // The text is laid out again with the label's own font and width. The height of 100000 is only
    // room enough never to limit the result, and line breaks in the text count whether or not the
    // label wraps.
    const QFontMetrics metrics(label->font());
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect laid = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), flags, label->text());
    // The height is divided by the line spacing and rounded, so that a small difference from the
    // font's leading does not matter: with a spacing of 17, a height of 34 gives 2, and a text
    // wrapped once more, 51 high, gives 3.
    return qRound(qreal(laid.height()) / metrics.lineSpacing());
}

// Makes a handler for TestSupport::WhenModal that records the box, then replies to it. The record
// comes first because the reply closes the box. Seen is kept as a bare pointer, so it must outlive
// the start-up or click that opens the box.
std::function<void(QWidget*)> Answer(Reply How, QuestionSeen* Seen)
{
    return [How, Seen](QWidget* Modal) {
        Seen->Box = TestSupport::Describe(Modal);
        if (auto* box = qobject_cast<QMessageBox*>(Modal)) {
            for (QAbstractButton* button : box->buttons())
                Seen->ButtonRoles << QStringLiteral("%1: %2").arg(button->text()).arg(int(box->buttonRole(button)));
            if (box->defaultButton())
                Seen->DefaultButton = box->defaultButton()->text();
            // Measured from the window's frame, title bar included, to the middle of the primary
            // screen. The sum of both distances may be 2 pixels, which leaves room for halves lost
            // in whole-number centres.
            const QPoint offset = box->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
            Seen->Centred = offset.manhattanLength() <= 2;
            Seen->LinesShown = LinesShown(box);
        }
        // The pointer is tested first because the question can come up while the main window is
        // still being created.
        Seen->MainWindowVisible = MainForm && MainForm->isVisible();
        switch (How) {
        case Reply::ClickYes: TestSupport::ClickButton(Modal, QStringLiteral("&Oui")); break;
        case Reply::ClickNo: TestSupport::ClickButton(Modal, QStringLiteral("&Non")); break;
        case Reply::PressEnter: TestSupport::PressKey(Modal, Qt::Key_Return); break;
        case Reply::PressEscape: TestSupport::PressKey(Modal, Qt::Key_Escape); break;
        case Reply::CloseWindow: Modal->close(); break;
        }
    };
}

// Makes a handler for an error box: records it for CheckError, then clicks OK. As with Answer,
// Seen must outlive the box.
std::function<void(QWidget*)> Acknowledge(TestSupport::BoxSeen* Seen)
{
    return [Seen](QWidget* Modal) {
        *Seen = TestSupport::Describe(Modal);
        TestSupport::ClickButton(Modal, QStringLiteral("OK"));
    };
}

// Reads the store afresh, not through the form. A key that does not open and a key without the
// value both give kAbsent, so a test that must tell them apart also asks StoredKeyExists.
QString StoredValue()
{
    TRegistry registry;
    if (!registry.OpenKey(kKey, false) || !registry.ValueExists(kValueName))
        return kAbsent;
    return registry.ReadString(kValueName);
}

// Opens the key for writing and hands it to Write. A QVERIFY that fails here marks the test as
// failed but returns from this function only: Write is skipped and the calling test goes on.
void Store(const std::function<void(TRegistry&)>& Write)
{
    TRegistry registry;
    QVERIFY(registry.OpenKey(kKey, true));
    Write(registry);
}

}

// Each test prepares the store, queues one handler per expected modal window, in the order they
// will open, and only then starts the form or clicks Modifier. The handlers must come first, since
// a modal window holds up the call that opens it. Afterwards AllAnswered tells whether each
// handler was used, and the window log whether anything else opened.
class TestSetting : public QObject {
    Q_OBJECT
    QString FConfigHome;
    // Made anew by init and destroyed by cleanup, so that no test sees the windows of another.
    std::unique_ptr<TestSupport::TWindowLog> FWindows;

    // Where the store is a file (StoreIsAFile).
    static QString KeyFolder() { return TestSupport::StoreFolder(kKey); }
    // The tests that damage the store put something else at this path, and the expected error
    // texts name it.
    static QString ValuesFile() { return TestSupport::StoreValuesFile(kKey); }
    // Where the decompiler is chosen from, and a file there, as the system writes paths.
    QString Tools() const { return QDir::toNativeSeparators(FConfigHome + QStringLiteral("/outils")); }
    // Builds the path only; a test that needs the file to exist must call MakeFile on it.
    QString Tool(const QString& Name) const { return QDir::toNativeSeparators(FConfigHome + "/outils/" + Name); }

    // The main window as the program makes it: laid out, then its creation handler, not shown.
    static std::unique_ptr<TMainForm> Start()
    {
        // The question or the error box opens inside DoCreate, so the handlers have to be queued
        // before Start is called. The caller owns the form; a test may hold two at once, the
        // second standing for the next start of the program.
        auto form = std::make_unique<TMainForm>(Application);
        form->DoCreate();
        return form;
    }

    static void ClickModifier(TMainForm* Form)
    {
        // A point just inside the button's top left corner. The dialog opens from this click, so
        // its handler must already be queued.
        QTest::mouseClick(Form->IB_Modifier, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // A failing QCOMPARE returns from this helper only: the remaining comparisons are skipped, but
    // the calling test goes on with its own checks.
    static void CheckQuestion(const QuestionSeen& Seen)
    {
        QCOMPARE(Seen.Box.Title, QStringLiteral("Information"));
        QCOMPARE(Seen.Box.Text, kQuestion);
        QCOMPARE(Seen.Box.Icon, int(QMessageBox::Information));
        // Roles are written as Qt's numbers, so the expected entries are "&Oui: 5" and "&Non: 6".
        QCOMPARE(Seen.ButtonRoles, QStringList({QStringLiteral("&Oui: %1").arg(int(QMessageBox::YesRole)),
                                                QStringLiteral("&Non: %1").arg(int(QMessageBox::NoRole))}));
        QCOMPARE(Seen.DefaultButton, QStringLiteral("&Oui"));
        QVERIFY(Seen.Centred);
        // One line for each side of the line break: the box must be wide enough that neither
        // sentence wraps.
        QCOMPARE(Seen.LinesShown, 2);
        QVERIFY(!Seen.MainWindowVisible);
    }

    // Checks a box recorded by Acknowledge: the program's name as title, the exact text, the
    // critical icon and OK as its sole button.
    static void CheckError(const TestSupport::BoxSeen& Seen, const QString& Text)
    {
        QCOMPARE(Seen.Title, QStringLiteral("Orvalune"));
        QCOMPARE(Seen.Text, Text);
        QCOMPARE(Seen.Icon, int(QMessageBox::Critical));
        QCOMPARE(Seen.Buttons, QStringList(QStringLiteral("OK")));
    }

private slots:
    void init()
    {
        // Qt Test calls init before each row of a data-driven test, so each row starts from an
        // empty store of its own.
        FConfigHome = TestSupport::FreshConfigFolder();
        FWindows = std::make_unique<TestSupport::TWindowLog>();
    }

    void cleanup()
    {
        // Copied out before the log is destroyed. The comparison stands last because it returns on
        // failure, and the log and any handlers still queued must be gone before the next test
        // either way.
        const QStringList leftOpen = FWindows->LeftOpen;
        FWindows.reset();
        TestSupport::ClearAnswers();
        QCOMPARE(leftOpen, QStringList());
    }

    // Every reply but Yes-and-a-file leaves the setting absent, and the next start asks again.
    void firstStartWithoutAChoice_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("dialogOpens");
        QTest::newRow("Non clicked") << Reply::ClickNo << false;
        QTest::newRow("Escape") << Reply::PressEscape << false;
        QTest::newRow("box closed by its window") << Reply::CloseWindow << false;
        QTest::newRow("Enter, dialog cancelled") << Reply::PressEnter << true;
        QTest::newRow("Oui clicked, dialog cancelled") << Reply::ClickYes << true;
    }
    void firstStartWithoutAChoice()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, dialogOpens);
        // The starting point has no key at all; the check after the start shows that start-up
        // creates the key even when no value is stored.
        QVERIFY(!TestSupport::StoredKeyExists(kKey));

        QuestionSeen question;
        // Handlers are used in the order they are queued: the question first, then the dialog if
        // this reply leads to one.
        TestSupport::WhenModal(Answer(reply, &question));
        if (dialogOpens)
            TestSupport::WhenModal(TestSupport::Cancel());
        auto form = Start();
        QVERIFY(TestSupport::AllAnswered());
        CheckQuestion(question);
        QStringList expected {kQuestionWindow};
        if (dialogOpens)
            expected << kDialogWindow;
        QCOMPARE(FWindows->Shown, expected);

        QVERIFY(TestSupport::StoredKeyExists(kKey));
        QCOMPARE(StoredValue(), kAbsent);
        QCOMPARE(TestSupport::ShownVmexPath(*form), QString());

        // Empties the log so that the second start is judged alone; the first form is still alive.
        FWindows->Shown.clear();
        QuestionSeen again;
        TestSupport::WhenModal(Answer(Reply::ClickNo, &again));
        auto next = Start();
        QVERIFY(TestSupport::AllAnswered());
        CheckQuestion(again);
        QCOMPARE(FWindows->Shown, QStringList {kQuestionWindow});
    }

    void firstStartWithAChoice()
    {
        const QString vmex = Tool(QStringLiteral("vmex.jar"));
        QVERIFY(TestSupport::MakeFile(vmex));

        QuestionSeen question;
        // Starts as true so that the check below fails if the dialog's handler never ran.
        bool windowVisibleInDialog = true;
        TestSupport::WhenModal(Answer(Reply::ClickYes, &question));
        TestSupport::WhenModal([&](QWidget* Dialog) {
            windowVisibleInDialog = MainForm && MainForm->isVisible();
            // On the offscreen platform a dialog opened with no window shown yet ignores a click
            // that closes it; the program on X (checked by the X11 test) does not.
            TestSupport::ChooseFile(Dialog, vmex);
        });
        // As the program starts: the application creates the window, then shows it.
        Application->CreateForm(MainForm);
        std::unique_ptr<TMainForm> form(MainForm);
        QVERIFY(TestSupport::AllAnswered());
        CheckQuestion(question);
        QVERIFY(!windowVisibleInDialog);
        QCOMPARE(StoredValue(), vmex);
        QCOMPARE(TestSupport::ShownVmexPath(*form), vmex);
        form->Show();
        // The main window enters the log at Show, which makes the order checkable: question,
        // dialog, then the window.
        QCOMPARE(FWindows->Shown, QStringList({kQuestionWindow, kDialogWindow, QStringLiteral("TMainForm: Orvalune")}));

        FWindows->Shown.clear();
        // No handler is queued: with a path stored, the second start must open nothing.
        auto next = Start();
        QCOMPARE(FWindows->Shown, QStringList());
        QCOMPARE(TestSupport::ShownVmexPath(*next), vmex);
    }

    // Whatever text is stored counts as set and is used as it is, checked by nobody.
    void storedTextIsUsedUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expandable");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("file that no longer exists") << QStringLiteral("/nulle/part/vmex.jar") << false;
        QTest::newRow("leading at sign") << QStringLiteral("@outils/vmex.jar") << false;
        QTest::newRow("expandable, not expanded") << QStringLiteral("$HOME/vmex.jar") << true;
    }
    void storedTextIsUsedUnchanged()
    {
        QFETCH(QString, text);
        QFETCH(bool, expandable);
        // The expandable type is stored through the test helper; the other rows go through
        // TRegistry like the program's own text values.
        if (expandable)
            QVERIFY(TestSupport::AddStoredValue(kKey, kValueName, QStringLiteral("REG_EXPAND_SZ"), text));
        else
            Store([&](TRegistry& registry) { registry.WriteString(kValueName, text); });
        // No handler is queued, so neither a question nor an error may come up for any of these
        // texts.
        auto form = Start();
        QCOMPARE(FWindows->Shown, QStringList());
        QCOMPARE(TestSupport::ShownVmexPath(*form), text);
        QCOMPARE(StoredValue(), text);
    }

    void valueOfAnotherType_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("integer") << false;
        QTest::newRow("binary") << true;
    }
    // A value of the wrong type still exists, so start-up reports it instead of asking. The path
    // stays empty, and the window can be shown all the same.
    void valueOfAnotherType()
    {
        QFETCH(bool, binary);
        QVERIFY(binary ? TestSupport::AddStoredValue(kKey, kValueName, QStringLiteral("REG_BINARY"),
                                                     QStringLiteral("2f,61,2f,76,6d,65,78,2e,6a,61,72"))
                       : TestSupport::AddStoredValue(kKey, kValueName, QStringLiteral("REG_DWORD"),
                                                     QStringLiteral("0x00000005")));
        TestSupport::BoxSeen error;
        TestSupport::WhenModal(Acknowledge(&error));
        auto form = Start();
        QVERIFY(TestSupport::AllAnswered());
        // The store that is a file names it; the registry's key is named by the read-me.
        CheckError(error,
                   QStringLiteral("Type de données incorrect pour 'vmex_path'")
                       + (TestSupport::StoreIsAFile() ? QStringLiteral("\nFichier : ") + ValuesFile() : QString()));
        QCOMPARE(FWindows->Shown, QStringList {kErrorWindow});
        QCOMPARE(TestSupport::ShownVmexPath(*form), QString());
        form->Show();
        QVERIFY(form->isVisible());
    }

    // A store whose values cannot be read cannot say that the value exists, so start-up asks; the
    // choice then cannot be written either, and the failure is reported.
    // A store that is there but cannot be read is reported, and nothing is asked.
    // A FIFO in its place would hang start-up without a window; a link to a device would fill memory.
    void unreadableStore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void unreadableStore()
    {
        if (!TestSupport::StoreIsAFile())
            QSKIP("The store is the system's registry, not a file of the test's own to damage");
        QFETCH(QString, kind);
        // For the folder row, mkpath makes a folder at the very path of the values file. For the
        // other rows it makes only the parent, in which the FIFO or the link is then placed.
        QVERIFY(QDir().mkpath(kind == u"folder" ? ValuesFile() : KeyFolder()));
        if (kind == u"fifo")
            QVERIFY(TestSupport::MakeFifo(ValuesFile()));
        else if (kind == u"zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ValuesFile()));
        TestSupport::BoxSeen error;
        TestSupport::WhenModal(Acknowledge(&error));
        auto form = Start();
        QVERIFY(TestSupport::AllAnswered());
        CheckError(error,
                   QStringLiteral("Echec à l'obtention des données pour 'vmex_path'\nFichier : ") + ValuesFile());
        // One error and no question: the failure to read is not taken for a missing value.
        QCOMPARE(FWindows->Shown, QStringList({kErrorWindow}));
        QCOMPARE(TestSupport::ShownVmexPath(*form), QString());
        // Start-up must leave what it could not read where it is, neither removing it nor putting
        // a new file there.
        QVERIFY(QFileInfo(ValuesFile()).exists());
    }

    void refusedWriteKeepsThePath()
    {
        if (!TestSupport::StoreIsAFile())
            QSKIP("The store is the system's registry, not a file of the test's own to damage");
        const QString before = QStringLiteral("/avant/vmex.jar");
        QVERIFY(TestSupport::StoreVmexPath(before));
        // The start comes before the damage, so that the path is read normally and only the later
        // write fails.
        auto form = Start();
        QCOMPARE(TestSupport::ShownVmexPath(*form), before);
        form->Show();

        // A folder takes the place of the values file, so the file can no longer be written; the
        // error text must name this path.
        QVERIFY(QFile::remove(ValuesFile()));
        QVERIFY(QDir().mkdir(ValuesFile()));
        FWindows->Shown.clear();
        TestSupport::BoxSeen error;
        TestSupport::WhenModal(TestSupport::Choose(Tool(QStringLiteral("vmex.jar"))));
        // Queued second because the write is tried only after the dialog has given a file.
        TestSupport::WhenModal(Acknowledge(&error));
        ClickModifier(form.get());
        QVERIFY(TestSupport::AllAnswered());
        CheckError(error,
                   QStringLiteral("Echec à la définition des données pour 'vmex_path'\nFichier : ") + ValuesFile());
        QCOMPARE(FWindows->Shown, QStringList({kDialogWindow, kErrorWindow}));
        // The form goes back to, or stays on, the path that was in use, not the one whose storing
        // failed.
        QCOMPARE(TestSupport::ShownVmexPath(*form), before);
    }

    // Without a key nothing is said; a choice then holds for this run only.
    void keyThatCannotBeCreated()
    {
        if (!TestSupport::StoreIsAFile())
            QSKIP("The store is the system's registry, not a file of the test's own to damage");
        // A plain file where the key's folder should be keeps that folder from being created.
        QVERIFY(TestSupport::MakeFile(KeyFolder()));
        // With no handler queued, this start must open neither the question nor an error.
        auto form = Start();
        QCOMPARE(FWindows->Shown, QStringList());
        QCOMPARE(TestSupport::ShownVmexPath(*form), QString());

        form->Show();
        FWindows->Shown.clear();
        const QString vmex = Tool(QStringLiteral("vmex.jar"));
        TestSupport::WhenModal(TestSupport::Choose(vmex));
        ClickModifier(form.get());
        QVERIFY(TestSupport::AllAnswered());
        // The dialog alone: unlike a refused write to an existing key, a missing key brings no
        // error box, and the choice is shown.
        QCOMPARE(FWindows->Shown, QStringList {kDialogWindow});
        QCOMPARE(TestSupport::ShownVmexPath(*form), vmex);
        QVERIFY(QFileInfo(KeyFolder()).isFile());

        // A new form stands for the next run: the choice lived in the first form only, so nothing
        // is left of it.
        auto next = Start();
        QCOMPARE(TestSupport::ShownVmexPath(*next), QString());
    }

    void modifierRemembersItsLastChoice()
    {
        const QString vmex = Tool(QStringLiteral("vmex.jar"));
        // The three files beside vmex.jar are there to be left out by the dialog's filter;
        // vmex.jar.bak shows that a name merely starting with vmex.jar does not pass.
        for (const QString& file : {vmex, Tool(QStringLiteral("autre.jar")), Tool(QStringLiteral("notes.txt")),
                                    Tool(QStringLiteral("vmex.jar.bak"))})
            QVERIFY(TestSupport::MakeFile(file));
        QVERIFY(QDir().mkpath(Tool(QStringLiteral("anciens"))));
        const QString stored = QStringLiteral("/avant/vmex.jar");
        QVERIFY(TestSupport::StoreVmexPath(stored));
        auto form = Start();
        form->Show();

        // The dialog is not given the stored path: it starts with nothing.
        TestSupport::DialogSeen first;
        TestSupport::WhenModal(TestSupport::Choose(vmex, &first));
        ClickModifier(form.get());
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(first.Title, QStringLiteral("Sélectionnez le décompileur..."));
        QCOMPARE(first.Filter, QStringLiteral("Décompileur vmex"));
        // Empty although a path is stored: only a choice made in this form fills in the next
        // dialog.
        QCOMPARE(first.Name, QString());
        QCOMPARE(StoredValue(), vmex);
        QCOMPARE(TestSupport::ShownVmexPath(*form), vmex);

        // A path naming no file, in a folder that does not exist, is taken as typed.
        // The system's own dialog (Windows) takes a file that does not exist, but only in a folder
        // that does.
        const QString typed = Tool(TestSupport::SystemFileDialogs() ? QStringLiteral("manquant.jar")
                                                                    : QStringLiteral("manquant/vmex.jar"));
        TestSupport::DialogSeen second;
        QStringList listed;
        TestSupport::WhenModal([&](QWidget* Dialog) {
            second = TestSupport::DescribeDialog(Dialog);
            listed = TestSupport::ListedFiles(Dialog, {QStringLiteral("anciens"), QStringLiteral("vmex.jar")});
            TestSupport::TypeFile(Dialog, typed);
        });
        ClickModifier(form.get());
        QVERIFY(TestSupport::AllAnswered());
        // The second dialog opens where the first choice was made, with its file name filled in.
        QCOMPARE(second.Directory, Tools());
        QCOMPARE(second.Name, QStringLiteral("vmex.jar"));
        // Folders, and of the files only vmex.jar.
        listed.sort();
        QCOMPARE(listed, QStringList({QStringLiteral("anciens"), QStringLiteral("vmex.jar")}));
        QCOMPARE(StoredValue(), typed);
        QCOMPARE(TestSupport::ShownVmexPath(*form), typed);

        TestSupport::DialogSeen third;
        TestSupport::WhenModal(TestSupport::Cancel(&third));
        ClickModifier(form.get());
        QVERIFY(TestSupport::AllAnswered());
        // The name typed last is offered again, though no such file exists: vmex.jar from
        // manquant/vmex.jar, or manquant.jar with the system's dialog. Cancelling then changes
        // neither the store nor the path shown.
        QCOMPARE(third.Name, QFileInfo(typed).fileName());
        QCOMPARE(StoredValue(), typed);
        QCOMPARE(TestSupport::ShownVmexPath(*form), typed);
        // The log was never emptied in this test, so it holds the main window and one dialog per
        // click; an error box at any step would show up here.
        QCOMPARE(FWindows->Shown,
                 QStringList({QStringLiteral("TMainForm: Orvalune"), kDialogWindow, kDialogWindow, kDialogWindow}));
    }
};

ORVALUNE_TEST_MAIN(TestSetting)
#include "tst_setting.moc"
