// Qt's own file dialog, the program's on Linux, driven through its widgets.
#include "tests/support/FileDialogDriver.h"
#include "tests/support/TestSupport.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace TestSupport {
namespace {
QPushButton* ConfirmingButton(QWidget* Dialog)
{
    auto* buttons = Dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!buttons)
        return nullptr;
    QPushButton* confirm = buttons->button(QDialogButtonBox::Open);
    return confirm ? confirm : buttons->button(QDialogButtonBox::Save);
}
}

bool SystemFileDialogs()
{
    return false;
}

bool CancelSystemFileDialog(QWidget*)
{
    return false;
}

void WatchSystemFileDialogs()
{
}

void ChooseFile(QWidget* Dialog, const QString& Path)
{
    auto* dialog = qobject_cast<QFileDialog*>(Dialog);
    QVERIFY2(dialog, "not a file dialog");
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(Path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

void ChooseFiles(QWidget* Dialog, const QString& Folder, const QStringList& Names)
{
    auto* dialog = qobject_cast<QFileDialog*>(Dialog);
    QVERIFY2(dialog, "not a file dialog");
    dialog->setDirectory(Folder);
    QStringList quoted;
    for (const QString& name : Names)
        quoted << u'"' + name + u'"';
    ChooseFile(Dialog, quoted.join(u' '));
}

void ConfirmDialog(QWidget* Dialog)
{
    QPushButton* confirm = ConfirmingButton(Dialog);
    QVERIFY2(confirm, "not a file dialog");
    QTest::mouseClick(confirm, Qt::LeftButton);
}

DialogSeen DescribeDialog(QWidget* Dialog)
{
    DialogSeen seen;
    auto* dialog = qobject_cast<QFileDialog*>(Dialog);
    if (!dialog)
        return seen;
    seen.Title = dialog->windowTitle();
    if (auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        seen.Filter = filter->currentText();
    seen.Directory = QDir::toNativeSeparators(dialog->directory().absolutePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.Name = name->text();
    return seen;
}

QStringList ListedFiles(QWidget* Dialog, const QStringList& WaitFor)
{
    auto* list = Dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list)
        return {};
    const auto names = [list] {
        QStringList shown;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            shown << list->model()->index(row, 0, root).data().toString();
        return shown;
    };
    return NamesOnceListed(names, WaitFor);
}

void TypeFile(QWidget* Dialog, const QString& Path)
{
    auto* name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QPushButton* confirm = ConfirmingButton(Dialog);
    QVERIFY2(name && confirm, "not a file dialog");
    // Typed keys go where a person's would: into the focused field of the active dialog. Without
    // the focus, the dialog rewrites the field with the list entry that the text selects.
    Dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Dialog));
    name->setFocus(Qt::MouseFocusReason);
    name->clear();
    QTest::keyClicks(name, Path);
    QTest::mouseClick(confirm, Qt::LeftButton);
}

}
