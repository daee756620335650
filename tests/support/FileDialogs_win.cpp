// Windows' own file dialog, the program's on Windows, driven through the system's controls: Qt
// shows it for a file dialog widget that it keeps off the screen, and runs it modally itself.
#include "tests/support/FileDialogDriver.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <algorithm>
#include <windows.h>
// The controls' messages and the dialogs' control numbers, after the types they use.
#include <commctrl.h>
#include <dlgs.h>

namespace TestSupport {
namespace {

// The folder the system's dialog last reported showing, kept on its widget.
const char kShownFolder[] = "orvaluneShownFolder";

class TFolderWatch : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* dialog = qobject_cast<QFileDialog*>(Watched);
        if (Event->type() == QEvent::Show && dialog && !dialog->property(kShownFolder).isValid()) {
            dialog->setProperty(kShownFolder, QString());
            connect(dialog, &QFileDialog::directoryEntered, dialog,
                    [dialog](const QString& Folder) { dialog->setProperty(kShownFolder, Folder); });
        }
        return false;
    }
};

QString ClassOf(HWND Window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(Window, name, 64);
    return QString::fromWCharArray(name);
}

QString TextOf(HWND Window)
{
    if (!Window)
        return QString();
    std::wstring text(size_t(::GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(Window, text.data(), int(text.size()))));
    return QString::fromStdWString(text);
}

HWND Descendant(HWND Parent, const wchar_t* ClassName)
{
    struct Search {
        QString Class;
        HWND Found = nullptr;
    } search {QString::fromWCharArray(ClassName)};
    ::EnumChildWindows(
        Parent,
        [](HWND Window, LPARAM Data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(Data);
            if (ClassOf(Window) != s->Class)
                return TRUE;
            s->Found = Window;
            return FALSE;
        },
        LPARAM(&search));
    return search.Found;
}

// The file name field: an edit of its own (Wine), or the edit of a combo box (Windows).
HWND NameField(HWND Dialog)
{
    if (HWND edit = ::GetDlgItem(Dialog, edt1))
        return edit;
    HWND combo = ::GetDlgItem(Dialog, cmb13);
    return combo ? Descendant(combo, L"Edit") : nullptr;
}

// This thread's windows of the system's dialog class: the file dialog, and any box it opened.
QList<HWND> DialogWindows()
{
    QList<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND Window, LPARAM Found) -> BOOL {
            if (::IsWindowVisible(Window) && ClassOf(Window) == u"#32770")
                reinterpret_cast<QList<HWND>*>(Found)->append(Window);
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

HWND OpenFileDialogWindow()
{
    const QList<HWND> windows = DialogWindows();
    const auto it = std::find_if(windows.begin(), windows.end(), [](HWND Window) { return NameField(Window); });
    return it == windows.end() ? nullptr : *it;
}

// The system's window of a file dialog that Qt shows that way, once the system has made it.
HWND SystemWindowOf(QWidget* Dialog)
{
    if (!qobject_cast<QFileDialog*>(Dialog) || !Dialog->testAttribute(Qt::WA_DontShowOnScreen))
        return nullptr;
    HWND window = nullptr;
    (void)QTest::qWaitFor([&] { return (window = OpenFileDialogWindow()) != nullptr; }, 20000);
    return window;
}

// The click reaches the button from the dialog's own loop: a box that the click opens then waits
// there, not inside this call.
void Click(HWND Dialog, int Button)
{
    ::PostMessageW(::GetDlgItem(Dialog, Button), BM_CLICK, 0, 0);
}

void SetText(HWND Field, const QString& Text)
{
    ::SendMessageW(Field, WM_SETTEXT, 0, LPARAM(reinterpret_cast<const wchar_t*>(Text.utf16())));
}

QString Shown(QWidget* Dialog)
{
    return QDir::toNativeSeparators(Dialog->property(kShownFolder).toString());
}

}

bool SystemFileDialogs()
{
    return true;
}

void WatchSystemFileDialogs()
{
    static TFolderWatch* watch = nullptr;
    if (!watch) {
        watch = new TFolderWatch;
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
    }
}

bool CancelSystemFileDialog(QWidget* Dialog)
{
    HWND window = SystemWindowOf(Dialog);
    if (!window)
        return false;
    // A box the dialog opened over itself goes first.
    for (HWND box : DialogWindows())
        if (box != window && ::GetWindow(box, GW_OWNER) == window)
            ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return true;
}

void ChooseFile(QWidget* Dialog, const QString& Path)
{
    HWND window = SystemWindowOf(Dialog);
    QVERIFY2(window, "not a file dialog of the system");
    HWND name = NameField(window);
    QVERIFY(name);
    SetText(name, QDir::toNativeSeparators(Path));
    Click(window, IDOK);
}

// As a person does: the folder typed and confirmed, which the dialog then shows, then the files.
void ChooseFiles(QWidget* Dialog, const QString& Folder, const QStringList& Names)
{
    HWND window = SystemWindowOf(Dialog);
    QVERIFY2(window, "not a file dialog of the system");
    const QString native = QDir::toNativeSeparators(QDir(Folder).absolutePath());
    ChooseFile(Dialog, native);
    QVERIFY2(QTest::qWaitFor([&] { return Shown(Dialog) == native; }, 20000), qPrintable(Shown(Dialog)));
    (void)ListedFiles(Dialog, Names);
    QStringList quoted;
    for (const QString& name : Names)
        quoted << u'"' + name + u'"';
    ChooseFile(Dialog, quoted.join(u' '));
}

void ConfirmDialog(QWidget* Dialog)
{
    HWND window = SystemWindowOf(Dialog);
    QVERIFY2(window, "not a file dialog of the system");
    Click(window, IDOK);
}

DialogSeen DescribeDialog(QWidget* Dialog)
{
    DialogSeen seen;
    HWND window = SystemWindowOf(Dialog);
    if (!window)
        return seen;
    seen.System = true;
    seen.Title = TextOf(window);
    seen.Filter = TextOf(::GetDlgItem(window, cmb1));
    seen.Directory = Shown(Dialog);
    seen.Name = TextOf(NameField(window));
    return seen;
}

QStringList ListedFiles(QWidget* Dialog, const QStringList& WaitFor)
{
    HWND window = SystemWindowOf(Dialog);
    HWND list = window ? Descendant(window, WC_LISTVIEWW) : nullptr;
    if (!list)
        return {};
    const auto names = [list] {
        QStringList shown;
        const int count = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[MAX_PATH] = {};
            LVITEMW item = {};
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            ::SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&item));
            shown << QString::fromWCharArray(text);
        }
        return shown;
    };
    return NamesOnceListed(names, WaitFor);
}

void TypeFile(QWidget* Dialog, const QString& Path)
{
    HWND window = SystemWindowOf(Dialog);
    QVERIFY2(window, "not a file dialog of the system");
    HWND name = NameField(window);
    QVERIFY(name);
    // Key by key into the focused field, as the keyboard gives characters to an edit.
    ::SetFocus(name);
    SetText(name, QString());
    for (const QChar c : QDir::toNativeSeparators(Path))
        ::SendMessageW(name, WM_CHAR, WPARAM(c.unicode()), 1);
    Click(window, IDOK);
}

}
