// Which Java runs a jar: the PATH's when it can, else JAVA_HOME's, else the newest of the system's
// that can; each Java's version from its release file or from `java -version`, asked once. The
// Javas are stand-in folders (tests/support/StandInJava.h), and PATH, JAVA_HOME and the system's
// folder are the test's own, so that the machine's Javas play no part.
#include "platform/core/TestHooks.h"
#include "platform/system/JavaFinder.h"
#include "tests/support/JarMaker.h"
#include "tests/support/StandInJava.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestJavaFinder : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;

    QString W(const QString& Relative) const { return work->filePath(Relative); }

    std::unique_ptr<TestSupport::TStandInJavas> javas;

    void Install(const QStringList& Descriptions)
    {
        javas = std::make_unique<TestSupport::TStandInJavas>(work->path(), Descriptions);
        QVERIFY(javas->Made());
    }

    // The folders of Found, as the descriptions name them.
    QStringList Folders(const std::vector<TJava>& Found) const
    {
        QStringList folders;
        for (const TJava& java : Found)
            folders << javas->Folder(java.Home);
        return folders;
    }

private slots:
    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }

    void cleanup()
    {
        javas.reset();
        TestHooks::JavaInstallFolder.clear();
        work.reset();
    }

    void versionsAsJavasWriteThem_data()
    {
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("major");
        QTest::newRow("Debian's OpenJDK 17")
            << QByteArray("IMPLEMENTOR=\"Debian\"\nJAVA_RUNTIME_VERSION=\"17.0.15+6-Debian-1deb12u1\"\n"
                          "JAVA_VERSION=\"17.0.15\"\nJAVA_VERSION_DATE=\"2025-04-15\"\n")
            << QByteArray("openjdk version \"17.0.15\" 2025-04-15\nOpenJDK Runtime Environment (build "
                          "17.0.15+6-Debian-1deb12u1)\nOpenJDK 64-Bit Server VM (build 17.0.15+6-Debian-1deb12u1, "
                          "mixed mode, sharing)\n")
            << "17.0.15" << 17;
        QTest::newRow("Temurin 25, with CR LF")
            << QByteArray("IMPLEMENTOR=\"Eclipse Adoptium\"\r\nIMPLEMENTOR_VERSION=\"Temurin-25.0.3+9\"\r\n"
                          "JAVA_VERSION=\"25.0.3\"\r\n")
            << QByteArray("openjdk version \"25.0.3\" 2026-04-21 LTS\r\nOpenJDK Runtime Environment Temurin-25.0.3+9 "
                          "(build 25.0.3+9-LTS)\r\n")
            << "25.0.3" << 25;
        QTest::newRow("Oracle's Java 8")
            << QByteArray("JAVA_VERSION=\"1.8.0_392\"\nOS_NAME=\"Windows\"\n")
            << QByteArray("java version \"1.8.0_392\"\nJava(TM) SE Runtime Environment (build 1.8.0_392-b08)\n")
            << "1.8.0_392" << 8;
        QTest::newRow("an early access build, options picked up first")
            << QByteArray("JAVA_VERSION=\"22-ea\"\n")
            << QByteArray("Picked up JAVA_TOOL_OPTIONS: -Xmx2g\nopenjdk version \"22-ea\" 2024-03-19\n") << "22-ea"
            << 22;
        QTest::newRow("a bare major") << QByteArray("JAVA_VERSION=21\n")
                                      << QByteArray("openjdk version \"21\" 2023-09-19\n") << "21" << 21;
    }
    void versionsAsJavasWriteThem()
    {
        QFETCH(QByteArray, release);
        QFETCH(QByteArray, answer);
        QTEST(VersionInRelease(release), "version");
        QTEST(VersionInVersionOutput(answer), "version");
        QTEST(JavaMajorOf(VersionInRelease(release)), "major");
    }

    void whatIsNoVersion()
    {
        QCOMPARE(VersionInRelease("JAVA_RUNTIME_VERSION=\"17.0.15+6\"\nOS_NAME=\"Linux\"\n"), QString());
        QCOMPARE(VersionInVersionOutput("Unrecognized option: -version\nError: Could not create the Java VM.\n"),
                 QString());
        for (const char* none : {"", "abc", "0", "-1", "1.", ".8"})
            QVERIFY2(JavaMajorOf(QString::fromLatin1(none)) == (QByteArray(none) == "1." ? 1 : 0), none);
        QCOMPARE(JavaMajorOf(u"1.4.2_19"), 4);
        QCOMPARE(JavaMajorOf(u"99999999999999"), 999999);
    }

    // Found: each Java's major version, 0 unknown; picked: the index taken, -1 none.
    void pickJava_data()
    {
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("picked");
        QTest::newRow("the first, when the jar does not say") << QList<int> {8, 25} << 0 << 0;
        QTest::newRow("an unknown first, when the jar does not say") << QList<int> {0, 25} << 0 << 0;
        QTest::newRow("the first that fits") << QList<int> {11, 17, 25} << 17 << 1;
        QTest::newRow("exactly the version needed") << QList<int> {22} << 22 << 0;
        QTest::newRow("a known one before an unknown one") << QList<int> {0, 11, 21} << 17 << 2;
        QTest::newRow("an unknown one when none known fits") << QList<int> {11, 0, 0} << 17 << 1;
        QTest::newRow("none fits") << QList<int> {8, 11, 17} << 22 << -1;
        QTest::newRow("none found") << QList<int> {} << 17 << -1;
    }
    void pickJava()
    {
        QFETCH(QList<int>, found);
        QFETCH(int, needed);
        QFETCH(int, picked);
        std::vector<TJava> weighed;
        for (int major : found)
            weighed.push_back({QStringLiteral("/j%1/bin/java").arg(weighed.size()), {}, {}, major});
        const std::optional<size_t> index = PickJava(weighed, needed);
        QCOMPARE(index ? int(*index) : -1, picked);
    }

    // Installed: the stand-ins (TStandInJavas); order: the folders of the Javas found, in the
    // order they are weighed; chosen: the one that runs a jar of class-file version 61 (Java 17).
    void findsAndChooses_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the PATH's, when it can")
            << QStringList {"path/jdk-17:17.0.2", "home/jdk-21:21.0.1", "jvm/jdk-25:25.0.3"}
            << QStringList {"path/jdk-17", "home/jdk-21", "jvm/jdk-25"} << "path/jdk-17";
        QTest::newRow("JAVA_HOME's, when the PATH's is too old")
            << QStringList {"path/jdk-11:11.0.22", "home/jdk-17:17.0.2", "jvm/jdk-25:25.0.3"}
            << QStringList {"path/jdk-11", "home/jdk-17", "jvm/jdk-25"} << "home/jdk-17";
        QTest::newRow("JAVA_HOME's, when there is none on the PATH")
            << QStringList {"home/jdk-21:21.0.1", "jvm/jdk-25:25.0.3"} << QStringList {"home/jdk-21", "jvm/jdk-25"}
            << "home/jdk-21";
        QTest::newRow("the newest of the system's that can")
            << QStringList {"path/jre8:1.8.0_392", "jvm/jdk-11:11.0.22", "jvm/jdk-21:21.0.1", "jvm/jdk-25:25.0.3",
                            "jvm/jdk-17:17.0.2"}
            << QStringList {"path/jre8", "jvm/jdk-25", "jvm/jdk-21", "jvm/jdk-17", "jvm/jdk-11"} << "jvm/jdk-25";
        QTest::newRow("versions told by java -version")
            << QStringList {"path/sans-release:?11.0.2", "jvm/a:?17.0.9", "jvm/b:?21.0.1"}
            << QStringList {"path/sans-release", "jvm/b", "jvm/a"} << "jvm/b";
        QTest::newRow("an unknown version, when none known can")
            << QStringList {"path/muet:", "jvm/vieux:11.0.22"} << QStringList {"path/muet", "jvm/vieux"} << "path/muet";
        QTest::newRow("none that can") << QStringList {"path/jre8:1.8.0_392", "jvm/jdk-11:11.0.22"}
                                       << QStringList {"path/jre8", "jvm/jdk-11"} << "";
        QTest::newRow("none at all") << QStringList {} << QStringList {} << "";
    }
    void findsAndChooses()
    {
        QFETCH(QStringList, installed);
        Install(installed);
        const QString jar = W(QStringLiteral("vmex.jar"));
        QFile file(jar);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(JarMaker::StandInJar()) > 0);
        file.close();

        const TJavaChoice choice = ChooseJavaFor(jar);
        QCOMPARE(choice.Needed, 17);
        QTEST(Folders(choice.Found), "order");
        QFETCH(QString, chosen);
        QCOMPARE(choice.Chosen ? Folders({*choice.Chosen}).value(0) : QString(), chosen);
        if (choice.Chosen)
            QCOMPARE(choice.Chosen->Program, TestSupport::StandInLauncher(W(chosen)));
        QCOMPARE(JavaRefusalText(choice).isEmpty(), !chosen.isEmpty());
    }

    // However many ways lead to one Java (the PATH, JAVA_HOME, a link in the system's folder),
    // it is weighed once, first where the PATH finds it.
    void oneJavaIsWeighedOnce()
    {
        Install({"path/jdk-17:17.0.2", "jvm/jdk-21:21.0.1"});
        qputenv("JAVA_HOME", QFile::encodeName(W(QStringLiteral("path/jdk-17"))));
        QVERIFY(QFile::link(W(QStringLiteral("path/jdk-17")), W(QStringLiteral("jvm/java-17-lien"))));
        QVERIFY(QFile::link(W(QStringLiteral("jvm/jdk-21")), W(QStringLiteral("jvm/java-1.21-lien"))));
        const std::vector<TJava> found = FindJavas();
        QCOMPARE(Folders(found), QStringList({"path/jdk-17", "jvm/jdk-21"}));
        QCOMPARE(found[0].Version, QStringLiteral("17.0.2"));
    }

    // A Java without a release file is asked its version once while the program runs, and again
    // only once it is another file.
    void versionIsAskedOnce()
    {
        Install({"jvm/muet:?21.0.4"});
        const QString home = W(QStringLiteral("jvm/muet"));
        const QString launcher = TestSupport::StandInLauncher(home);
        QCOMPARE(JavaAt(launcher).Version, QStringLiteral("21.0.4"));
        QCOMPARE(JavaAt(launcher).Major, 21);
        QCOMPARE(FindJavas().size(), size_t(1));
        QCOMPARE(TestSupport::VersionQuestions(home), 1);

        QFile::remove(launcher);
        QVERIFY(TestSupport::MakeStandInJava(home, {}, QStringLiteral("22.0.1+8")));
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(JavaAt(launcher).Version, QStringLiteral("22.0.1+8"));
        QCOMPARE(TestSupport::VersionQuestions(home), 2);
    }

    // A launcher that never answers holds nothing up for long: its version is unknown.
    void aJavaThatHangsIsLeftUnknown()
    {
        Install({});
        const QString launcher = W(QStringLiteral("pendu/bin/java"));
        QVERIFY(QDir().mkpath(W(QStringLiteral("pendu/bin"))));
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nexec /bin/sleep 120\n") > 0);
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        file.close();
        QElapsedTimer clock;
        clock.start();
        const TJava java = JavaAt(launcher);
        QCOMPARE(java.Version, QString());
        QCOMPARE(java.Major, 0);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    }

    // What the user is told: before the start, when no Java can run the jar; in the console,
    // which Java runs it.
    void texts()
    {
        TJavaChoice choice;
        choice.Needed = 22;
        TestHooks::JavaInstallFolder = QStringLiteral("/usr/lib/jvm");
        QCOMPARE(JavaRefusalText(choice),
                 QStringLiteral("Java est introuvable : aucun programme \"java\" dans le PATH, dans JAVA_HOME ni dans "
                                "/usr/lib/jvm.\nInstallez Java 22 ou plus récent pour pouvoir lancer le décompileur."));
        choice.Needed = 0;
        QCOMPARE(JavaRefusalText(choice).section(u'\n', 1),
                 QStringLiteral("Installez Java pour pouvoir lancer le décompileur."));
        choice.Needed = 22;
        choice.Found = {{"/usr/bin/java", "/usr/lib/jvm/java-17-openjdk-amd64", "17.0.15", 17}};
        QCOMPARE(
            JavaRefusalText(choice),
            QStringLiteral("Ce décompileur demande Java 22 ou plus récent ; Java 17 a été trouvé "
                           "(/usr/lib/jvm/java-17-openjdk-amd64).\n"
                           "Installez Java 22 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME."));
        choice.Found.push_back({"/opt/jdk-11/bin/java", "/opt/jdk-11", "11.0.22", 11});
        choice.Found.push_back({"/usr/lib/jvm/java-8/bin/java", "/usr/lib/jvm/java-8", "1.8.0_392", 8});
        QCOMPARE(JavaRefusalText(choice).section(u'\n', 0, 0),
                 QStringLiteral("Ce décompileur demande Java 22 ou plus récent ; Java 17 "
                                "(/usr/lib/jvm/java-17-openjdk-amd64), Java 11 (/opt/jdk-11) et Java 8 "
                                "(/usr/lib/jvm/java-8) ont été trouvés."));

        choice.Chosen = choice.Found.front();
        QCOMPARE(JavaRefusalText(choice), QString());
        QCOMPARE(JavaUsedText(choice), QStringLiteral("Java utilisé : Java 17.0.15 (/usr/bin/java)"));
        choice.Chosen->Version.clear();
        choice.Jar.Status = TJarStatus::NoMainClass;
        QCOMPARE(JavaUsedText(choice),
                 QStringLiteral("Java utilisé : /usr/bin/java (version inconnue) ; la version de Java que demande le "
                                "décompileur n'a pas pu être lue : son manifeste ne nomme aucune classe principale "
                                "(Main-Class)."));
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestJavaFinder)
#include "tst_javafinder.moc"
