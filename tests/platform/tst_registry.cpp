#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/system/Registry.h"
#include "platform/system/RegistryStore.h"
#include "tests/support/StoreFile.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Key = QStringLiteral("Software\\Orvalune");

// The message of the ERegistryException the call raises; empty when it raises none.
QString FailureOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const ERegistryException& error) {
        return error.Message();
    }
    return QString();
}

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private:
    QString FConfig;
    QString KeyFolder() const { return FConfig + QStringLiteral("/Orvalune"); }
    QString ValuesFile() const { return KeyFolder() + u'/' + RegistryStore::ValuesFileName; }

private slots:
    void init() { FConfig = TestSupport::FreshConfigFolder(); }

    void textsReadBackExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QString longPath = QStringLiteral("/home/utilisateur");
        while (longPath.size() <= 5000)
            longPath += QStringLiteral("/dossier très long n°") + QString::number(longPath.size());
        QTest::newRow("usual path") << "vmex_path"
                                    << "/opt/vmex/vmex.jar";
        QTest::newRow("empty") << "vmex_path"
                               << "";
        QTest::newRow("at sign first") << "vmex_path"
                                       << "@C:\\vmex\\vmex.jar";
        QTest::newRow("equals first") << "vmex_path"
                                      << "=a=b";
        QTest::newRow("line breaks") << "vmex_path"
                                     << "ligne 1\nligne 2\r\nligne 3\r";
        QTest::newRow("backslashes and escapes") << "vmex_path"
                                                 << "C:\\n\\x41\\u00e9\\\\fin\\";
        QTest::newRow("accents and beyond") << "vmex_path"
                                            << "/données/carte été/漢字 😀.jar";
        QTest::newRow("blanks and controls") << "vmex_path"
                                             << "  \t\x01 #x\x7f  ";
        QTest::newRow("lone surrogate") << "vmex_path" << QString(QChar(0xd800)) + "x" + QChar(0xdc00);
        QTest::newRow("longer than any buffer") << "vmex_path" << longPath;
        QTest::newRow("awkward name") << "#nom=avec:égal\\"
                                      << "valeur";
        QTest::newRow("empty name") << ""
                                    << "défaut";
    }
    void textsReadBackExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        {
            TRegistry writer;
            QVERIFY(writer.OpenKey(Key, true));
            writer.WriteString(QStringLiteral("autre"), QStringLiteral("voisin"));
            writer.WriteString(name, text);
        }
        TRegistry reader;
        QVERIFY(reader.OpenKey(Key, false));
        QVERIFY(reader.ValueExists(name));
        QCOMPARE(reader.ReadString(name), text);
        QCOMPARE(reader.ReadString(QStringLiteral("autre")), QStringLiteral("voisin"));
    }

    // Texts as the program writes them, and expandable texts as another program leaves them.
    void textTypesReadAsStored_data()
    {
        QTest::addColumn<QString>("type");   // empty: written by WriteString
        QTest::addColumn<QString>("stored"); // as given to WriteString, or as the file spells it
        QTest::addColumn<QString>("read");
        QTest::newRow("text ends at NUL") << "" << QString("avant") + QChar(0) + "après"
                                          << "avant";
        QTest::newRow("expandable not expanded") << "REG_EXPAND_SZ"
                                                 << "%HOME%\\\\vmex.jar;$HOME/x"
                                                 << "%HOME%\\vmex.jar;$HOME/x";
        QTest::newRow("expandable ends at NUL") << "REG_EXPAND_SZ"
                                                << "\\0reste"
                                                << "";
    }
    void textTypesReadAsStored()
    {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QString, read);
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        if (type.isEmpty())
            registry.WriteString(QStringLiteral("vmex_path"), stored);
        else
            QVERIFY(TestSupport::AddStoredValue(Key, QStringLiteral("vmex_path"), type, stored));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), read);
    }

    void otherTypesAreRefusedWithTheLibraryText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::newRow("integer") << "REG_DWORD"
                                 << "0x0000002a";
        QTest::newRow("binary") << "REG_BINARY"
                                << "00,01";
        QTest::newRow("no type") << "REG_NONE"
                                 << "";
    }
    void otherTypesAreRefusedWithTheLibraryText()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        QVERIFY(TestSupport::AddStoredValue(Key, QStringLiteral("vmex_path"), type, data));
        QVERIFY(registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(FailureOf([&] { registry.ReadString(QStringLiteral("vmex_path")); }),
                 QStringLiteral("Type de données incorrect pour 'vmex_path'\nFichier : ") + ValuesFile());
        // A text written afterwards replaces the value and its type.
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/x.jar"));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), QStringLiteral("/x.jar"));
    }

    void absentValueReadsEmpty()
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        QVERIFY(!registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), QString());
        registry.WriteString(QStringLiteral("autre"), QStringLiteral("x"));
        QVERIFY(!registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), QString());
    }

    void valueNamesIgnoreLetterCase()
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        registry.WriteString(QStringLiteral("Vmex_Path"), QStringLiteral("premier"));
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("second"));
        QVERIFY(registry.ValueExists(QStringLiteral("VMEX_PATH")));
        QCOMPARE(registry.ReadString(QStringLiteral("VMEX_PATH")), QStringLiteral("second"));
        QFile values(KeyFolder() + u'/' + RegistryStore::ValuesFileName);
        QVERIFY(values.open(QIODevice::ReadOnly));
        QCOMPARE(values.readAll().count("second"), 1);
    }

    void keyMapsToFolder_data()
    {
        QTest::addColumn<QByteArray>("configHome"); // "<tmp>" stands for the temporary folder
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder"); // under the temporary folder
        QTest::newRow("absolute config home") << QByteArray("<tmp>/cfg") << Key << "cfg/Orvalune";
        QTest::newRow("empty config home") << QByteArray("") << Key << "home/.config/Orvalune";
        QTest::newRow("relative config home") << QByteArray("cfg") << Key << "home/.config/Orvalune";
        QTest::newRow("sub key") << QByteArray("<tmp>/cfg") << "Software\\Orvalune\\Sous clé"
                                 << "cfg/Orvalune/Sous clé";
        QTest::newRow("leading and doubled separators") << QByteArray("<tmp>/cfg") << "\\Software\\\\Orvalune\\"
                                                        << "cfg/Orvalune";
        QTest::newRow("not under Software") << QByteArray("<tmp>/cfg") << "Autre\\Clé"
                                            << "cfg/Autre/Clé";
    }
    void keyMapsToFolder()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, key);
        QFETCH(QString, folder);
        const QByteArray tmp = QFile::encodeName(FConfig);
        qputenv("XDG_CONFIG_HOME", configHome.replace("<tmp>", tmp));
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", tmp + "/home");
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        const QString expected = FConfig + u'/' + folder;

        TRegistry registry;
        QVERIFY(!registry.OpenKey(key, false));
        QVERIFY(!QFileInfo::exists(expected));
        QVERIFY(registry.OpenKey(key, true));
        QVERIFY(QFileInfo(expected).isDir());
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/a.jar"));
        QVERIFY(QFileInfo(expected + u'/' + RegistryStore::ValuesFileName).isFile());

        TRegistry again;
        QVERIFY(again.OpenKey(key, false));
        QCOMPARE(again.ReadString(QStringLiteral("vmex_path")), QStringLiteral("/a.jar"));
    }

    void keyThatCannotBeCreated_data()
    {
        QTest::addColumn<QString>("blocker"); // made a regular file, relative to the config home
        QTest::addColumn<QString>("key");
        QTest::newRow("key is a file") << "Orvalune" << Key;
        QTest::newRow("parent is a file") << "Orvalune"
                                          << "Software\\Orvalune\\Sous";
        QTest::newRow("dot dot") << ""
                                 << "Software\\..\\Orvalune";
    }
    void keyThatCannotBeCreated()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, key);
        if (!blocker.isEmpty()) {
            QFile file(FConfig + u'/' + blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        TRegistry registry;
        QVERIFY(!registry.OpenKey(key, true));
        QVERIFY(!registry.ValueExists(QStringLiteral("vmex_path")));
        QCOMPARE(FailureOf([&] { registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/a.jar")); }),
                 QStringLiteral("Echec à la définition des données pour 'vmex_path'"));
    }

    // A store that cannot be read, or must not be, is a refused read: never a hang, never a read
    // without end, never a missing value.
    void refusedRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link to nowhere") << "dangling";
        QTest::newRow("larger than any store") << "large";
    }
    void refusedRead()
    {
        QFETCH(QString, kind);
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        const QString values = KeyFolder() + u'/' + RegistryStore::ValuesFileName;
        const QByteArray path = QFile::encodeName(values);
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(values)); // tests run as root, which no permission stops
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (kind == u"zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), values));
        else if (kind == u"dangling")
            QVERIFY(QFile::link(KeyFolder() + QStringLiteral("/absent"), values));
        else {
            // Sparse: as large as it looks, without the disk space.
            QFile file(values);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(Limits::StoreBytes + 1));
        }
        // Each refusal names the file the user could mend.
        const QString file = QStringLiteral("\nFichier : ") + values;
        QCOMPARE(FailureOf([&] { registry.ReadString(QStringLiteral("vmex_path")); }),
                 QStringLiteral("Echec à l'obtention des données pour 'vmex_path'") + file);
        QCOMPARE(FailureOf([&] { registry.ValueExists(QStringLiteral("vmex_path")); }),
                 QStringLiteral("Echec à l'obtention des données pour 'vmex_path'") + file);
        // Nor is it written over: its values, if any, would be lost.
        QCOMPARE(FailureOf([&] { registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/a.jar")); }),
                 QStringLiteral("Echec à la définition des données pour 'vmex_path'") + file);
    }

    // A store at the limit is still read.
    void largestStoreIsRead()
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/a.jar"));
        QFile file(KeyFolder() + u'/' + RegistryStore::ValuesFileName);
        QVERIFY(file.open(QIODevice::Append));
        const QByteArray filler = "# " + QByteArray(Limits::StoreBytes - file.size() - 3, 'x') + '\n';
        QCOMPARE(file.write(filler), filler.size());
        file.close();
        QCOMPARE(file.size(), Limits::StoreBytes);
        QCOMPARE(registry.ReadString(QStringLiteral("vmex_path")), QStringLiteral("/a.jar"));
    }

    void refusedWrite_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("values file is a folder") << "folder";
        QTest::newRow("key folder replaced by a file") << "file";
        QTest::newRow("no room for the new store") << "full";
    }
    void refusedWrite()
    {
        QFETCH(QString, kind);
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, true));
        QString cause;
        if (kind == u"file") {
            QVERIFY(QDir(KeyFolder()).removeRecursively());
            QFile file(KeyFolder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(ValuesFile()));
        } else {
            // Writes beyond a few bytes fail in this process, as on a full disk: the system's reason is told.
            cause = QStringLiteral("\nCause : ") + QString::fromLocal8Bit(std::strerror(EFBIG));
        }
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        if (kind == u"full") {
            const struct rlimit limit = {16, saved.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const QString failure
            = FailureOf([&] { registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/a.jar")); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, signal);
        QCOMPARE(failure, QStringLiteral("Echec à la définition des données pour 'vmex_path'\nFichier : ")
                              + ValuesFile() + cause);
        // Nothing of the failed write is left beside the values.
        if (kind == u"full")
            QCOMPARE(QDir(KeyFolder()).entryList(QDir::Files | QDir::Hidden),
                     QStringList {QStringLiteral("registre.lock")});
    }

    void readersNeverSeeAPartialFile()
    {
        // Large enough that a write in place would be caught half done.
        const QString first(100000, u'a');
        const QString second(100000, u'é');
        TRegistry writer;
        QVERIFY(writer.OpenKey(Key, true));
        writer.WriteString(QStringLiteral("vmex_path"), first);

        std::atomic<bool> done = false;
        std::thread writing([&] {
            for (int i = 0; i < 20; ++i)
                writer.WriteString(QStringLiteral("vmex_path"), i % 2 ? first : second);
            done = true;
        });
        TRegistry reader;
        QVERIFY(reader.OpenKey(Key, false));
        int reads = 0, torn = 0;
        while (!done || reads == 0) {
            const QString seen = reader.ReadString(QStringLiteral("vmex_path"));
            torn += seen != first && seen != second;
            ++reads;
        }
        writing.join();
        QCOMPARE(torn, 0);
        // No temporary file is left beside the values.
        QCOMPARE(QDir(KeyFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(u".txt"),
                 QStringList {RegistryStore::ValuesFileName});
    }

    // Writers killed at any moment of a write leave the old store or the new, never a torn one, and
    // what a dead writer left beside the store is gone after the next write.
    void killedWritersLeaveAWholeStore()
    {
        const QString first(200000, u'a');
        const QString second(300000, u'é');
        {
            TRegistry writer;
            QVERIFY(writer.OpenKey(Key, true));
            writer.WriteString(QStringLiteral("vmex_path"), first);
        }
        const QString values = KeyFolder() + u'/' + RegistryStore::ValuesFileName;
        const auto strays = [this] {
            return QDir(KeyFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // As a writer killed between naming its new store and renaming it leaves it.
        QFile pending(values + QStringLiteral(".nouveau-Xy9z0Q"));
        QVERIFY(pending.open(QIODevice::WriteOnly));
        pending.close();
        int leftovers = 0;
        for (int round = 0; round < 12; ++round) {
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                TRegistry writer;
                if (!writer.OpenKey(Key, true))
                    ::_exit(2);
                (void)!::write(ready[1], "w", 1);
                for (int i = 0;; ++i)
                    writer.WriteString(QStringLiteral("vmex_path"), i % 2 ? first : second);
            }
            ::close(ready[1]);
            char seen = 0;
            QCOMPARE(::read(ready[0], &seen, 1), ssize_t(1));
            ::close(ready[0]);
            // Somewhere inside one of its writes, a different place each round.
            QTest::qSleep(3 + 7 * round % 23);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));

            TRegistry reader;
            QVERIFY(reader.OpenKey(Key, false));
            const QString read = reader.ReadString(QStringLiteral("vmex_path"));
            QVERIFY(read == first || read == second);
            leftovers += strays().size() > 2;
            reader.WriteString(QStringLiteral("autre"), QString::number(round));
            QCOMPARE(strays(), QStringList({QStringLiteral("registre.lock"), RegistryStore::ValuesFileName}));
        }
        qInfo("rounds that left a pending store before the next write: %d of 12", leftovers);
    }

    void concurrentWritersKeepEachOthersValues()
    {
        const auto writeMany = [](const QString& prefix) {
            TRegistry registry;
            if (!registry.OpenKey(Key, true))
                return;
            for (int i = 0; i < 40; ++i)
                registry.WriteString(prefix + QString::number(i), prefix);
        };
        std::thread one(writeMany, QStringLiteral("un"));
        std::thread two(writeMany, QStringLiteral("deux"));
        one.join();
        two.join();
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, false));
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(registry.ReadString(QStringLiteral("un") + QString::number(i)), QStringLiteral("un"));
            QCOMPARE(registry.ReadString(QStringLiteral("deux") + QString::number(i)), QStringLiteral("deux"));
        }
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestRegistry)
#include "tst_registry.moc"
