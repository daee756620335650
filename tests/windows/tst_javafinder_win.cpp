// Which Java runs the decompiler on Windows: the PATH's, JAVA_HOME's, then those the JDK and JRE
// installers name under HKLM\SOFTWARE (both views of the registry) and those in their folders
// under Program Files, the newest that can first. The Javas are copies of the stand-in java.exe
// in folders of the test's own, named in registry keys the test writes: under Wine only, whose
// prefix is the test run's own, since they are the machine's keys.
#include "platform/system/JavaFinder.h"
#include "tests/support/ClickDecompile.h"
#include "tests/support/JarMaker.h"
#include "tests/support/StandInJava.h"
#include "tests/support/StandInRecord.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <vector>
#include <windows.h>

namespace {

const wchar_t* Wide(const QString& Text)
{
    return reinterpret_cast<const wchar_t*>(Text.utf16());
}

bool UnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A key under HKLM\SOFTWARE, in one view of the registry.
struct TKey {
    REGSAM View;
    QString Path; // under SOFTWARE
};

bool WriteHome(const TKey& Key, const QString& Name, const QString& Home)
{
    HKEY key = nullptr;
    const QString path = QStringLiteral("SOFTWARE\\") + Key.Path;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(path), 0, nullptr, 0, KEY_WRITE | Key.View, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const QString value = QDir::toNativeSeparators(Home);
    const bool set = ::RegSetValueExW(key, Wide(Name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()),
                                      DWORD((value.size() + 1) * 2))
                     == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return set;
}

void RemoveVendor(REGSAM View, const QString& Vendor)
{
    HKEY software = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | View, &software) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeW(software, Wide(Vendor));
    ::RegCloseKey(software);
}

QString Shown(const QString& Home)
{
    return QDir::toNativeSeparators(QFileInfo(Home).canonicalFilePath());
}

}

class TestJavaFinderWin : public QObject {
    Q_OBJECT
    QString work;
    QString programFiles;
    std::unique_ptr<TestSupport::TStandInJavas> javas;

    QString W(const QString& Relative) const { return work + u'/' + Relative; }

    // The stand-in Javas every test here starts from: Java 8 on the PATH, its version told by
    // java -version; Oracle's 21, Adoptium's 25 and Azul's 17 in the registry, the first in both
    // views, the last in the 32-bit one and with the trailing "\" of an installer; Microsoft's 11
    // under Program Files; and a key naming a folder that holds no Java.
    void Install()
    {
        javas = std::make_unique<TestSupport::TStandInJavas>(work, QStringList {"path/jdk-8:?1.8.0_392"},
                                                             TestSupport::TStandInJavas::TSystemPlaces::Kept);
        QVERIFY(javas->Made());
        QVERIFY(TestSupport::MakeStandInJava(W(QStringLiteral("oracle-21")), QStringLiteral("21.0.2")));
        QVERIFY(TestSupport::MakeStandInJava(W(QStringLiteral("temurin-25")), QStringLiteral("25.0.1")));
        QVERIFY(TestSupport::MakeStandInJava(W(QStringLiteral("zulu-17")), QStringLiteral("17.0.10")));
        QVERIFY(TestSupport::MakeStandInJava(programFiles + QStringLiteral("/Microsoft/jdk-11.0.22.7-hotspot"),
                                             QStringLiteral("11.0.22")));
        const REGSAM wide = KEY_WOW64_64KEY, narrow = KEY_WOW64_32KEY;
        QVERIFY(WriteHome({wide, QStringLiteral("JavaSoft\\JDK\\21")}, QStringLiteral("JavaHome"),
                          W(QStringLiteral("oracle-21"))));
        QVERIFY(WriteHome({narrow, QStringLiteral("JavaSoft\\JDK\\21")}, QStringLiteral("JavaHome"),
                          W(QStringLiteral("oracle-21"))));
        QVERIFY(WriteHome({wide, QStringLiteral("JavaSoft\\JDK\\99")}, QStringLiteral("JavaHome"),
                          W(QStringLiteral("absent"))));
        QVERIFY(WriteHome({wide, QStringLiteral("Eclipse Adoptium\\JDK\\25.0.1.9\\hotspot\\MSI")},
                          QStringLiteral("Path"), W(QStringLiteral("temurin-25")) + u'/'));
        QVERIFY(WriteHome({narrow, QStringLiteral("Azul Systems\\Zulu\\zulu-17")}, QStringLiteral("InstallationPath"),
                          W(QStringLiteral("zulu-17")) + u'/'));
    }

    QString MakeMap() const
    {
        const QString map = W(QStringLiteral("cartes/niveau.bsp"));
        QDir().mkpath(W(QStringLiteral("cartes")));
        QFile file(map);
        return file.open(QIODevice::WriteOnly) && file.write("BSP\n") > 0 ? map : QString();
    }

    // The one box of a run, or none; the console's text in ConsoleText.
    TestSupport::BoxSeen Decompile(const QString& Jar, const QString& Map, QString* ConsoleText)
    {
        const TestSupport::TClickedRun run = TestSupport::ClickDecompile(
            Jar, Map, QString(Map).replace(QStringLiteral(".bsp"), QStringLiteral("_d.vmf")));
        if (!run.Ended)
            qWarning("the run did not end");
        *ConsoleText = run.ConsoleText;
        return run.Boxes.value(0);
    }

private slots:
    void initTestCase()
    {
        if (!UnderWine())
            QSKIP("the registry keys written here are the machine's: only in a Wine prefix of the test run's own");
        work = TestSupport::PrivateFolder(QStringLiteral("javas"));
        programFiles = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
        QVERIFY(!programFiles.isEmpty());
    }

    void init() { Install(); }

    void cleanup()
    {
        TestSupport::ClearAnswers();
        for (const REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)})
            for (const QString& vendor :
                 {QStringLiteral("JavaSoft"), QStringLiteral("Eclipse Adoptium"), QStringLiteral("Azul Systems")})
                RemoveVendor(view, vendor);
        QDir(programFiles + QStringLiteral("/Microsoft/jdk-11.0.22.7-hotspot")).removeRecursively();
        javas.reset();
        QDir(work).removeRecursively();
        QDir().mkpath(work);
    }

    void findsWhatTheInstallersRecorded()
    {
        const std::vector<TJava> found = FindJavas();
        QStringList homes, versions;
        for (const TJava& java : found) {
            homes << java.Home;
            versions << java.Version;
        }
        const QStringList expected {Shown(W(QStringLiteral("path/jdk-8"))), Shown(W(QStringLiteral("temurin-25"))),
                                    Shown(W(QStringLiteral("oracle-21"))), Shown(W(QStringLiteral("zulu-17"))),
                                    Shown(programFiles + QStringLiteral("/Microsoft/jdk-11.0.22.7-hotspot"))};
        for (QString& home : homes)
            home = QDir::toNativeSeparators(home);
        QCOMPARE(homes.join(u'\n').toLower(), expected.join(u'\n').toLower());
        QCOMPARE(versions, QStringList({"1.8.0_392", "25.0.1", "21.0.2", "17.0.10", "11.0.22"}));
        QCOMPARE(TestSupport::VersionQuestions(W(QStringLiteral("path/jdk-8"))), 1);
    }

    // The newest that can run it, which the record and the console's first line name; the
    // command line as ever.
    void runsWithTheNewestThatCan()
    {
        const QString record = W(QStringLiteral("record.txt"));
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(QDir::toNativeSeparators(record)));
        const QString map = MakeMap();
        const QString jar = QDir::fromNativeSeparators(qEnvironmentVariable("ORVALUNE_STANDIN_JAR"));

        QString console;
        const TestSupport::BoxSeen box = Decompile(jar, map, &console);
        qunsetenv("VMEX_STANDIN_RECORD");

        QCOMPARE(box.Text, QString());
        const QList<TestSupport::TStandInStart> starts = TestSupport::ReadStandInRecord(record);
        QCOMPARE(starts.size(), 1);
        const QString launcher = TestSupport::StandInLauncher(W(QStringLiteral("temurin-25")));
        QCOMPARE(QDir::fromNativeSeparators(starts[0].Java).toLower(), launcher.toLower());
        QCOMPARE(starts[0].Arguments, QStringList {QDir::toNativeSeparators(map)});
        QCOMPARE(console.section(u'\n', 0, 0),
                 QStringLiteral("Java utilisé : Java 25.0.1 (%1)").arg(QDir::toNativeSeparators(launcher)));
    }

    // Without Adoptium's 25, none can run a decompiler built for Java 22: the box says so before
    // anything starts.
    void boxNamesTheVersionNeeded()
    {
        for (const REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)})
            RemoveVendor(view, QStringLiteral("Eclipse Adoptium"));
        const QString jar = W(QStringLiteral("outils/vmex.jar"));
        QVERIFY(QDir().mkpath(W(QStringLiteral("outils"))));
        QFile file(jar);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(JarMaker::StandInJar(66)) > 0);
        file.close();
        const QString record = W(QStringLiteral("record.txt"));
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(QDir::toNativeSeparators(record)));

        QString console;
        const TestSupport::BoxSeen box = Decompile(jar, MakeMap(), &console);
        qunsetenv("VMEX_STANDIN_RECORD");

        QCOMPARE(box.Title, QStringLiteral("Erreur"));
        QCOMPARE(box.Text,
                 QStringLiteral("Ce décompileur demande Java 22 ou plus récent ; Java 8 (%1), Java 21 (%2), Java 17 "
                                "(%3) et Java 11 (%4) ont été trouvés.\n"
                                "Installez Java 22 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME.")
                     .arg(Shown(W(QStringLiteral("path/jdk-8"))), Shown(W(QStringLiteral("oracle-21"))),
                          Shown(W(QStringLiteral("zulu-17"))),
                          Shown(programFiles + QStringLiteral("/Microsoft/jdk-11.0.22.7-hotspot"))));
        QVERIFY(console.isEmpty());
        QVERIFY(!QFileInfo::exists(record));
    }
};

ORVALUNE_TEST_MAIN(TestJavaFinderWin)
#include "tst_javafinder_win.moc"
