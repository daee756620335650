#pragma once
// What the program keeps between runs, and under which names: the one place that reads and
// writes the store. The key and the decompiler's value keep the names and the text type that
// every version of the program has used; the last folders are values of their own beside it,
// which an older version never reads.
#include <QString>
#include <optional>

class TSettings {
public:
    static const QString KeyName;               // "Software\Orvalune"
    static const QString VmexPathName;          // "vmex_path": where vmex.jar lies
    static const QString SourceFolderName;      // the folder a map was last opened from
    static const QString DestinationFolderName; // the folder a result was last saved to

    // The folder of the program's own small files, beside the stored values (the journal of files
    // put aside).
    static QString Folder();

    // Reads every value. False when the key cannot be opened: nothing is known then, and
    // nothing can be stored. Raises ERegistryException when the decompiler's location exists
    // but cannot be read as text; a folder that cannot be read is taken as never stored.
    bool Load();

    // Never set, as opposed to set to an empty text.
    bool HasVmexPath() const { return FVmexPath.has_value(); }
    QString VmexPath() const { return FVmexPath.value_or(QString()); }
    // Stored at once, then kept; raises ERegistryException when the system refuses the write,
    // and then keeps nothing. Kept unstored when the key cannot be opened.
    void SetVmexPath(const QString& Value);

    QString SourceFolder() const { return FSourceFolder; }
    QString DestinationFolder() const { return FDestinationFolder; }
    // Stored at once when it changed; a refused write loses only the convenience, so it is
    // not raised.
    void SetSourceFolder(const QString& Value);
    void SetDestinationFolder(const QString& Value);

private:
    std::optional<QString> FVmexPath;
    QString FSourceFolder;
    QString FDestinationFolder;
};
