#include "tests/support/StoreFile.h"
#include "tests/support/RawRegistry_win.h"
#include <QByteArray>
#include <QStringList>
#include <windows.h>

namespace TestSupport {
namespace {
const wchar_t* Wide(const QString& Text)
{
    return reinterpret_cast<const wchar_t*>(Text.utf16());
}
}

// The current user's hive is the test's own key (TestEnvironment_win.cpp).
bool AddStoredValue(const QString& Key, const QString& Name, const QString& Type, const QString& Data)
{
    DWORD type = REG_NONE;
    QByteArray bytes;
    if (Type == u"REG_SZ" || Type == u"REG_EXPAND_SZ") {
        type = Type == u"REG_SZ" ? REG_SZ : REG_EXPAND_SZ;
        bytes = QByteArray(reinterpret_cast<const char*>(Data.utf16()), int((Data.size() + 1) * sizeof(char16_t)));
    } else if (Type == u"REG_DWORD") {
        bool read = false;
        const DWORD value = Data.toUInt(&read, 0);
        if (!read)
            return false;
        type = REG_DWORD;
        bytes = QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
    } else if (Type == u"REG_BINARY") {
        type = REG_BINARY;
        for (const QString& byte : Data.split(u',', Qt::SkipEmptyParts))
            bytes.append(char(byte.toUInt(nullptr, 16)));
    } else if (Type != u"REG_NONE") {
        return false;
    }
    return SetRawValue(Key, Name, type, bytes);
}

bool SetRawValue(const QString& Key, const QString& Name, unsigned long Type, const QByteArray& Data)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(Key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const bool written = ::RegSetValueExW(key, Wide(Name), 0, Type, reinterpret_cast<const BYTE*>(Data.constData()),
                                          DWORD(Data.size()))
                         == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return written;
}

bool StoredKeyExists(const QString& Key)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(Key), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

bool StoreIsAFile()
{
    return false;
}

QString StoreFolder(const QString&)
{
    return QString();
}

QString StoreValuesFile(const QString&)
{
    return QString();
}

bool MakeFifo(const QString&)
{
    return false;
}

}
