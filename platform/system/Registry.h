#pragma once
// The window library's registry accessor, rooted at the current user's settings. Values are read
// afresh on every call, so two accessors open on the same key see each other's writes, and a
// write replaces a value whole: no reader ever sees half of one.
#include <QString>

class TRegistry {
public:
    explicit TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Key is backslash-separated and relative to the root; an open key is closed first.
    // Returns whether the key is open.
    bool OpenKey(const QString& Key, bool CanCreate);
    void CloseKey();

    // False when no key is open; raises ERegistryException when the values cannot be read.
    bool ValueExists(const QString& Name);
    // Text or expandable text as stored, up to its first NUL; empty when the value is absent.
    // Raises ERegistryException for another type or a refused read.
    QString ReadString(const QString& Name);
    // Raises ERegistryException when the system refuses the write.
    void WriteString(const QString& Name, const QString& Value);

    // A folder for the program's own small files beside the key's values, whether or not it exists
    // yet: the key's own folder where the values are files, the user's local application data
    // under the key's last name on Windows. Empty for a key that cannot be.
    static QString KeyFolder(const QString& Key);

private:
    // The open key as the system names it; empty when none is open.
    QString FOpenKey;
};
