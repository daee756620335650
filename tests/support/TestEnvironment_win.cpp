#include "tests/support/TestEnvironment.h"
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace TestSupport {
namespace {

// Qt's own variables that a test asks for; every other one is the machine's (style, scaling,
// fonts) and goes. The system's variables stay: Windows needs them to run anything at all.
bool KeptQtVariable(const QString& Name)
{
    static const QStringList names
        = {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("QT_DEBUG_PLUGINS"),
           QStringLiteral("QT_FATAL_WARNINGS"), QStringLiteral("QT_PLUGIN_PATH")};
    return names.contains(Name, Qt::CaseInsensitive);
}

[[noreturn]] void Fail(const char* What, const QString& Path)
{
    std::fprintf(stderr, "test environment: %s %s\n", What, qPrintable(Path));
    std::abort();
}

// The test's own key, standing in for the current user's settings while the test runs.
QString privateKeyPath;

void DropPrivateKey()
{
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(privateKeyPath.utf16()));
}

// Everything the test and the layer read or write under HKEY_CURRENT_USER goes to a key of the
// test's own, empty at start and removed at exit: the user's settings are never read or touched.
void UsePrivateUserKey()
{
    privateKeyPath = QStringLiteral("Software\\Orvalune tests\\%1").arg(::GetCurrentProcessId());
    HKEY key = nullptr;
    const auto path = reinterpret_cast<const wchar_t*>(privateKeyPath.utf16());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr)
            != ERROR_SUCCESS
        || ::RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS)
        Fail("cannot make the private registry key", privateKeyPath);
    ::RegCloseKey(key);
    std::atexit(DropPrivateKey);
}

}

void SetOwnEnvironment(const QString& Home)
{
    QStringList gone;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            const QString text = QString::fromWCharArray(entry);
            const QString name = text.left(text.indexOf(u'=', 1));
            if ((name.startsWith(QStringLiteral("QT_"), Qt::CaseInsensitive) && !KeptQtVariable(name))
                || name.startsWith(QStringLiteral("LC_"), Qt::CaseInsensitive)
                || name.compare(QStringLiteral("LANG"), Qt::CaseInsensitive) == 0)
                gone << name;
        }
        ::FreeEnvironmentStringsW(block);
    }
    for (const QString& name : gone)
        qunsetenv(name.toLocal8Bit().constData());

    if (!QDir().mkpath(Home))
        Fail("cannot make", Home);
    const QByteArray home = QDir::toNativeSeparators(Home).toLocal8Bit();
    qputenv("USERPROFILE", home);
    qputenv("HOME", home);
    qputenv("TZ", "UTC");
    UsePrivateUserKey();
}

void ForgetStoredSettings()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvalune");
}

bool UnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

}
