// Which Java a run takes and what the user is told of it, through the real main and batch windows:
// the Java chosen among stand-in JDK folders (tests/support/StandInJava.h), each running the real
// java on the stand-in decompiler and naming itself in its record; the box that names the version
// a jar needs when no Java found can run it; the failures of a Java start explained in the failure
// box, the console keeping what java wrote.
#include "forms/BatchForm.h"
#include "tests/support/ClickDecompile.h"
#include "tests/support/JarMaker.h"
#include "tests/support/StandInJava.h"
#include "tests/support/StandInRecord.h"
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

bool Write(const QString& Path, const QByteArray& Content)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

}

class TestJavaRun : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;
    QString here;

    QString W(const QString& Relative) const { return here + u'/' + Relative; }
    QString Map() const { return W(QStringLiteral("cartes/niveau.bsp")); }
    QString Result() const { return W(QStringLiteral("cartes/niveau_d.vmf")); }
    QString Record() const { return W(QStringLiteral("record.txt")); }

    TestSupport::TClickedRun Decompile(const QString& Jar)
    {
        TestSupport::TClickedRun run = TestSupport::ClickDecompile(Jar, Map(), Result());
        if (!run.Ended)
            qWarning("the run did not end");
        return run;
    }

    QString MakeJar(const QByteArray& Bytes) const
    {
        const QString jar = W(QStringLiteral("outils/vmex.jar"));
        return Write(jar, Bytes) ? jar : QString();
    }

private slots:
    void initTestCase() { TestSupport::FreshConfigFolder(); }

    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        here = QFileInfo(work->path()).canonicalFilePath();
        QVERIFY(Write(Map(), "BSP carte de test\n"));
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(Record()));
    }

    void cleanup()
    {
        TestSupport::ClearAnswers();
        qunsetenv("VMEX_STANDIN_RECORD");
        work.reset();
    }

    // Installed: the stand-in Javas (TStandInJavas); version: the class-file version of the
    // decompiler's main class; chosen: the Java that runs it, or none and the box's text ({w}: the
    // work folder).
    void runsWithTheJavaThatCan_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the PATH's, when it can")
            << QStringList {"path/jdk-17:17.0.2", "home/jdk-21:21.0.1", "jvm/jdk-25:25.0.3"} << 61 << "path/jdk-17"
            << "";
        QTest::newRow("JAVA_HOME's, when the PATH's is too old")
            << QStringList {"path/jdk-11:11.0.22", "home/jdk-17:17.0.2", "jvm/jdk-25:25.0.3"} << 61 << "home/jdk-17"
            << "";
        QTest::newRow("JAVA_HOME's, with none on the PATH")
            << QStringList {"home/jdk-21:21.0.1", "jvm/jdk-25:25.0.3"} << 61 << "home/jdk-21"
            << "";
        QTest::newRow("the newest of the system's, with neither")
            << QStringList {"jvm/jdk-11:11.0.22", "jvm/jdk-25:25.0.3", "jvm/jdk-21:?21.0.1"} << 52 << "jvm/jdk-25"
            << "";
        QTest::newRow("none can: the one found")
            << QStringList {"path/java-17-openjdk-amd64:17.0.15"} << 66 << ""
            << "Ce décompileur demande Java 22 ou plus récent ; Java 17 a été trouvé "
               "({w}/path/java-17-openjdk-amd64).\n"
               "Installez Java 22 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME.";
        QTest::newRow("none can: all those found")
            << QStringList {"path/jdk-17:17.0.15", "jvm/jdk-11:11.0.22", "jvm/jdk-8:1.8.0_392"} << 66 << ""
            << "Ce décompileur demande Java 22 ou plus récent ; Java 17 ({w}/path/jdk-17), Java 11 ({w}/jvm/jdk-11) "
               "et Java 8 ({w}/jvm/jdk-8) ont été trouvés.\n"
               "Installez Java 22 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME.";
        QTest::newRow("none at all") << QStringList {} << 61 << ""
                                     << "Java est introuvable : aucun programme \"java\" dans le PATH, dans JAVA_HOME "
                                        "ni dans {w}/jvm.\n"
                                        "Installez Java 17 ou plus récent pour pouvoir lancer le décompileur.";
    }
    void runsWithTheJavaThatCan()
    {
        QFETCH(QStringList, installed);
        QFETCH(int, version);
        QFETCH(QString, chosen);
        QFETCH(QString, refusal);
        const TestSupport::TStandInJavas javas(here, installed);
        QVERIFY(javas.Made());
        const QString jar = MakeJar(JarMaker::StandInJar(version));

        const TestSupport::TClickedRun seen = Decompile(jar);

        const QList<TestSupport::TStandInStart> starts = TestSupport::ReadStandInRecord(Record());
        if (!refusal.isEmpty()) {
            QCOMPARE(seen.Boxes.size(), 1);
            QCOMPARE(seen.Boxes[0].Title, QStringLiteral("Erreur"));
            QCOMPARE(seen.Boxes[0].Text, QString(refusal).replace(QStringLiteral("{w}"), here));
            QVERIFY2(starts.isEmpty(), "the decompiler ran");
            QVERIFY(seen.ConsoleText.isEmpty());
            return;
        }
        QCOMPARE(seen.Boxes.size(), 0);
        QCOMPARE(starts.size(), 1);
        const QString launcher = TestSupport::StandInLauncher(W(chosen));
        QCOMPARE(starts[0].Java, launcher);
        // The command line as ever, in the decompiler's folder: only the program differs.
        QCOMPARE(starts[0].Arguments, QStringList {Map()});
        QCOMPARE(starts[0].Jar, jar);
        QCOMPARE(starts[0].WorkingDirectory, W(QStringLiteral("outils")));
        QVERIFY(QFileInfo(Result()).size() > 0);
        const QStringList lines = seen.ConsoleText.split(u'\n');
        const QString named = installed.filter(chosen + u':').value(0).section(u':', 1).remove(u'?');
        QCOMPARE(lines.value(0), QStringLiteral("Java utilisé : Java %1 (%2)").arg(named, launcher));
    }

    // What java says of a start it could not make, or of a decompiler that ran out of memory, is
    // explained before the rest of the failure box; the console keeps java's own words. Jar:
    // "standin <version>", "no main class", "text"; {j}: the decompiler's path, {r}: the result.
    void javasFailuresAreExplained_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("jar");
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("javaSaid");
        // Java 25 by its release file, the real java 17 underneath: too old for a class of Java 22.
        QTest::newRow("a class too new for the Java")
            << QStringList {"jvm/jdk-25:25.0.3"} << "standin 66" << QByteArray("BSP\n")
            << "Java 17 ne peut pas lancer ce décompileur : il demande Java 22 ou plus récent (classes de version 66, "
               "quand Java 17 lit jusqu'à la version 61).\n"
               "Installez Java 22 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME."
            << "has been compiled by a more recent version of the Java Runtime (class file version 66.0)";
        QTest::newRow("no main manifest attribute")
            << QStringList {"path/jdk-17:17.0.15"} << "no main class" << QByteArray("BSP\n")
            << "Java ne trouve aucune classe principale (Main-Class) dans le manifeste de {j} : ce n'est pas un "
               "programme que Java peut lancer.\n"
               "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier] : il doit désigner vmex.jar."
            << "no main manifest attribute, in {j}";
        QTest::newRow("a jar that is no archive")
            << QStringList {"path/jdk-17:17.0.15"} << "text" << QByteArray("BSP\n")
            << "Java n'a pas pu lire le décompileur {j} : ce n'est pas une archive Java valide (fichier endommagé ou "
               "incomplet).\n"
               "Procurez-vous de nouveau vmex.jar, puis choisissez-le en cliquant sur [Modifier]."
            << "Error: Invalid or corrupt jarfile {j}";
        QTest::newRow("out of memory")
            << QStringList {"path/jdk-17:17.0.15"} << "standin 61" << QByteArray("MEMORY\n")
            << "Java a manqué de mémoire pendant la décompilation (Java heap space).\n"
               "Fermez d'autres programmes, ou donnez plus de mémoire à Java par la variable d'environnement "
               "JAVA_TOOL_OPTIONS (par exemple -Xmx4g), puis relancez la décompilation."
            << "Exception in thread \"main\" java.lang.OutOfMemoryError: Java heap space";
    }
    void javasFailuresAreExplained()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, jar);
        QFETCH(QByteArray, map);
        QFETCH(QString, explanation);
        QFETCH(QString, javaSaid);
        const TestSupport::TStandInJavas javas(here, installed);
        QVERIFY(javas.Made());
        QVERIFY(Write(Map(), map));
        JarMaker::TArchive noMain;
        noMain.Entries.push_back({"META-INF/MANIFEST.MF", JarMaker::Manifest({})});
        noMain.Entries.push_back({"VmexStandIn.class", JarMaker::StandInClass()});
        const QString path = MakeJar(jar == u"no main class" ? JarMaker::Zip(noMain)
                                     : jar == u"text"        ? QByteArray("Ceci n'est pas une archive.\n")
                                                             : JarMaker::StandInJar(jar.section(u' ', 1).toInt()));
        QVERIFY(!path.isEmpty());

        const TestSupport::TClickedRun seen = Decompile(path);

        QCOMPARE(seen.Boxes.size(), 1);
        QCOMPARE(seen.Boxes[0].Title, QStringLiteral("Erreur"));
        QCOMPARE(seen.Boxes[0].Text, explanation.replace(QStringLiteral("{j}"), path)
                                         + QStringLiteral("\nLe décompileur a échoué (code de sortie 1).\n"
                                                          "Il n'a produit aucun fichier résultat.\n"
                                                          "Fichier attendu :\n")
                                         + Result());
        QVERIFY2(seen.ConsoleText.contains(javaSaid.replace(QStringLiteral("{j}"), path)),
                 qPrintable(seen.ConsoleText));
        QVERIFY(!QFileInfo::exists(Result()));
    }

    // A jar that java cannot open (one that nobody may read, even the administrator).
    void aJarJavaCannotOpen()
    {
        const TestSupport::TStandInJavas javas(here, {"path/jdk-17:17.0.15"});
        QVERIFY(javas.Made());
        QString jar = MakeJar(JarMaker::StandInJar());
        QVERIFY(QFile::setPermissions(jar, QFileDevice::Permissions()));
        if (QFile file(jar); file.open(QIODevice::ReadOnly)) {
            // As root: a file of the system's that no one reads.
            jar = QStringLiteral("/proc/sys/vm/drop_caches");
            if (!QFileInfo(jar).isFile() || QFile(jar).open(QIODevice::ReadOnly))
                QSKIP("no file here that nobody can read");
        }
        const TestSupport::TClickedRun seen = Decompile(jar);
        QCOMPARE(seen.Boxes.size(), 1);
        QCOMPARE(seen.Boxes[0].Text.section(u'\n', 0, 1),
                 QStringLiteral("Java n'a pas pu ouvrir le décompileur %1.\n"
                                "Vérifiez que le fichier existe et que vous avez le droit de le lire, ou "
                                "choisissez-le de nouveau en cliquant sur [Modifier].")
                     .arg(jar));
        QVERIFY2(seen.ConsoleText.contains(QStringLiteral("Error: Unable to access jarfile ") + jar),
                 qPrintable(seen.ConsoleText));
    }

    // A batch takes its Java as one map does: refused before the batch window opens when no Java
    // found can run the jar; a map's failure explained in its row and in the summary.
    void aBatchAlike()
    {
        const TestSupport::TStandInJavas javas(here, {"path/jdk-11:11.0.22", "jvm/jdk-17:17.0.15"});
        QVERIFY(javas.Made());
        QVERIFY(Write(W(QStringLiteral("cartes/a.bsp")), "BSP a\n"));
        QVERIFY(Write(W(QStringLiteral("cartes/m.bsp")), "MEMORY\n"));
        QVERIFY(QDir().mkpath(W(QStringLiteral("sorties"))));
        QList<TestSupport::BoxSeen> boxes;
        const auto batchOf = [&](const QString& Jar) {
            TestSupport::StoreVmexPath(Jar);
            auto main = std::make_unique<TMainForm>(Application);
            main->Show();
            main->OpenSources({W(QStringLiteral("cartes/a.bsp")), W(QStringLiteral("cartes/m.bsp"))});
            main->E_Destination->SetText(W(QStringLiteral("sorties")));
            TestSupport::WhenModal([&boxes](QWidget* Box) {
                boxes << TestSupport::Describe(Box);
                TestSupport::ClickButton(Box, QStringLiteral("OK"));
            });
            QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
            return main;
        };

        const std::unique_ptr<TMainForm> refused = batchOf(MakeJar(JarMaker::StandInJar(66)));
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY(!refused->Batch());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text.section(u'\n', 0, 0),
                 QStringLiteral("Ce décompileur demande Java 22 ou plus récent ; Java 11 (%1) et Java 17 (%2) ont "
                                "été trouvés.")
                     .arg(W(QStringLiteral("path/jdk-11")), W(QStringLiteral("jvm/jdk-17"))));
        QVERIFY(!QFileInfo::exists(Record()));

        boxes.clear();
        const std::unique_ptr<TMainForm> main = batchOf(MakeJar(JarMaker::StandInJar(61)));
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QVERIFY(QTest::qWaitFor([batch, &boxes] { return !batch->Running() && !boxes.isEmpty(); }, 120000));
        const QString memory = QStringLiteral("Java a manqué de mémoire pendant la décompilation (Java heap space).");
        QCOMPARE(boxes[0].Text, batch->Summary());
        QVERIFY2(batch->Summary().endsWith(QStringLiteral("m.bsp : ") + memory), qPrintable(batch->Summary()));
        QCOMPARE(batch->LB_Cartes->GetItem(1)->SubText, QStringLiteral("échec : ") + memory);
        const QList<TestSupport::TStandInStart> starts = TestSupport::ReadStandInRecord(Record());
        QCOMPARE(starts.size(), 2);
        for (const TestSupport::TStandInStart& start : starts)
            QCOMPARE(start.Java, TestSupport::StandInLauncher(W(QStringLiteral("jvm/jdk-17"))));
    }
};

ORVALUNE_TEST_MAIN(TestJavaRun)
#include "tst_javarun.moc"
