#include "platform/widgets/FileDialog.h"
#include "platform/core/FileNameText.h"
#include "platform/widgets/FileDialogSystem.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace {
// The column order of QFileSystemModel; the table of widths in TColumnWidths is indexed by it too.
enum { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn };

// Sizes, dates and folders in the program's language: the file model writes sizes and dates in
// the system's, which under the C locale means English month names.
class TLocalFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only displayed text is replaced: icons, alignment and the model's own roles, which the
        // dialog relies on, pass through untouched.
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        // Qt's French texts lack this one; a file's type is its MIME type's name, French already.
        if (index.column() == kTypeColumn && files->isDir(source))
            return QStringLiteral("Dossier");
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the columns for its English headers and dates: French ones were cut. Every column is
// made wide enough for its header and for the widest size and date it can show, the type column
// for the types of the folder shown, and the dialog wide enough to show all the columns, as far
// as the screen allows.
class TColumnWidths : public QObject {
public:
    explicit TColumnWidths(QFileDialog* Dialog) : QObject(Dialog), FDialog(Dialog)
    {
        FTree = Dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // Without the tree neither the event filter nor the signal is connected, so the methods
        // below use FTree unchecked.
        if (!FTree)
            return;
        QHeaderView* header = FTree->header();
        const QFontMetrics metrics(FTree->font());
        const int margin = 2 * FTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTree)
                           + metrics.averageCharWidth();
        const QLocale locale;
        // 1023 << 30 bytes is 1023 GiB, four digits before the unit moves on to TiB; the sample
        // date has two digits in day, month, hour and minute. The zeros leave the type column to
        // its header's hint until FitTypes runs; the name column is not widened here.
        const int widest[] = {0, metrics.horizontalAdvance(locale.formattedDataSize(1023LL << 30)) + margin, 0,
                              metrics.horizontalAdvance(
                                  locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat))
                                  + margin};
        for (int column = kSizeColumn; column <= kDateColumn && column < header->count(); ++column)
            Widen(column, std::max(header->sectionSizeHint(column), widest[column]));
        Dialog->installEventFilter(this);
        // Queued, so that the columns are measured from the event loop and not inside the model's
        // signal.
        if (auto* files
            = qobject_cast<QFileSystemModel*>(Dialog->proxyModel() ? Dialog->proxyModel()->sourceModel() : nullptr))
            connect(files, &QFileSystemModel::directoryLoaded, this, &TColumnWidths::FitTypes, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FDialog && Event->type() == QEvent::Show)
            FitDialog();
        // The dialog still gets the event: this filter only watches.
        return false;
    }

private:
    void Widen(int Column, int Width)
    {
        // Columns only grow: a folder with shorter types keeps the width an earlier one needed.
        if (Column < FTree->header()->count() && FTree->header()->sectionSize(Column) < Width)
            FTree->header()->resizeSection(Column, Width);
    }

    void FitTypes()
    {
        // The cast is needed because QTreeView makes sizeHintForColumn protected, while its base
        // class has it public.
        Widen(kTypeColumn, static_cast<QAbstractItemView*>(FTree)->sizeHintForColumn(kTypeColumn));
        if (FDialog->isVisible())
            FitDialog();
    }

    void FitDialog()
    {
        const int needed
            = FTree->header()->length() + FTree->verticalScrollBar()->sizeHint().width() + 2 * FTree->frameWidth();
        const int lacking = needed - FTree->width();
        if (lacking <= 0)
            return;
        const QScreen* screen = FDialog->screen();
        const int room = screen ? screen->availableGeometry().width() : FDialog->width() + lacking;
        // The dialog grows by what the tree lacks, up to the screen's width, and never shrinks.
        // With 117 pixels lacking, a dialog of 640 would become 757, but 720 on a screen with 720
        // available; where only 600 are available it stays at 640.
        FDialog->resize(std::min(FDialog->width() + lacking, std::max(FDialog->width(), room)), FDialog->height());
    }

    QFileDialog* FDialog;
    QTreeView* FTree = nullptr;
};

// Qt's dialog, but for a name chosen that is not text: Qt would say it finds no such file, though
// the file is there; it is confirmed, with the others if they exist, for the caller to refuse.
// Without Q_OBJECT on purpose: Qt shows the system's own dialog only for a class named QFileDialog.
class TChoosingDialog : public QFileDialog {
public:
    TChoosingDialog(QWidget* Parent, bool TakesNamesNotText) : QFileDialog(Parent), FTakes(TakesNamesNotText) {}

    QStringList NotText;

protected:
    void showEvent(QShowEvent* Event) override
    {
        QFileDialog::showEvent(Event);
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!FTakes || FWatching || !field)
            return;
        FWatching = true;
        // Qt's check of the field, made before this one, finds no such file and disables the
        // button that confirms.
        connect(field, &QLineEdit::textChanged, this, [this] {
            auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (!open || open->isEnabled())
                return;
            const QStringList typed = TypedNames();
            const bool takes = std::any_of(typed.begin(), typed.end(), StandsForNameNotText)
                               && std::all_of(typed.begin(), typed.end(), [](const QString& Name) {
                                      return QFileInfo(Name).isFile() || StandsForNameNotText(Name);
                                  });
            open->setEnabled(takes);
        });
    }

    void accept() override
    {
        NotText.clear();
        if (FTakes && (fileMode() == ExistingFile || fileMode() == ExistingFiles)) {
            bool othersExist = true;
            QStringList chosen = selectedFiles();
            // Qt prefers the files selected in its list to the names typed, and lists no name that
            // is not text: one typed beside others is read from the field.
            for (const QString& typed : TypedNames())
                if (!chosen.contains(typed) && StandsForNameNotText(typed))
                    chosen << typed;
            QStringList notText;
            for (const QString& file : std::as_const(chosen)) {
                if (StandsForNameNotText(file))
                    notText << file;
                else if (!QFileInfo::exists(file))
                    othersExist = false;
            }
            if (!notText.isEmpty() && othersExist) {
                NotText = notText;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    // The names in the field as Qt reads them: the whole text, or each one between quotes.
    QStringList TypedNames() const
    {
        const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field || field->text().isEmpty())
            return {};
        const QString text = field->text();
        QStringList names;
        if (!text.contains(u'"'))
            names << text;
        const QStringList tokens = text.split(u'"');
        for (qsizetype i = 1; i < tokens.size(); i += 2)
            names << tokens[i];
        for (QString& name : names)
            name = directory().absoluteFilePath(name);
        return names;
    }

    bool FTakes;
    bool FWatching = false;
};
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponentObject(AOwner)
{
}

QStringList TOpenDialog::NameFilters(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs: "Maps|*.bsp;*.map|All|*" gives "Maps (*.bsp *.map)" and "All (*)".
    // A last description without a pattern is dropped, and an empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; the description is shown alone.
        filters << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

bool TOpenDialog::Execute()
{
    return Run(false);
}

bool TSaveDialog::Execute()
{
    return Run(true);
}

bool TOpenDialog::Run(bool Save)
{
    const bool own = !FileDialogSystem::UsesSystemDialogs();
    TChoosingDialog dialog(QApplication::activeWindow(), FTakesNamesNotText);
    if (own)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(FTitle);
    dialog.setNameFilters(NameFilters(FFilter));
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!Save && FOptions.testFlag(ofAllowMultiSelect))
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(!Save && FOptions.testFlag(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
    if (!FOptions.testFlag(ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(FOptions.testFlag(ofEnableSizing));
    if (own) {
        dialog.setProxyModel(new TLocalFileColumns(&dialog));
        new TColumnWidths(&dialog);
    }
    const QFileInfo info(FFileName);
    if (!FFileName.isEmpty() && info.dir().exists())
        dialog.setDirectory(info.absolutePath());
    else if (const QString first = FileDialogSystem::FirstFolder(); !first.isEmpty())
        dialog.setDirectory(first);
    if (!FFileName.isEmpty())
        dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() && dialog.NotText.isEmpty())
        return false;
    FFiles.clear();
    FNotText.clear();
    for (const QString& file : chosen)
        if (!dialog.NotText.contains(file))
            FFiles << QDir::toNativeSeparators(file);
    for (const QString& file : std::as_const(dialog.NotText))
        FNotText << QDir::toNativeSeparators(file);
    FFileName = FFiles.isEmpty() ? FNotText.first() : FFiles.first();
    return true;
}

bool SelectDirectory(const QString& Caption, QString& Folder)
{
    const bool own = !FileDialogSystem::UsesSystemDialogs();
    QFileDialog dialog(QApplication::activeWindow());
    if (own)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (own) {
        dialog.setProxyModel(new TLocalFileColumns(&dialog));
        new TColumnWidths(&dialog);
    }
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
        dialog.setDirectory(Folder);
    else if (const QString first = FileDialogSystem::FirstFolder(); !first.isEmpty())
        dialog.setDirectory(first);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    Folder = QDir::toNativeSeparators(chosen.first());
    return true;
}
