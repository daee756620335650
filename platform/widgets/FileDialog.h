#pragma once
// Open and save file dialogs with the window library's interface: a filter of
// "description|pattern" pairs, a title, options, and the file name in and out.
#include "platform/core/Component.h"

class QFileDialog;

class TOpenDialog : public TComponentObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(TOpenOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_CLASSINFO("default:FileName", "")
    Q_CLASSINFO("default:Filter", "")
    Q_CLASSINFO("default:Options", "[ofHideReadOnly, ofEnableSizing]")
    Q_CLASSINFO("default:Title", "")
public:
    enum TOpenOption {
        ofReadOnly = 0x1,
        ofOverwritePrompt = 0x2,
        ofHideReadOnly = 0x4,
        ofNoChangeDir = 0x8,
        ofPathMustExist = 0x10,
        ofFileMustExist = 0x20,
        ofCreatePrompt = 0x40,
        ofEnableSizing = 0x80,
        ofAllowMultiSelect = 0x200,
    };
    Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
    Q_FLAG(TOpenOptions)

    explicit TOpenDialog(TComponent* AOwner);

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    // Shows the dialog modally; true when a file was confirmed, whose full path is then FileName.
    // With ofAllowMultiSelect, Files holds every file chosen, FileName the first.
    virtual bool Execute();
    QStringList Files() const { return FFiles; }
    // With ofFileMustExist, a name chosen that stands for a file whose name is not text in the
    // system's encoding (FileNameText.h) is refused by the dialog as a file it does not find,
    // unless the caller takes such names: they are then confirmed, and given here as they are
    // shown, not in Files, for the caller to say why it refuses them.
    void SetTakesNamesNotText(bool Value) { FTakesNamesNotText = Value; }
    QStringList NotText() const { return FNotText; }

    // "Fichiers BSP (*.bsp)|*.bsp" as Qt's name filters.
    static QStringList NameFilters(const QString& Filter);

protected:
    bool Run(bool Save);

private:
    QString FFileName;
    QStringList FFiles;
    QStringList FNotText;
    bool FTakesNamesNotText = false;
    QString FFilter;
    TOpenOptions FOptions = TOpenOptions(ofHideReadOnly | ofEnableSizing);
    QString FTitle;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenDialog::TOpenOptions)

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    using TOpenDialog::TOpenDialog;
    bool Execute() override;
};

// A folder chosen in a modal dialog titled Caption, starting in Folder; true, with Folder set to
// the chosen one's full path, when the user confirmed one.
bool SelectDirectory(const QString& Caption, QString& Folder);
