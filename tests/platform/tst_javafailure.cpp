// The failures of a Java start told apart in what java wrote, as Javas old and new write them, and
// the French that explains each.
#include "platform/system/JavaFailure.h"
#include "tests/support/TestSupport.h"
#include <QTest>

Q_DECLARE_METATYPE(TJavaFailure)

namespace {

TJavaFailure Failure(TJavaFailureKind Kind, int ClassVersion, int Supported, const QString& Jar, const QString& Detail)
{
    return {Kind, ClassVersion, Supported, Jar, Detail};
}

}

class TestJavaFailure : public QObject {
    Q_OBJECT

private slots:
    void recognisesWhatJavaSays_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<TJavaFailure>("failure");
        using K = TJavaFailureKind;
        QTest::newRow("a class too new for Java 17")
            << "Java utilisé : Java 17.0.15 (/usr/bin/java)\n"
               "Error: LinkageError occurred while loading main class VmexStandIn\n"
               "\tjava.lang.UnsupportedClassVersionError: VmexStandIn has been compiled by a more recent version of "
               "the Java Runtime (class file version 66.0), this version of the Java Runtime only recognizes class "
               "file versions up to 61.0\n"
               "Le décompileur s'est terminé avec le code de sortie 1."
            << Failure(K::ClassVersionTooNew, 66, 61, {}, {});
        QTest::newRow("a class too new for Java 8")
            << "Exception in thread \"main\" java.lang.UnsupportedClassVersionError: VmexStandIn : Unsupported "
               "major.minor version 61.0\n\tat java.lang.ClassLoader.defineClass1(Native Method)\n"
            << Failure(K::ClassVersionTooNew, 61, 0, {}, {});
        QTest::newRow("no main manifest attribute") << "no main manifest attribute, in /outils/vmex/vmex.jar\n"
                                                    << Failure(K::NoMainManifest, 0, 0, "/outils/vmex/vmex.jar", {});
        QTest::newRow("no Main-Class, as Java 7 says it")
            << "Failed to load Main-Class manifest attribute from\nC:\\outils\\vmex.jar\r\n"
            << Failure(K::NoMainManifest, 0, 0, "C:\\outils\\vmex.jar", {});
        QTest::newRow("a jar that cannot be opened") << "Error: Unable to access jarfile /outils/mon vmex.jar\n"
                                                     << Failure(K::JarInaccessible, 0, 0, "/outils/mon vmex.jar", {});
        QTest::newRow("a jar that cannot be opened, on Windows")
            << "Error: Unable to access jarfile C:\\Program Files\\vmex\\vmex.jar\r\n"
            << Failure(K::JarInaccessible, 0, 0, "C:\\Program Files\\vmex\\vmex.jar", {});
        QTest::newRow("a corrupt jar") << "Error: Invalid or corrupt jarfile /outils/vmex.jar\n"
                                       << Failure(K::JarCorrupt, 0, 0, "/outils/vmex.jar", {});
        QTest::newRow("out of heap, after the decompiler's own lines")
            << "vmex: ligne 1 sur 3, décompilée\nException in thread \"main\" java.lang.OutOfMemoryError: Java heap "
               "space\n\tat VmexStandIn.main(VmexStandIn.java:62)\n"
            << Failure(K::OutOfMemory, 0, 0, {}, "Java heap space");
        QTest::newRow("out of memory, said otherwise")
            << "java.lang.OutOfMemoryError: GC overhead limit exceeded\n"
            << Failure(K::OutOfMemory, 0, 0, {}, "GC overhead limit exceeded");
        QTest::newRow("out of memory, said without a word")
            << "Exception in thread \"main\" java.lang.OutOfMemoryError\n"
            << Failure(K::OutOfMemory, 0, 0, {}, {});
        QTest::newRow("a heap too large to reserve")
            << "Error occurred during initialization of VM\nCould not reserve enough space for 8388608KB object heap\n"
            << Failure(K::OutOfMemory, 0, 0, {}, "Could not reserve enough space for 8388608KB object heap");
        QTest::newRow("the first failure told") << "Error: Unable to access jarfile /a.jar\n"
                                                   "java.lang.OutOfMemoryError: Java heap space\n"
                                                << Failure(K::JarInaccessible, 0, 0, "/a.jar", {});
        QTest::newRow("a decompiler's own error") << "vmex: cannot read /cartes/niveau.bsp: NoSuchFileException\n"
                                                  << TJavaFailure();
        QTest::newRow("nothing") << "" << TJavaFailure();
        QTest::newRow("a word without Java's message") << "the class file version is fine\n" << TJavaFailure();
    }
    void recognisesWhatJavaSays()
    {
        QFETCH(QString, output);
        QFETCH(TJavaFailure, failure);
        const TJavaFailure recognised = RecognizeJavaFailure(output);
        QCOMPARE(int(recognised.Kind), int(failure.Kind));
        QCOMPARE(recognised.ClassVersion, failure.ClassVersion);
        QCOMPARE(recognised.SupportedVersion, failure.SupportedVersion);
        QCOMPARE(recognised.Jar, failure.Jar);
        QCOMPARE(recognised.Detail, failure.Detail);
    }

    // The explanations the real windows show are checked there (tests/forms/tst_javarun.cpp);
    // these are those of what only older Javas say.
    void explainsWhatOlderJavasSay_data()
    {
        QTest::addColumn<TJavaFailure>("failure");
        QTest::addColumn<QString>("text");
        using K = TJavaFailureKind;
        QTest::newRow("none") << TJavaFailure() << QString();
        QTest::newRow("a class too new, the Java's limit untold")
            << Failure(K::ClassVersionTooNew, 61, 0, {}, {})
            << "Le Java qui a lancé ce décompileur est trop ancien : il demande Java 17 ou plus récent (classes de "
               "version 61).\n"
               "Installez Java 17 ou plus récent, ou indiquez son dossier par la variable JAVA_HOME.";
        QTest::newRow("out of memory, untold what")
            << Failure(K::OutOfMemory, 0, 0, {}, {})
            << "Java a manqué de mémoire pendant la décompilation.\n"
               "Fermez d'autres programmes, ou donnez plus de mémoire à Java par la variable d'environnement "
               "JAVA_TOOL_OPTIONS (par exemple -Xmx4g), puis relancez la décompilation.";
        QTest::newRow("no Main-Class, the archive untold")
            << Failure(K::NoMainManifest, 0, 0, {}, {})
            << "Java ne trouve aucune classe principale (Main-Class) dans le manifeste de l'archive : ce n'est "
               "pas un programme que Java peut lancer.\n"
               "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier] : il doit désigner vmex.jar.";
    }
    void explainsWhatOlderJavasSay()
    {
        QFETCH(TJavaFailure, failure);
        QTEST(JavaFailureText(failure), "text");
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestJavaFailure)
#include "tst_javafailure.moc"
