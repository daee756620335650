#pragma once
// The window library's registry accessor, rooted at the current user's settings.
// On Linux a key is a folder under $XDG_CONFIG_HOME (a leading "Software" component is dropped)
// and its values live in one text file there, each with its type, replaced whole on every write
// so that no reader ever sees half a file. Every call reads the file afresh, so two accessors
// open on the same key see each other's writes.
#include <QByteArray>
#include <QString>

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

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
    // Each raises ERegistryException when the system refuses the write.
    void WriteString(const QString& Name, const QString& Value);
    void WriteExpandString(const QString& Name, const QString& Value);
    void WriteInteger(const QString& Name, int Value);
    void WriteBinaryData(const QString& Name, const QByteArray& Value);

    // The folder of the open key; empty when none is open.
    QString CurrentPath() const { return FCurrentPath; }
    // Where the settings root lies: $XDG_CONFIG_HOME when absolute, else ~/.config.
    static QString RootPath();
    static const QString ValuesFileName;

private:
    void WriteValue(const QString& Name, TRegDataType Type, const QString& Payload);
    QString ValuesFilePath() const;

    QString FCurrentPath;
};
