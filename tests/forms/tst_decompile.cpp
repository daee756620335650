#include "forms/DecompileRun.h"
#include "forms/MainForm.h"
#include "platform/system/FileMove.h"
#include "platform/system/Registry.h"
#include "tests/support/TestSupport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

namespace {

const QByteArray kMap = "BSP carte de test\n";

QString StartFailureText()
{
    return QStringLiteral("Impossible de lancer le décompileur.\n"
                          "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");
}

QString MoveFailureText(const QString& Destination, const QString& Result)
{
    return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                          "Vous le trouverez donc non pas ici :\n")
           + Destination + QStringLiteral(" mais là :\n") + Result;
}

QString NoResultText(const QString& Result)
{
    return QStringLiteral("Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n") + Result;
}

quint32 Crc32(const QByteArray& Data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : Data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// What the stand-in writes for a map, so a moved file can be checked byte for byte.
QByteArray StandInResult(const QByteArray& Map)
{
    return QByteArray("versioninfo\n{\n\t\"editorversion\" \"400\"\n\t\"formatversion\" \"100\"\n}\n"
                      "world\n{\n\t\"id\" \"1\"\n\t\"classname\" \"worldspawn\"\n")
           + "\t\"sourcesize\" \"" + QByteArray::number(Map.size()) + "\"\n" + "\t\"sourcecrc32\" \""
           + QByteArray::number(Crc32(Map), 16).rightJustified(8, '0') + "\"\n}\n";
}

QByteArray Read(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

bool Write(const QString& Path, const QByteArray& Content)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

// One start of the stand-in, as it recorded it.
struct Received {
    QStringList Args;
    QString Cwd;
};

QString Unescape(const QString& Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\' && i + 1 < Text.size()) {
            const QChar next = Text[++i];
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            out += Text[i];
        }
    }
    return out;
}

QList<Received> ReadRecords(const QString& Path)
{
    QList<Received> records;
    const QString text = QString::fromUtf8(Read(Path));
    if (text == u"<absent>")
        return records;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"args="))
            records.append(Received {});
        else if (line.startsWith(u"arg[") && !records.isEmpty())
            records.last().Args << Unescape(line.mid(line.indexOf(u"]=") + 2));
        else if (line.startsWith(u"cwd=") && !records.isEmpty())
            records.last().Cwd = Unescape(line.mid(4));
    }
    return records;
}

dev_t DeviceOf(const QString& Path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

enum class Box { None, StartFailure, MoveFailure, NoResult };

}

Q_DECLARE_METATYPE(Box)

class TestDecompile : public QObject {
    Q_OBJECT
    QTemporaryDir settings;
    std::unique_ptr<QTemporaryDir> work;
    QString here; // the work folder as the program sees it, links resolved
    QString jar;
    QString startFolder;
    QByteArray savedPath;

    // {w}: this test's work folder; {jar}: the stand-in.
    QString Expand(QString Text) const
    {
        return Text.replace(QStringLiteral("{w}"), here).replace(QStringLiteral("{jar}"), jar);
    }
    QString W(const QString& Relative) const { return here + u'/' + Relative; }
    QString RecordFile() const { return W(QStringLiteral("record.txt")); }

    static void StoreVmexPath(const QString& Path)
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("Software\\Orvalune"), true));
        registry.WriteString(QStringLiteral("vmex_path"), Path);
    }

    struct RunSeen {
        QList<TestSupport::BoxSeen> Boxes;
        bool LoopRanDuringClick = false;
        bool SettingRead = false;
        bool FieldsKept = false;
    };

    // A fresh main window reading VmexPath from the setting, the two fields filled, then a real
    // click on IB_Decompiler. Every box that opens is recorded and answered with "OK".
    RunSeen ClickDecompile(const QString& VmexPath, const QString& Source, const QString& Destination)
    {
        RunSeen seen;
        StoreVmexPath(VmexPath);
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("main window not exposed");
        seen.SettingRead = main->VmexPathForTesting() == VmexPath;
        main->E_Source->SetText(Source);
        main->E_Destination->SetText(Destination);

        for (int i = 0; i < 2; ++i)
            TestSupport::WhenModal([&seen](QWidget* box) {
                seen.Boxes << TestSupport::Describe(box);
                TestSupport::ClickButton(box, QStringLiteral("OK"));
            });
        // A loop that runs inside the click means the window was not blocked by the wait.
        auto clicking = std::make_shared<bool>(true);
        auto ranInside = std::make_shared<bool>(false);
        QTimer::singleShot(0, [clicking, ranInside] { *ranInside = *clicking; });
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        *clicking = false;
        QCoreApplication::processEvents();
        TestSupport::ClearAnswers();
        seen.LoopRanDuringClick = *ranInside;

        // The run changes neither the fields nor the decompiler location.
        seen.FieldsKept = main->E_Source->Text() == Source && main->E_Destination->Text() == Destination
                          && main->VmexPathForTesting() == VmexPath;
        return seen;
    }

    static void CheckBoxes(const RunSeen& Seen, Box Kind, const QString& Text)
    {
        QVERIFY2(Seen.SettingRead, "VmexPath was not taken from the setting");
        QVERIFY2(Seen.FieldsKept, "the run changed the fields or VmexPath");
        if (Kind == Box::None) {
            QCOMPARE(Seen.Boxes.size(), 0);
            QVERIFY2(!Seen.LoopRanDuringClick, "events were handled while the decompiler ran");
            return;
        }
        QCOMPARE(Seen.Boxes.size(), 1);
        const TestSupport::BoxSeen& box = Seen.Boxes.first();
        QCOMPARE(box.Title, QStringLiteral("Erreur"));
        QCOMPARE(box.Icon, int(QMessageBox::Critical));
        QCOMPARE(box.Buttons, QStringList {QStringLiteral("OK")});
        QCOMPARE(box.Text, Text);
    }

    // The stand-in sees only what follows "-jar <its path>"; that it ran at all shows the path
    // of the jar arrived whole, since no other copy lies there.
    void CheckOneStart(const QString& Source, const QString& JarFolder)
    {
        const QList<Received> records = ReadRecords(RecordFile());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Args, QStringList {Source});
        QCOMPARE(records[0].Cwd, QFileInfo(JarFolder).canonicalFilePath());
    }

private slots:
    void initTestCase()
    {
        jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        QVERIFY(settings.isValid());
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
        startFolder = QDir::currentPath();
        savedPath = qgetenv("PATH");
    }

    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        // Relative names, "_d.vmf" included, land in this test's own folder.
        QVERIFY(QDir::setCurrent(work->path()));
        here = QDir::currentPath();
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(RecordFile()));
    }

    void cleanup()
    {
        TestSupport::ClearAnswers();
        qputenv("PATH", savedPath);
        QDir::setCurrent(startFolder);
        work.reset();
    }

    void planFormsParametersFolderAndResult_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("vmex");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("result");

        QTest::newRow("typical") << "/cartes/niveau.bsp"
                                 << "/outils/vmex/vmex.jar"
                                 << R"(-jar "/outils/vmex/vmex.jar" "/cartes/niveau.bsp")"
                                 << QStringList {"-jar", "/outils/vmex/vmex.jar", "/cartes/niveau.bsp"}
                                 << "/outils/vmex/"
                                 << "/cartes/niveau_d.vmf";
        QTest::newRow("empty decompiler path")
            << "/cartes/niveau.bsp"
            << ""
            << R"(-jar "" "/cartes/niveau.bsp")" << QStringList {"-jar", "", "/cartes/niveau.bsp"} << ""
            << "/cartes/niveau_d.vmf";
        QTest::newRow("decompiler without slash")
            << "/cartes/niveau.bsp"
            << "vmex.jar"
            << R"(-jar "vmex.jar" "/cartes/niveau.bsp")" << QStringList {"-jar", "vmex.jar", "/cartes/niveau.bsp"} << ""
            << "/cartes/niveau_d.vmf";
        QTest::newRow("decompiler at the root")
            << "/c.bsp"
            << "/vmex.jar"
            << R"(-jar "/vmex.jar" "/c.bsp")" << QStringList {"-jar", "/vmex.jar", "/c.bsp"} << "/"
            << "/c_d.vmf";
        QTest::newRow("empty source") << ""
                                      << "/o/vmex.jar"
                                      << R"(-jar "/o/vmex.jar" "")" << QStringList {"-jar", "/o/vmex.jar", ""} << "/o/"
                                      << "_d.vmf";
        QTest::newRow("relative source") << "cartes/niveau.bsp"
                                         << "/o/vmex.jar"
                                         << R"(-jar "/o/vmex.jar" "/ici/cartes/niveau.bsp")"
                                         << QStringList {"-jar", "/o/vmex.jar", "/ici/cartes/niveau.bsp"} << "/o/"
                                         << "/ici/cartes/niveau_d.vmf";
        const QString longFolder = "/" + QString(150, u'd') + "/" + QString(150, u'e') + "/";
        QTest::newRow("over 255 characters") << longFolder + "carte.bsp" << longFolder + "vmex.jar"
                                             << "-jar \"" + longFolder + "vmex.jar\" \"" + longFolder + "carte.bsp\""
                                             << QStringList {"-jar", longFolder + "vmex.jar", longFolder + "carte.bsp"}
                                             << longFolder << longFolder + "carte_d.vmf";
    }

    void planFormsParametersFolderAndResult()
    {
        QFETCH(QString, source);
        QFETCH(QString, vmex);
        const TDecompileRun run = PlanDecompileRun(source, vmex, QStringLiteral("/ici"));
        QTEST(run.Parameters, "parameters");
        QTEST(run.Arguments, "arguments");
        QTEST(run.WorkingDirectory, "folder");
        QTEST(run.ResultName, "result");
    }

    // Paths use {w} for the work folder; the source, when named, holds Map, and the folders
    // "cartes" and "sorties" exist.
    void runEndsAsExpected_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("destinationExisted");
        QTest::addColumn<bool>("staleResult");
        QTest::addColumn<Box>("box");
        QTest::addColumn<bool>("moved");

        const QString src = QStringLiteral("{w}/cartes/niveau.bsp");
        const QString res = QStringLiteral("{w}/cartes/niveau_d.vmf");
        const QString out = QStringLiteral("{w}/sorties/niveau.vmf");
        QTest::newRow("default destination") << src << kMap << res << res << false << false << Box::None << false;
        QTest::newRow("another folder") << src << kMap << out << res << false << false << Box::None << true;
        QTest::newRow("differs only in letter case")
            << src << kMap << "{w}/cartes/Niveau_d.vmf" << res << false << false << Box::None << true;
        QTest::newRow("destination exists") << src << kMap << out << res << true << false << Box::MoveFailure << false;
        QTest::newRow("destination in a missing folder")
            << src << kMap << "{w}/absent/niveau.vmf" << res << false << false << Box::MoveFailure << false;
        QTest::newRow("empty destination") << src << kMap << "" << res << false << false << Box::MoveFailure << false;
        QTest::newRow("empty source") << "" << kMap << out << "_d.vmf" << false << false << Box::NoResult << false;
        QTest::newRow("nothing written") << src << QByteArray("NOTHING\n") << out << res << false << false
                                         << Box::NoResult << false;
        QTest::newRow("nothing written, destination is the result")
            << src << QByteArray("FAIL\n") << res << res << false << false << Box::NoResult << false;
        QTest::newRow("stale result not rewritten")
            << src << QByteArray("NOTHING\n") << out << res << false << true << Box::NoResult << false;
        QTest::newRow("stale result rewritten") << src << kMap << out << res << false << true << Box::None << true;
        QTest::newRow("relative source and destination")
            << "cartes/niveau.bsp" << kMap << "sorties/niveau.vmf" << res << false << false << Box::None << true;
        QTest::newRow("relative default destination")
            << "cartes/niveau.bsp" << kMap << "cartes/niveau_d.vmf" << res << false << false << Box::None << false;
    }

    void runEndsAsExpected()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, map);
        QFETCH(QString, destination);
        QFETCH(QString, result);
        QFETCH(bool, destinationExisted);
        QFETCH(bool, staleResult);
        QFETCH(Box, box);
        QFETCH(bool, moved);
        source = Expand(source);
        destination = Expand(destination);
        result = Expand(result);

        QVERIFY(QDir(here).mkpath(QStringLiteral("cartes")));
        QVERIFY(QDir(here).mkpath(QStringLiteral("sorties")));
        const QString sourceFile = source.isEmpty() ? QString() : QDir::current().absoluteFilePath(source);
        const QString destinationFile
            = destination.isEmpty() ? QString() : QDir::current().absoluteFilePath(destination);
        if (!sourceFile.isEmpty())
            QVERIFY(Write(sourceFile, map));
        const QByteArray oldDestination = "destination d'avant\n";
        if (destinationExisted)
            QVERIFY(Write(destinationFile, oldDestination));
        const QByteArray stale = "résultat d'une autre fois\n";
        if (staleResult) {
            QVERIFY(Write(result, stale));
            QFile file(result);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }

        const RunSeen seen = ClickDecompile(jar, source, destination);

        const QString text = box == Box::MoveFailure ? MoveFailureText(destinationFile, result) : NoResultText(result);
        CheckBoxes(seen, box, text);
        if (QTest::currentDataTag() == QLatin1String("empty destination"))
            QCOMPARE(seen.Boxes.first().Text.split(u'\n').value(2), QStringLiteral(" mais là :"));
        CheckOneStart(sourceFile, QFileInfo(jar).absolutePath());

        const QByteArray fresh = StandInResult(map);
        if (box == Box::NoResult) {
            QCOMPARE(Read(result), staleResult ? stale : QByteArray("<absent>"));
        } else if (moved) {
            QVERIFY2(!QFileInfo::exists(result), "the result is still beside the source");
            QCOMPARE(Read(destinationFile), fresh);
        } else {
            QCOMPARE(Read(result), fresh);
        }
        if (destinationExisted)
            QCOMPARE(Read(destinationFile), oldDestination);
        else if (!moved && destinationFile != result && !destinationFile.isEmpty())
            QVERIFY2(!QFileInfo::exists(destinationFile), "a destination appeared");
        // A relative source is not looked for in the decompiler's folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(jar).absolutePath() + QStringLiteral("/cartes")));
    }

    void startFailureShowsItsBox_data()
    {
        QTest::addColumn<QString>("vmex");
        QTest::addColumn<bool>("noJava");
        QTest::newRow("no java on PATH") << "{jar}" << true;
        QTest::newRow("decompiler folder missing") << "{w}/absent/vmex.jar" << false;
    }

    void startFailureShowsItsBox()
    {
        QFETCH(QString, vmex);
        QFETCH(bool, noJava);
        vmex = Expand(vmex);
        QVERIFY(Write(W(QStringLiteral("cartes/niveau.bsp")), kMap));
        QVERIFY(QDir(here).mkpath(QStringLiteral("bin vide")));
        if (noJava)
            qputenv("PATH", QFile::encodeName(W(QStringLiteral("bin vide"))));

        const RunSeen seen
            = ClickDecompile(vmex, W(QStringLiteral("cartes/niveau.bsp")), W(QStringLiteral("sorties/niveau.vmf")));
        qputenv("PATH", savedPath);

        CheckBoxes(seen, Box::StartFailure, StartFailureText());
        QVERIFY2(!QFileInfo::exists(RecordFile()), "the decompiler ran");
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("cartes/niveau_d.vmf"))));
    }

    // Each path reaches the decompiler as one argument, exactly as typed; nothing is cut,
    // quoted or split.
    void awkwardPathsArriveUnchanged_data()
    {
        QTest::addColumn<QString>("jarFolder");
        QTest::addColumn<QString>("jarName");
        QTest::addColumn<QString>("sourceName");

        QTest::newRow("blanks") << "outils du jeu"
                                << "vmex.jar"
                                << "mes cartes/ma  carte .bsp";
        QTest::newRow("quotes and shell signs") << "l'outil \"vmex\""
                                                << "v\"m'ex.jar"
                                                << "cartes \"x\" $(id);*/la 'carte' \"1\".bsp";
        QTest::newRow("leading dash") << "-outils"
                                      << "-vmex.jar"
                                      << "-cartes/-niveau.bsp";
        QTest::newRow("accents") << "décompileur à Noël"
                                 << "vméx.jar"
                                 << "cartes été/niveau_ïôù.bsp";
        const QString deep = QString(100, u'x') + "/" + QString(100, u'y') + "/" + QString(100, u'z');
        QTest::newRow("over 300 characters") << deep << "vmex.jar" << deep + "/" + QString(60, u'c') + ".bsp";
    }

    void awkwardPathsArriveUnchanged()
    {
        QFETCH(QString, jarFolder);
        QFETCH(QString, jarName);
        QFETCH(QString, sourceName);
        const QString folder = W(jarFolder);
        QVERIFY(QDir().mkpath(folder));
        const QString vmex = folder + "/" + jarName;
        QVERIFY(QFile::copy(jar, vmex));
        const QString source = W(sourceName);
        QVERIFY(Write(source, kMap));
        const QString result = source.left(source.lastIndexOf(u'.')) + QStringLiteral("_d.vmf");
        const QString destination = QFileInfo(source).absolutePath() + QStringLiteral("/sortie ") + jarName + ".vmf";
        if (QTest::currentDataTag() == QLatin1String("over 300 characters")) {
            QVERIFY(source.size() > 300);
            QVERIFY(vmex.size() > 300);
        }

        const RunSeen seen = ClickDecompile(vmex, source, destination);

        CheckBoxes(seen, Box::None, {});
        CheckOneStart(source, folder);
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(Read(destination), StandInResult(kMap));
    }

    void moveToAnotherFileSystem()
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
            QSKIP("no writable /dev/shm here");
        if (DeviceOf(shm) == DeviceOf(work->path()))
            QSKIP("/dev/shm is on the same file system as the temporary folder");
        QTemporaryDir there(shm + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        const QString source = W(QStringLiteral("cartes/niveau.bsp"));
        QVERIFY(Write(source, kMap));
        const QString destination = there.filePath(QStringLiteral("niveau.vmf"));

        const RunSeen seen = ClickDecompile(jar, source, destination);

        CheckBoxes(seen, Box::None, {});
        QVERIFY(!QFileInfo::exists(W(QStringLiteral("cartes/niveau_d.vmf"))));
        QCOMPARE(Read(destination), StandInResult(kMap));
        // The copy leaves nothing else behind on the other side.
        QCOMPARE(QDir(there.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("niveau.vmf")});
    }

    // The result removed by another program while it is copied to another file system: the
    // finished copy is kept at the destination and the box says where it is.
    void resultRemovedDuringTheCopyIsKeptAndNamed()
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (!QFileInfo(shm).isDir() || DeviceOf(shm) == DeviceOf(work->path()))
            QSKIP("/dev/shm is no second file system here");
        QTemporaryDir there(shm + QStringLiteral("/orvalune-XXXXXX"));
        QVERIFY(there.isValid());
        const QString source = W(QStringLiteral("niveau.bsp"));
        QVERIFY(Write(source, kMap));
        const QString destination = there.filePath(QStringLiteral("niveau.vmf"));
        static QString result;
        result = W(QStringLiteral("niveau_d.vmf"));
        MoveFileTestHook = [](TMoveFileStage Stage, const QString&) {
            if (Stage == TMoveFileStage::ChunkCopied)
                QFile::remove(result);
            return true;
        };
        const auto unhook = qScopeGuard([] { MoveFileTestHook = nullptr; });

        const RunSeen seen = ClickDecompile(jar, source, destination);

        CheckBoxes(seen, Box::MoveFailure,
                   QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                  "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve "
                                  "ici :\n")
                       + destination);
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(Read(destination), StandInResult(kMap));
    }
};

ORVALUNE_TEST_MAIN(TestDecompile)
#include "tst_decompile.moc"
