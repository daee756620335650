#include "platform/system/JavaPlaces.h"
#include <QDir>
#include <QSet>
#include <string>
#include <windows.h>

namespace {

// Where the JDK and JRE installers of the major vendors name what they installed, under
// HKLM\SOFTWARE: Oracle's and those that follow it (JavaSoft\JDK\<version>, JavaSoft\Java Runtime
// Environment\<version>: JavaHome), Adoptium's and Microsoft's (JDK\<version>\hotspot\MSI: Path),
// Azul's and BellSoft's (InstallationPath).
const wchar_t* const kVendorKeys[] = {
    L"SOFTWARE\\JavaSoft",     L"SOFTWARE\\Eclipse Adoptium", L"SOFTWARE\\Eclipse Foundation",
    L"SOFTWARE\\AdoptOpenJDK", L"SOFTWARE\\Microsoft\\JDK",   L"SOFTWARE\\Azul Systems\\Zulu",
    L"SOFTWARE\\BellSoft",     L"SOFTWARE\\Semeru",           L"SOFTWARE\\Amazon Corretto",
};
const wchar_t* const kHomeValues[] = {L"JavaHome", L"Path", L"InstallationPath"};
// Deep enough for JDK\<version>\hotspot\MSI; and a bound on the keys read of one vendor.
constexpr int kDepth = 4;
constexpr int kKeysPerVendor = 2000;
// The folders their installers make under Program Files.
const char* const kVendorFolders[]
    = {"Java",     "Eclipse Adoptium", "Eclipse Foundation", "AdoptOpenJDK", "Microsoft", "Zulu",
       "BellSoft", "Semeru",           "Amazon Corretto",    "RedHat",       "ojdkbuild"};

QString TextValue(HKEY Key, const wchar_t* Name)
{
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(Key, Name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0 || bytes > 64 * 1024)
        return {};
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(Key, Name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS)
        return {};
    value.resize(::wcsnlen(value.c_str(), value.size()));
    if (type == REG_EXPAND_SZ) {
        const DWORD needed = ::ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
        std::wstring expanded(needed, L'\0');
        if (needed == 0 || ::ExpandEnvironmentStringsW(value.c_str(), expanded.data(), needed) == 0)
            return {};
        value = expanded.c_str();
    }
    return QDir::fromNativeSeparators(QString::fromStdWString(value).trimmed());
}

void Walk(HKEY Key, REGSAM View, int Depth, int& Budget, QStringList& Homes)
{
    for (const wchar_t* name : kHomeValues) {
        const QString home = TextValue(Key, name);
        if (!home.isEmpty())
            Homes << home;
    }
    if (Depth == 0)
        return;
    for (DWORD index = 0; Budget > 0; ++index) {
        wchar_t name[256];
        DWORD length = DWORD(std::size(name));
        const LONG found = ::RegEnumKeyExW(Key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (found == ERROR_NO_MORE_ITEMS)
            break;
        --Budget;
        HKEY child = nullptr;
        if (found == ERROR_SUCCESS && ::RegOpenKeyExW(Key, name, 0, KEY_READ | View, &child) == ERROR_SUCCESS) {
            Walk(child, View, Depth - 1, Budget, Homes);
            ::RegCloseKey(child);
        }
    }
}

} // namespace

QStringList SystemJavaHomes()
{
    QStringList homes;
    // A 32-bit Java runs a jar as well as a 64-bit one: both views of the registry.
    for (const REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)})
        for (const wchar_t* vendor : kVendorKeys) {
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, vendor, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
                continue;
            int budget = kKeysPerVendor;
            Walk(key, view, kDepth, budget, homes);
            ::RegCloseKey(key);
        }
    QSet<QString> roots;
    for (const char* variable : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const QString root = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
        if (root.isEmpty() || roots.contains(root.toLower()))
            continue;
        roots.insert(root.toLower());
        for (const char* vendor : kVendorFolders)
            homes << JavaHomesIn(QDir(root).filePath(QString::fromLatin1(vendor)));
    }
    return homes;
}

QString SystemJavaPlacesText()
{
    return QStringLiteral("les installations de Java inscrites dans le registre ou placées dans Program Files");
}
