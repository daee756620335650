// The Java archive reader: the main class and its class-file version from archives as the jar tool
// and other zip writers lay them out, and a clear refusal, after reading little, of those that are
// damaged, lie about their sizes or would inflate without end.
#include "platform/core/Limits.h"
#include "platform/system/JarReader.h"
#include "tests/support/JarMaker.h"
#include "tests/support/TestSupport.h"
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

namespace {

using namespace JarMaker;

// A buffer that counts the bytes read from it.
class TCountingBuffer : public QBuffer {
public:
    explicit TCountingBuffer(QByteArray* Data) : QBuffer(Data) {}
    qint64 BytesRead = 0;

protected:
    qint64 readData(char* Data, qint64 Size) override
    {
        const qint64 got = QBuffer::readData(Data, Size);
        BytesRead += std::max<qint64>(got, 0);
        return got;
    }
};

QByteArray Archive(std::vector<TEntry> Entries, bool Zip64 = false, const QByteArray& Before = {})
{
    TArchive archive;
    archive.Entries = std::move(Entries);
    archive.Zip64 = Zip64;
    archive.Before = Before;
    return Zip(archive);
}

// The manifest and the class of a main class Name, each as given.
QByteArray WithMain(const QByteArray& Manifest, const QByteArray& Name = "Carte", int Version = 61)
{
    return Archive({{"META-INF/MANIFEST.MF", Manifest}, {Name + ".class", ClassHead(Version)}});
}

// The 32-bit field at Offset from the start of the end record set to Value.
QByteArray WithEndField(QByteArray Zip, int Offset, quint32 Value, int Bytes = 4)
{
    char* at = Zip.data() + Zip.size() - 22 + Offset;
    if (Bytes == 2)
        qToLittleEndian<quint16>(quint16(Value), at);
    else
        qToLittleEndian<quint32>(Value, at);
    return Zip;
}

// Empty stored deflate blocks, not the last: input that never yields a byte.
QByteArray EmptyBlocks(qint64 Count)
{
    QByteArray blocks;
    for (qint64 i = 0; i < Count; ++i)
        blocks.append("\x00\x00\x00\xff\xff", 5);
    return blocks;
}

}

Q_DECLARE_METATYPE(TJarStatus)

class TestJarReader : public QObject {
    Q_OBJECT

private slots:
    // Every archive is read from memory, and what it costs is counted: a refusal reads little of
    // what the archive claims or would inflate to. text is what the user is told of a refusal.
    void readsOrRefusesWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("jar");
        QTest::addColumn<TJarStatus>("status");
        QTest::addColumn<QString>("mainClass");
        QTest::addColumn<int>("classVersion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("mostRead");

        const qint64 small = 256 * 1024;
        const QByteArray manifest = Manifest("Carte");
        QTest::newRow("the stand-in, deflated")
            << StandInJar() << TJarStatus::Read << "VmexStandIn" << 61 << "" << small;
        QTest::newRow("the stand-in, stored")
            << StandInJar(0, false) << TJarStatus::Read << "VmexStandIn" << 61 << "" << small;
        QTest::newRow("built for Java 22") << StandInJar(66) << TJarStatus::Read << "VmexStandIn" << 66 << "" << small;
        QTest::newRow("built for Java 8")
            << WithMain(manifest, "Carte", 52) << TJarStatus::Read << "Carte" << 52 << "" << small;
        QTest::newRow("a main class in a package") << Archive(
            {{"META-INF/MANIFEST.MF", Manifest("org.carte.Principale")}, {"org/carte/Principale.class", ClassHead(69)}})
                                                   << TJarStatus::Read << "org.carte.Principale" << 69 << "" << small;
        QTest::newRow("zip64 records") << Archive({{"META-INF/MANIFEST.MF", manifest}, {"Carte.class", ClassHead(65)}},
                                                  true)
                                       << TJarStatus::Read << "Carte" << 65 << "" << small;
        const QByteArray stub = "#!/bin/sh\nexec java -jar \"$0\" \"$@\"\n";
        QTest::newRow("a launcher stub before the zip")
            << Archive({{"META-INF/MANIFEST.MF", manifest}, {"Carte.class", ClassHead(61)}}, false, stub)
            << TJarStatus::Read << "Carte" << 61 << "" << small;
        QTest::newRow("zip64 after a stub")
            << Archive({{"META-INF/MANIFEST.MF", manifest}, {"Carte.class", ClassHead(61)}}, true, stub)
            << TJarStatus::Read << "Carte" << 61 << "" << small;
        QTest::newRow("Main-Class continued on the next line")
            << WithMain("Manifest-Version: 1.0\r\nMain-Class: org.carte.Princ\r\n ipale\r\n\r\n",
                        "org/carte/Principale")
            << TJarStatus::Read << "org.carte.Principale" << 61 << "" << small;
        QTest::newRow("line feeds, and a header name in lower case")
            << WithMain("Manifest-Version: 1.0\nmain-class:   Carte  \n\n") << TJarStatus::Read << "Carte" << 61 << ""
            << small;
        QTest::newRow("carriage returns alone") << WithMain("Manifest-Version: 1.0\rMain-Class: Carte\r\r")
                                                << TJarStatus::Read << "Carte" << 61 << "" << small;
        QTest::newRow("a manifest named in lower case")
            << Archive({{"meta-inf/manifest.mf", manifest}, {"Carte.class", ClassHead(61)}}) << TJarStatus::Read
            << "Carte" << 61 << "" << small;
        // A signed archive's manifest goes on with the digest of every entry: only its main
        // section is read.
        QByteArray digests;
        for (int i = 0; digests.size() < 3 * 1024 * 1024; ++i)
            digests += "Name: org/carte/Classe" + QByteArray::number(i)
                       + ".class\r\nSHA-256-Digest: " + QByteArray::number(qHash(i), 36).repeated(4) + "\r\n\r\n";
        QTest::newRow("a signed archive's manifest of 3 MiB")
            << WithMain(manifest + digests) << TJarStatus::Read << "Carte" << 61 << "" << small;
        QTest::newRow("a manifest of 1 GB claimed, deflated") << Archive(
            {{"META-INF/MANIFEST.MF", manifest, true, false, qint64(1) << 30}, {"Carte.class", ClassHead(61)}})
                                                              << TJarStatus::Read << "Carte" << 61 << "" << small;

        QTest::newRow("no manifest") << Archive({{"Carte.class", ClassHead(61)}}) << TJarStatus::NoManifest << "" << 0
                                     << "l'archive n'a pas de manifeste (META-INF/MANIFEST.MF)." << small;
        QTest::newRow("no Main-Class") << WithMain(Manifest({})) << TJarStatus::NoMainClass << "" << 0
                                       << "son manifeste ne nomme aucune classe principale (Main-Class)." << small;
        QTest::newRow("Main-Class in a later section only")
            << WithMain("Manifest-Version: 1.0\r\n\r\nName: Carte.class\r\nMain-Class: Carte\r\n\r\n")
            << TJarStatus::NoMainClass << "" << 0 << "son manifeste ne nomme aucune classe principale (Main-Class)."
            << small;
        QTest::newRow("the main class missing")
            << Archive({{"META-INF/MANIFEST.MF", Manifest("Absente")}, {"Carte.class", ClassHead(61)}})
            << TJarStatus::NoClassFile << "Absente" << 0 << "sa classe principale Absente n'est pas dans l'archive."
            << small;
        QTest::newRow("the main class no class file")
            << Archive({{"META-INF/MANIFEST.MF", manifest}, {"Carte.class", "Bonjour, ceci est du texte."}})
            << TJarStatus::NotAClass << "Carte" << 0 << "sa classe principale Carte n'est pas une classe Java."
            << small;
        QTest::newRow("empty") << QByteArray() << TJarStatus::NotZip << "" << 0
                               << "ce n'est pas une archive Java (zip)." << small;
        QTest::newRow("text, not a zip") << QByteArray("Ceci n'est pas une archive.\n").repeated(4000)
                                         << TJarStatus::NotZip << "" << 0 << "ce n'est pas une archive Java (zip)."
                                         << small;
        QTest::newRow("truncated: the end record cut") << StandInJar().chopped(10) << TJarStatus::NotZip << "" << 0
                                                       << "ce n'est pas une archive Java (zip)." << small;
        QTest::newRow("truncated: its first half only")
            << StandInJar().left(StandInJar().size() / 2) << TJarStatus::NotZip << "" << 0
            << "ce n'est pas une archive Java (zip)." << small;
        QTest::newRow("truncated: its beginning gone") << StandInJar().mid(200) << TJarStatus::Damaged << "" << 0
                                                       << "l'archive est endommagée (répertoire central)." << small;
        QTest::newRow("a manifest of 1 GB claimed, stored")
            << ClaimingManifest(quint64(1) << 30) << TJarStatus::Damaged << "" << 0
            << "l'archive est endommagée (manifeste)." << small;
        // 16 MiB of one header line, a few kilobytes deflated.
        QTest::newRow("a zip bomb: a manifest inflating to 16 MiB")
            << InflatingManifest(qint64(16) << 20) << TJarStatus::TooLarge << "" << 0
            << QStringLiteral("l'archive dépasse la taille permise (section principale du manifeste : %1 octets "
                              "au plus).")
                   .arg(Limits::JarManifestBytes)
            << small;
        QTest::newRow("one header line beyond the bound, stored")
            << WithMain("Manifest-Version: 1.0\r\nX-Remplissage: " + QByteArray(3 << 19, 'A')) << TJarStatus::TooLarge
            << "" << 0
            << QStringLiteral("l'archive dépasse la taille permise (section principale du manifeste : %1 octets "
                              "au plus).")
                   .arg(Limits::JarManifestBytes)
            << (qint64(2) << 20);
        QTest::newRow("a class that inflates to nothing, 3 MiB of it")
            << Archive({{"META-INF/MANIFEST.MF", manifest},
                        {"Carte.class", EmptyBlocks((qint64(3) << 20) / 5), true, true, 1000}})
            << TJarStatus::TooLarge << "Carte" << 0
            << QStringLiteral("l'archive dépasse la taille permise (classe principale Carte : %1 octets au plus).")
                   .arg(Limits::JarEntryBytes)
            << Limits::JarEntryBytes + small;
        QTest::newRow("a central directory beyond the bound")
            << WithEndField(StandInJar(), 12, quint32(Limits::JarDirectoryBytes + 1)) << TJarStatus::TooLarge << "" << 0
            << QStringLiteral("l'archive dépasse la taille permise (répertoire central : %1 octets au plus).")
                   .arg(Limits::JarDirectoryBytes)
            << small;
        QTest::newRow("a central directory beyond the file")
            << WithEndField(StandInJar(), 16, 0x7ffffff0) << TJarStatus::Damaged << "" << 0
            << "l'archive est endommagée (répertoire central)." << small;
        QTest::newRow("a central directory larger than the file")
            << WithEndField(StandInJar(), 12, 0x00fffff0) << TJarStatus::Damaged << "" << 0
            << "l'archive est endommagée (répertoire central)." << small;
        QTest::newRow("a local header beyond the directory") << Archive(
            {{"META-INF/MANIFEST.MF", manifest, true, false, -1, -1, 0x7ffffff0}, {"Carte.class", ClassHead(61)}})
                                                             << TJarStatus::Damaged << "" << 0
                                                             << "l'archive est endommagée (manifeste)." << small;
        QTest::newRow("split over several files")
            << WithEndField(StandInJar(), 4, 1, 2) << TJarStatus::Unsupported << "" << 0
            << "l'archive est d'une forme qu'Orvalune ne lit pas (archive en plusieurs fichiers)." << small;
        QTest::newRow("an encrypted manifest")
            << Archive({{"META-INF/MANIFEST.MF", manifest, false, false, -1, -1, -1, -1, 0x0001},
                        {"Carte.class", ClassHead(61)}})
            << TJarStatus::Unsupported << "" << 0
            << "l'archive est d'une forme qu'Orvalune ne lit pas (manifeste : données chiffrées)." << small;
        QTest::newRow("a manifest compressed otherwise")
            << Archive(
                   {{"META-INF/MANIFEST.MF", manifest, false, false, -1, -1, -1, 12}, {"Carte.class", ClassHead(61)}})
            << TJarStatus::Unsupported << "" << 0
            << "l'archive est d'une forme qu'Orvalune ne lit pas (manifeste : méthode de compression 12)." << small;
        QTest::newRow("a deflated manifest cut short")
            << Archive({{"META-INF/MANIFEST.MF", Deflate(manifest).left(12), true, true, manifest.size()},
                        {"Carte.class", ClassHead(61)}})
            << TJarStatus::Damaged << "" << 0 << "l'archive est endommagée (manifeste)." << small;
        QTest::newRow("a manifest of deflated noise") << Archive(
            {{"META-INF/MANIFEST.MF", QByteArray(400, '\xff'), true, true, 4000}, {"Carte.class", ClassHead(61)}})
                                                      << TJarStatus::Damaged << "" << 0
                                                      << "l'archive est endommagée (manifeste)." << small;
    }

    void readsOrRefusesWithinBounds()
    {
        QFETCH(QByteArray, jar);
        QFETCH(TJarStatus, status);
        QFETCH(int, classVersion);
        QFETCH(qint64, mostRead);

        TCountingBuffer buffer(&jar);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const TJarInfo info = ReadJar(buffer);
        QCOMPARE(info.Status, status);
        if (status == TJarStatus::Read || status == TJarStatus::NoClassFile || status == TJarStatus::NotAClass)
            QTEST(info.MainClass, "mainClass");
        QCOMPARE(info.ClassVersion, classVersion);
        QCOMPARE(info.JavaNeeded(), JavaOfClassVersion(classVersion));
        QTEST(JarStatusText(info), "text");
        QVERIFY2(buffer.BytesRead <= mostRead, qPrintable(QString::number(buffer.BytesRead)));
    }

    void javaOfClassVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("java");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("JDK 1.1") << 45 << 1;
        QTest::newRow("Java 1.4") << 48 << 4;
        QTest::newRow("Java 8") << 52 << 8;
        QTest::newRow("Java 17") << 61 << 17;
        QTest::newRow("Java 22") << 66 << 22;
        QTest::newRow("Java 25") << 69 << 25;
    }
    void javaOfClassVersion()
    {
        QFETCH(int, version);
        QTEST(JavaOfClassVersion(version), "java");
    }

    // On disk, the archive the test build made with the jar tool is read as it is; what is not a
    // regular file is refused without waiting on it.
    void readsFilesAndRefusesWhatIsNone()
    {
        const TJarInfo standIn = ReadJar(qEnvironmentVariable("ORVALUNE_STANDIN_JAR"));
        QCOMPARE(standIn.Status, TJarStatus::Read);
        QCOMPARE(standIn.MainClass, QStringLiteral("VmexStandIn"));
        QCOMPARE(standIn.JavaNeeded(), 17);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(ReadJar(dir.filePath(QStringLiteral("absent.jar"))).Status, TJarStatus::Missing);
        QCOMPARE(ReadJar(dir.path()).Status, TJarStatus::NotRegular);
        const QString fifo = dir.filePath(QStringLiteral("tube.jar"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(ReadJar(fifo).Status, TJarStatus::NotRegular);
        QCOMPARE(JarStatusText(ReadJar(fifo)), QStringLiteral("ce n'est pas un fichier ordinaire."));
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestJarReader)
#include "tst_jarreader.moc"
