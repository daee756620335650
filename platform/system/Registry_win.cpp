#include "platform/system/Registry.h"
#include "platform/core/Exception.h"
#include <QStandardPaths>
#include <algorithm>
#include <vector>
#include <windows.h>

namespace {

const wchar_t* Wide(const QString& Text)
{
    return reinterpret_cast<const wchar_t*>(Text.utf16());
}

ERegistryException ReadRefused(const QString& Name)
{
    return ERegistryException(QStringLiteral("Echec à l'obtention des données pour '%1'").arg(Name));
}

ERegistryException WriteRefused(const QString& Name)
{
    return ERegistryException(QStringLiteral("Echec à la définition des données pour '%1'").arg(Name));
}

// A key of the current user's, open for as long as the object lives.
class TKey {
public:
    TKey(const QString& Path, REGSAM Access, bool Create)
    {
        FStatus = Create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(Path), 0, nullptr, REG_OPTION_NON_VOLATILE, Access,
                                             nullptr, &FKey, nullptr)
                         : ::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(Path), 0, Access, &FKey);
        if (FStatus != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~TKey()
    {
        if (FKey)
            ::RegCloseKey(FKey);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    HKEY Handle() const { return FKey; }
    LSTATUS Status() const { return FStatus; }

private:
    HKEY FKey = nullptr;
    LSTATUS FStatus = ERROR_SUCCESS;
};

}

QString TRegistry::KeyFolder(const QString& Key)
{
    const QString name = Key.section(u'\\', -1, -1, QString::SectionSkipEmpty);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return name.isEmpty() || data.isEmpty() ? QString() : data + u'/' + name;
}

TRegistry::TRegistry() = default;

TRegistry::~TRegistry()
{
    CloseKey();
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    CloseKey();
    if (Key.contains(QChar(u'\0')))
        return false;
    // The key is opened with full access, as the program asks for; it is opened afresh for each
    // value, so that a key removed meanwhile reads as one without values.
    QString path = Key;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    const TKey key(path, KEY_READ | KEY_WRITE, CanCreate);
    if (!key.Handle())
        return false;
    FOpenKey = path.isEmpty() ? QStringLiteral("\\") : path;
    return true;
}

void TRegistry::CloseKey()
{
    FOpenKey.clear();
}

bool TRegistry::ValueExists(const QString& Name)
{
    if (FOpenKey.isEmpty())
        return false;
    const TKey key(FOpenKey == u"\\" ? QString() : FOpenKey, KEY_READ, false);
    if (key.Status() == ERROR_FILE_NOT_FOUND)
        return false;
    if (!key.Handle())
        throw ReadRefused(Name);
    const LSTATUS status = ::RegQueryValueExW(key.Handle(), Wide(Name), nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_FILE_NOT_FOUND)
        return false;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
        throw ReadRefused(Name);
    return true;
}

QString TRegistry::ReadString(const QString& Name)
{
    if (FOpenKey.isEmpty())
        return QString();
    const TKey key(FOpenKey == u"\\" ? QString() : FOpenKey, KEY_READ, false);
    if (key.Status() == ERROR_FILE_NOT_FOUND)
        return QString();
    if (!key.Handle())
        throw ReadRefused(Name);
    // The value may grow between asking its size and reading it: asked again until it fits.
    std::vector<BYTE> data(256);
    DWORD type = REG_NONE;
    for (;;) {
        DWORD size = DWORD(data.size());
        const LSTATUS status = ::RegQueryValueExW(key.Handle(), Wide(Name), nullptr, &type, data.data(), &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return QString();
        if (status == ERROR_MORE_DATA) {
            data.resize(std::max<size_t>(size_t(size), data.size() * 2));
            continue;
        }
        if (status != ERROR_SUCCESS)
            throw ReadRefused(Name);
        data.resize(size);
        break;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(QStringLiteral("Type de données incorrect pour '%1'").arg(Name));
    // Stored text need not end with a NUL, and an odd last byte is half a character.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.data()), qsizetype(data.size() / 2));
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void TRegistry::WriteString(const QString& Name, const QString& Value)
{
    if (FOpenKey.isEmpty())
        throw WriteRefused(Name);
    const TKey key(FOpenKey == u"\\" ? QString() : FOpenKey, KEY_SET_VALUE, true);
    if (!key.Handle())
        throw WriteRefused(Name);
    // With its NUL, as the registry keeps text.
    const DWORD bytes = DWORD((Value.size() + 1) * sizeof(char16_t));
    if (::RegSetValueExW(key.Handle(), Wide(Name), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.utf16()), bytes)
        != ERROR_SUCCESS)
        throw WriteRefused(Name);
}
