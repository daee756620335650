// The setting in the registry, where Windows programs keep theirs: HKCU\Software\Orvalune, text
// value vmex_path. The test runs with a private HKEY_CURRENT_USER (TestEnvironment_win.cpp), a
// real key under the user's own, so that the system's reg.exe reads and writes the same values.
#include "forms/Settings.h"
#include "platform/core/Exception.h"
#include "platform/system/Registry.h"
#include "tests/support/RawRegistry_win.h"
#include "tests/support/StoreFile.h"
#include "tests/support/TestSupport.h"
#include <QProcess>
#include <QTest>
#include <windows.h>

namespace {

const QString kKey = QStringLiteral("Software\\Orvalune");

const wchar_t* Wide(const QString& Text)
{
    return reinterpret_cast<const wchar_t*>(Text.utf16());
}

// The private key's path under the real HKEY_CURRENT_USER, as reg.exe names it.
QString PrivateRoot()
{
    return QStringLiteral("HKCU\\Software\\Orvalune tests\\%1").arg(::GetCurrentProcessId());
}

// Runs the system's reg.exe; its output, or empty when it failed.
QString Reg(const QStringList& Arguments, int* ExitCode = nullptr)
{
    QProcess reg;
    reg.start(QStringLiteral("reg.exe"), Arguments);
    if (!reg.waitForFinished(60000))
        return QStringLiteral("<reg.exe did not end>");
    if (ExitCode)
        *ExitCode = reg.exitCode();
    return QString::fromLocal8Bit(reg.readAllStandardOutput());
}

struct TRawValue {
    DWORD Type = REG_NONE;
    QByteArray Data;
    bool Exists = false;
};

TRawValue RawValue(const QString& Key, const QString& Name)
{
    TRawValue value;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(Key), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (::RegQueryValueExW(key, Wide(Name), nullptr, &value.Type, nullptr, &size) == ERROR_SUCCESS) {
        value.Data.resize(size);
        value.Exists = ::RegQueryValueExW(key, Wide(Name), nullptr, &value.Type,
                                          reinterpret_cast<BYTE*>(value.Data.data()), &size)
                       == ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
    return value;
}

QByteArray Utf16(const QString& Text, bool WithNul = true)
{
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), (Text.size() + (WithNul ? 1 : 0)) * 2);
}

}

class TestRegistryWin : public QObject {
    Q_OBJECT

private slots:
    void init() { TestSupport::FreshConfigFolder(); }

    void keyCreatedWhenMissing()
    {
        QVERIFY(!TestSupport::StoredKeyExists(kKey));
        TRegistry registry;
        QVERIFY(!registry.OpenKey(kKey, false));
        QVERIFY(!TestSupport::StoredKeyExists(kKey));
        QVERIFY(registry.OpenKey(kKey, true));
        QVERIFY(TestSupport::StoredKeyExists(kKey));
        QVERIFY(!registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), QString());
    }

    // Stored as REG_SZ with its NUL, read back exactly, whatever the text.
    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("path") << QStringLiteral("C:\\Outils\\vmex.jar");
        QTest::newRow("empty") << QString();
        QTest::newRow("leading at sign") << QStringLiteral("@outils\\vmex.jar");
        QTest::newRow("accents and beyond Latin-1") << QStringLiteral("D:\\Cartes élaborées\\ȷava\\vmex.jar");
        QTest::newRow("outside the BMP") << QStringLiteral("C:\\\U0001F5FA\\vmex.jar");
        QTest::newRow("longer than any path limit") << QStringLiteral("C:\\") + QString(5000, u'x');
    }
    void textRoundTrip()
    {
        QFETCH(QString, text);
        {
            TRegistry registry;
            QVERIFY(registry.OpenKey(kKey, true));
            registry.WriteString(QStringLiteral("vmex_path"), text);
        }
        const TRawValue raw = RawValue(kKey, QStringLiteral("vmex_path"));
        QVERIFY(raw.Exists);
        QCOMPARE(raw.Type, DWORD(REG_SZ));
        QCOMPARE(raw.Data, Utf16(text));
        TRegistry registry;
        QVERIFY(registry.OpenKey(kKey, false));
        QVERIFY(registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), text);
    }

    // What another program may have left: read as the window library reads it.
    void valuesLeftByOthers()
    {
        QVERIFY(TestSupport::SetRawValue(kKey, QStringLiteral("expand"), REG_EXPAND_SZ,
                                         Utf16(QStringLiteral("%USERPROFILE%\\vmex.jar"))));
        QVERIFY(
            TestSupport::SetRawValue(kKey, QStringLiteral("no_nul"), REG_SZ, Utf16(QStringLiteral("sans fin"), false)));
        QVERIFY(TestSupport::SetRawValue(kKey, QStringLiteral("inner_nul"), REG_SZ,
                                         Utf16(QStringLiteral("avant")) + Utf16(QStringLiteral("après"))));
        QVERIFY(TestSupport::SetRawValue(kKey, QStringLiteral("number"), REG_DWORD, QByteArray("\x05\x00\x00\x00", 4)));
        TRegistry registry;
        QVERIFY(registry.OpenKey(kKey, false));
        QCOMPARE(registry.ReadString(QStringLiteral("expand")), QStringLiteral("%USERPROFILE%\\vmex.jar"));
        QCOMPARE(registry.ReadString(QStringLiteral("no_nul")), QStringLiteral("sans fin"));
        QCOMPARE(registry.ReadString(QStringLiteral("inner_nul")), QStringLiteral("avant"));
        QVERIFY(registry.ValueExists(QStringLiteral("number")));
        QVERIFY(registry.ValueExists(QStringLiteral("NUMBER")));
        try {
            registry.ReadString(QStringLiteral("number"));
            QFAIL("a number was read as text");
        } catch (const ERegistryException& e) {
            QCOMPARE(e.Message(), QStringLiteral("Type de données incorrect pour 'number'"));
        }
    }

    // The program's own setting, seen by the system's reg.exe, and a value reg.exe wrote read by
    // the program.
    void settingSeenByTheSystemTools()
    {
        const QString vmex = QStringLiteral("Z:\\outils\\vmex 2\\vmex.jar");
        TSettings settings;
        QVERIFY(settings.Load());
        settings.SetVmexPath(vmex);
        int code = -1;
        const QString key = PrivateRoot() + QStringLiteral("\\Software\\Orvalune");
        const QString shown
            = Reg({QStringLiteral("query"), key, QStringLiteral("/v"), QStringLiteral("vmex_path")}, &code);
        QCOMPARE(code, 0);
        QVERIFY2(shown.contains(QStringLiteral("vmex_path")) && shown.contains(QStringLiteral("REG_SZ"))
                     && shown.contains(vmex),
                 qPrintable(shown));

        const QString other = QStringLiteral("Z:\\ailleurs\\vmex.jar");
        Reg({QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("vmex_path"), QStringLiteral("/t"),
             QStringLiteral("REG_SZ"), QStringLiteral("/d"), other, QStringLiteral("/f")},
            &code);
        QCOMPARE(code, 0);
        TSettings read;
        QVERIFY(read.Load());
        QVERIFY(read.HasVmexPath());
        QCOMPARE(read.VmexPath(), other);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestRegistryWin)
#include "tst_registry_win.moc"
