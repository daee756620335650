// Hostile inputs, one table for every reader of outside data: each is refused cleanly (or, where
// the input is only large, read cleanly) in a child process of its own, whose time and peak memory
// are measured and reported. The bounds asserted are generous on purpose: they separate a refusal
// from a hang or a blow-up, not a fast machine from a loaded one.
#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/formfiles/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngImage.h"
#include "platform/system/JarReader.h"
#include "platform/system/Registry.h"
#include "platform/system/RegistryStore.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/StandardClasses.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/JarMaker.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TAttempt = std::function<void()>;

// What a child process made of one input.
struct TOutcome {
    bool Finished = false; // exited by itself, not killed by a crash or the watchdog
    QString Failure;       // the error raised, empty when the input was read
    double Seconds = 0;
    qint64 PeakMegabytes = 0; // beyond what the child held when it started
};

qint64 ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Runs Attempt in a child process: a crash, a hang or an exhausted memory there is a failed row
// here, not a dead test.
TOutcome RunInChild(const TAttempt& Attempt)
{
    TOutcome outcome;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return outcome;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::alarm(120); // the watchdog: a hang ends as a killed child
        // What the child holds before it starts: the pages it shares with the test process.
        const qint64 start = ResidentKilobytes();
        (void)!::write(pipe[1], &start, sizeof start);
        QByteArray failure;
        try {
            Attempt();
        } catch (const Exception& error) {
            failure = error.Message().toUtf8();
            if (failure.isEmpty())
                failure = "(message vide)";
        } catch (const std::exception& error) {
            failure = QByteArray("autre erreur : ") + error.what();
        }
        (void)!::write(pipe[1], failure.constData(), size_t(failure.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    qint64 start = 0;
    if (::read(pipe[0], &start, sizeof start) != sizeof start)
        start = 0;
    QByteArray failure;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    outcome.Seconds = double(timer.nsecsElapsed()) / 1e9;
    outcome.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.Failure = QString::fromUtf8(failure);
    outcome.PeakMegabytes = std::max<qint64>(0, usage.ru_maxrss - start) / 1024;
    return outcome;
}

void ReadForm(const QString& Text)
{
    TForm form(nullptr);
    TFormReader::ReadRootComponent(Text, &form);
}

void LoadGraphic(std::unique_ptr<TGraphic> Graphic, const QByteArray& Data, bool MakeTransparent = false)
{
    Graphic->LoadFromData(Data);
    if (MakeTransparent)
        Graphic->SetTransparent(true);
}

// The worst time and memory seen per reader, reported when the table is done.
struct TWorst {
    double Seconds = 0;
    QString SlowestRow;
    qint64 PeakMegabytes = 0;
    QString LargestRow;
};
QMap<QString, TWorst> Worst;

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString FFifo;
    QString FHuge;

    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // A form file on disk of Text, written as it would be found, and read as the program reads one.
    TAttempt FormFile(const QString& Name, const QByteArray& Text) const
    {
        const QString path = Path(Name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Text) != Text.size())
            qFatal("cannot write %s", qPrintable(path));
        return [path] {
            TForm root(nullptr);
            TFormReader::ReadRootComponentFile(path, &root);
        };
    }

    // A store (the key's values file) of the given kind, in a settings folder of its own.
    TAttempt StoreAttempt(const QString& Kind) const
    {
        const QString home = Path(QStringLiteral("config-") + Kind);
        return [home, Kind] {
            QDir().mkpath(home + QStringLiteral("/Orvalune"));
            const QString values = home + QStringLiteral("/Orvalune/") + RegistryStore::ValuesFileName;
            if (Kind == u"fifo")
                ::mkfifo(QFile::encodeName(values).constData(), 0600);
            else if (Kind == u"zero")
                QFile::link(QStringLiteral("/dev/zero"), values);
            else {
                QFile file(values);
                if (file.open(QIODevice::WriteOnly))
                    file.resize(Limits::StoreBytes + 1);
            }
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
            TRegistry registry;
            if (registry.OpenKey(QStringLiteral("Software\\Orvalune"), false))
                registry.ReadString(QStringLiteral("vmex_path"));
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        RegisterStandardClasses();
        FFifo = Path(QStringLiteral("tube.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(FFifo).constData(), 0600), 0);
        // Sparse: as large as it says, without the disk space.
        FHuge = Path(QStringLiteral("énorme.bmp"));
        QFile huge(FHuge);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(Limits::FileBytes + 1));
    }

    void cleanupTestCase()
    {
        for (auto each = Worst.cbegin(); each != Worst.cend(); ++each)
            qInfo("%-12s slowest %.3f s (%s); largest +%lld MB (%s)", qPrintable(each.key()), each->Seconds,
                  qPrintable(each->SlowestRow), each->PeakMegabytes, qPrintable(each->LargestRow));
    }

    void hostileInputs_data()
    {
        using namespace HostileInputs;
        QTest::addColumn<QString>("reader");
        QTest::addColumn<TAttempt>("attempt");
        QTest::addColumn<QString>("refusal"); // a part of the error; empty when the input is read

        const auto form = [](const QString& Text) -> TAttempt { return [Text] { ReadForm(Text); }; };
        const QString nested = QStringLiteral("plus de %1 objets imbriqués").arg(Limits::FormDepth);
        const QString tooMany = QStringLiteral("plus de %1 composants").arg(Limits::FormComponents);
        const QString notRegular = QStringLiteral("n'est pas un fichier ordinaire");
        QTest::newRow("form: 13 000 nested objects") << "form file" << form(NestedForm(13000, false)) << nested;
        QTest::newRow("form: 10 000 nested pictures") << "form file" << form(NestedForm(10000, true)) << nested;
        QTest::newRow("form: nested pictures at the depth limit")
            << "form file" << form(NestedForm(Limits::FormDepth - 1, true)) << "";
        QTest::newRow("form: 100 000 sibling components") << "form file" << form(SiblingForm(100000)) << tooMany;
        QTest::newRow("form: sibling components at the limit")
            << "form file" << form(SiblingForm(Limits::FormComponents)) << "";
        QTest::newRow("form: Left and Top -2147483648")
            << "form file" << form(LabelForm(QStringLiteral("Left = -2147483648\n    Top = -2147483648"))) << "";
        QTest::newRow("form: Font.Height -2147483648")
            << "form file" << form(LabelForm(QStringLiteral("ParentFont = False\n    Font.Height = -2147483648")))
            << "";
        QTest::newRow("form: Font.Height 2147483647")
            << "form file" << form(LabelForm(QStringLiteral("ParentFont = False\n    Font.Height = 2147483647"))) << "";
        QTest::newRow("form: far right and wide")
            << "form file"
            << form(LabelForm(QStringLiteral("AutoSize = False\n    Left = 2147483647\n    Top = 2147483647\n"
                                             "    Width = 2147483647\n    Height = 2147483647")))
            << "";
        QTest::newRow("form: picture file /dev/zero")
            << "form file" << form(PictureFileForm(QStringLiteral("/dev/zero"))) << notRegular;
        QTest::newRow("form: picture file a FIFO") << "form file" << form(PictureFileForm(FFifo)) << notRegular;
        QTest::newRow("form: picture file beyond the byte limit")
            << "form file" << form(PictureFileForm(FHuge)) << "dépasse la taille permise";
        // Data of the largest size a file may have: refused or read for about what its size costs.
        const qint64 flood = Limits::FileBytes - 1024;
        QTest::newRow("form: a file of blank lines")
            << "form file" << FormFile(QStringLiteral("blanc.dfm"), FloodedForm(flood, QString()).toUtf8()) << "";
        QTest::newRow("form: a file of comment lines")
            << "form file"
            << FormFile(QStringLiteral("remarques.dfm"),
                        FloodedForm(flood / 12, QStringLiteral("// remarque")).toUtf8())
            << "";
        QTest::newRow("form: a 16 MB hexadecimal picture")
            << "form file" << FormFile(QStringLiteral("image.dfm"), HexPictureForm(8 * 1024 * 1024).toUtf8())
            << "Image bitmap invalide";
        QTest::newRow("form: form file /dev/zero") << "form file" << TAttempt([] {
            TForm root(nullptr);
            TFormReader::ReadRootComponentFile(QStringLiteral("/dev/zero"), &root);
        }) << notRegular;

        const auto jpeg = [](const QByteArray& Data) -> TAttempt {
            return [Data] { LoadGraphic(std::make_unique<TJPEGImage>(), Data); };
        };
        const QString scans = QStringLiteral("plus de %1 passes progressives").arg(Limits::JpegScans);
        QTest::newRow("jpeg: 2 090 progressive scans") << "JPEG" << jpeg(ManyScanJpeg(64, 64, 2090)) << scans;
        QTest::newRow("jpeg: one scan beyond the limit")
            << "JPEG" << jpeg(ManyScanJpeg(64, 64, Limits::JpegScans + 1)) << scans;
        QTest::newRow("jpeg: scans at the limit") << "JPEG" << jpeg(ManyScanJpeg(64, 64, Limits::JpegScans)) << "";
        QTest::newRow("jpeg: 30 scans of 4096 x 4096")
            << "JPEG" << jpeg(WithFrameSize(ManyScanJpeg(64, 64, 30), 4096, 4096)) << "pixels décodés";
        QTest::newRow("jpeg: 65 500 x 65 500")
            << "JPEG" << jpeg(WithFrameSize(ManyScanJpeg(64, 64, 10), 65500, 65500)) << "Image JPEG trop grande";
        QTest::newRow("jpeg: file a FIFO") << "JPEG" << TAttempt([this] {
            TPicture picture;
            picture.LoadFromFile(FFifo);
        }) << notRegular;

        QTest::newRow("bitmap: 80 bytes of 14 x 2 097 166, made transparent")
            << "bitmap" << TAttempt([] { LoadGraphic(std::make_unique<TBitmap>(), TallBitmap(), true); })
            << "Image bitmap trop grande : 14 x 2097166";
        QTest::newRow("bitmap: file /dev/zero") << "bitmap" << TAttempt([this] {
            const QString link = Path(QStringLiteral("zéro.bmp"));
            QFile::link(QStringLiteral("/dev/zero"), link);
            TPicture picture;
            picture.LoadFromFile(link);
        }) << notRegular;
        QTest::newRow("bitmap: file beyond the byte limit") << "bitmap" << TAttempt([this] {
            TPicture picture;
            picture.LoadFromFile(FHuge);
        }) << "dépasse la taille permise";

        const auto png = [](const QByteArray& Data) -> TAttempt {
            return [Data] { LoadGraphic(std::make_unique<TPngImage>(), Data); };
        };
        QTest::newRow("png: 100 000 x 100 000") << "PNG" << png(PngClaiming(100000, 100000)) << "Image PNG trop grande";
        QTest::newRow("png: one row beyond the pixels")
            << "PNG" << png(PngClaiming(4096, 4097)) << "Image PNG trop grande";
        // Chunks that claim what the file does not hold, or inflate far beyond it: skipped, or
        // refused for the file they are, never allocated.
        const QString invalidPng = QStringLiteral("Image PNG invalide");
        QTest::newRow("png: 48 bytes whose text claims 2 GiB")
            << "PNG" << png(PngChunkClaiming("tEXt", 0x7fffffff)) << invalidPng;
        QTest::newRow("png: compressed text claiming 2 GiB")
            << "PNG" << png(PngChunkClaiming("zTXt", 0x7fffffff)) << invalidPng;
        QTest::newRow("png: international text claiming 1.2 GiB")
            << "PNG" << png(PngChunkClaiming("iTXt", 0x4ccccccd)) << invalidPng;
        QTest::newRow("png: colour profile claiming 2 GiB")
            << "PNG" << png(PngChunkClaiming("iCCP", 0x7fffffff)) << invalidPng;
        QTest::newRow("png: unknown chunk claiming 2 GiB")
            << "PNG" << png(PngChunkClaiming("zzZz", 0x7fffffff)) << invalidPng;
        for (const char* kind : {"zTXt", "iTXt", "iCCP"})
            QTest::addRow("png: %s inflating to 64 MiB", kind)
                << "PNG" << png(PngCompressedChunk(kind, qint64(64) << 20)) << "";
        QTest::newRow("png: 60 000 text chunks of 1 KiB") << "PNG" << png(PngWithTexts(60000, 1024)) << "";
        for (const bool interlaced : {false, true}) {
            const char* const how = interlaced ? ", interlaced" : "";
            QTest::addRow("png: 16384 x 1024 of 64-bit pixels, data missing%s", how)
                << "PNG" << png(PngWithoutPixels(16384, 1024, 16, 6, interlaced)) << invalidPng;
            QTest::addRow("png: 4096 x 4096 of 48-bit pixels, data missing%s", how)
                << "PNG" << png(PngWithoutPixels(4096, 4096, 16, 2, interlaced)) << invalidPng;
        }

        const auto icon = [](const QByteArray& Data, int Images) -> TAttempt {
            return [Data, Images] {
                TIcon icon;
                icon.LoadFromData(Data);
                if (icon.ImageCount() != Images)
                    throw Exception(QStringLiteral("%1 images au lieu de %2").arg(icon.ImageCount()).arg(Images));
            };
        };
        QTest::newRow("icon: 65 535 entries of one 1024 x 1024 image")
            << "icon" << icon(IconOfOneImage(65535, 1024), 65535) << "";
        QTest::newRow("icon: 17 distinct 1024 x 1024 images")
            << "icon" << icon(IconOfDistinctImages(17, 1024), 17) << "dépasse la limite";
        QTest::newRow("icon: a PNG whose text claims 2 GiB")
            << "icon" << icon(IconHolding(PngChunkClaiming("tEXt", 0x7fffffff)), 1) << "image 1 PNG illisible";
        QTest::newRow("icon: a PNG inflating its text to 64 MiB")
            << "icon" << icon(IconHolding(PngCompressedChunk("zTXt", qint64(64) << 20)), 1) << "";

        // A Java archive on disk, read as the check before a run reads the decompiler.
        const auto readJar = [](const QString& Path) -> TAttempt {
            return [Path] {
                const TJarInfo info = ReadJar(Path);
                if (info.Status != TJarStatus::Read)
                    throw Exception(JarStatusText(info));
            };
        };
        const auto jar = [this, readJar](const QString& Name, const QByteArray& Bytes) {
            const QString path = Path(Name);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size())
                qFatal("cannot write %s", qPrintable(path));
            return readJar(path);
        };
        QTest::newRow("jar: a manifest of 1 GB claimed")
            << "jar" << jar(QStringLiteral("1go.jar"), JarMaker::ClaimingManifest(quint64(1) << 30))
            << "l'archive est endommagée (manifeste)";
        QTest::newRow("jar: a zip bomb, a manifest inflating to 64 MiB")
            << "jar" << jar(QStringLiteral("bombe.jar"), JarMaker::InflatingManifest(qint64(64) << 20))
            << "section principale du manifeste";
        QTest::newRow("jar: no manifest")
            << "jar" << jar(QStringLiteral("sans.jar"), JarMaker::Zip({{{"a.class", "x"}}})) << "pas de manifeste";
        QTest::newRow("jar: truncated") << "jar" << jar(QStringLiteral("coupe.jar"), JarMaker::StandInJar().chopped(30))
                                        << "pas une archive Java";
        QTest::newRow("jar: a FIFO") << "jar" << readJar(FFifo) << "pas un fichier ordinaire";
        QTest::newRow("jar: 64 MiB of a sparse file") << "jar" << readJar(FHuge) << "pas une archive Java";

        const QString refusedRead = QStringLiteral("Echec à l'obtention des données pour 'vmex_path'");
        QTest::newRow("store: a FIFO") << "store" << StoreAttempt(QStringLiteral("fifo")) << refusedRead;
        QTest::newRow("store: a link to /dev/zero") << "store" << StoreAttempt(QStringLiteral("zero")) << refusedRead;
        QTest::newRow("store: beyond the byte limit")
            << "store" << StoreAttempt(QStringLiteral("large")) << refusedRead;
    }

    void hostileInputs()
    {
        QFETCH(QString, reader);
        QFETCH(TAttempt, attempt);
        QFETCH(QString, refusal);

        const TOutcome outcome = RunInChild(attempt);
        qInfo("%.3f s, +%lld MB: %s", outcome.Seconds, outcome.PeakMegabytes,
              qPrintable(outcome.Failure.isEmpty() ? QStringLiteral("lu") : outcome.Failure));
        TWorst& worst = Worst[reader];
        if (outcome.Seconds > worst.Seconds)
            worst
                = {outcome.Seconds, QString::fromUtf8(QTest::currentDataTag()), worst.PeakMegabytes, worst.LargestRow};
        if (outcome.PeakMegabytes > worst.PeakMegabytes) {
            worst.PeakMegabytes = outcome.PeakMegabytes;
            worst.LargestRow = QString::fromUtf8(QTest::currentDataTag());
        }

        QVERIFY2(outcome.Finished, "the reader crashed or hung");
        if (refusal.isEmpty())
            QCOMPARE(outcome.Failure, QString());
        else
            QVERIFY2(outcome.Failure.contains(refusal), qPrintable(outcome.Failure));
        // Far above what each takes, far below what the faults took (tens of seconds, hundreds of
        // megabytes and more), and loose enough for a loaded machine under the sanitizers.
        QVERIFY2(outcome.Seconds < 10, qPrintable(QString::number(outcome.Seconds)));
        QVERIFY2(outcome.PeakMegabytes < 256, qPrintable(QString::number(outcome.PeakMegabytes)));
    }
};

ORVALUNE_TEST_MAIN(TestHostile)
#include "tst_hostile.moc"
