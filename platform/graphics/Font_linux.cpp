#include "platform/graphics/FontFaces.h"
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QThread>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {
// A face handed to the font configuration directly, and what Qt will know it by.
struct TAddedFace {
    const char* File;
    QString Family;
    std::optional<TWindowsMetrics> RegularMetrics;
};

// Off the GUI thread: fontconfig only, no Qt font. Qt finds the faces among the configuration's
// fonts when it first lists them.
std::vector<TAddedFace> AddToConfiguration(std::initializer_list<const char*> Files)
{
    std::vector<TAddedFace> added;
    for (const char* file : Files) {
        QFile face(QDir(FontFaces::DesignFacesFolder()).filePath(QString::fromLatin1(file)));
        if (!face.open(QIODevice::ReadOnly))
            continue;
        const QByteArray path = QFile::encodeName(face.fileName());
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.constData())))
            continue;
        TAddedFace entry {file, {}, FontFaces::RegularMetricsOf(face)};
        // The first family name, as Qt takes it.
        if (const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication)) {
            for (int i = 0; i < set->nfont && entry.Family.isEmpty(); ++i) {
                FcChar8* at = nullptr;
                FcChar8* family = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &at) == FcResultMatch
                    && path == reinterpret_cast<const char*>(at)
                    && FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                    entry.Family = QString::fromUtf8(reinterpret_cast<const char*>(family));
            }
        }
        added.push_back(entry);
    }
    return added;
}

// The system's font configuration, read on a thread of its own with the regular faces added to
// it: some fifty files of XML, the longest step of a start, and one that needs nothing from the
// window system.
class TConfigurationReading {
public:
    void Start()
    {
        if (FStarted)
            return;
        FStarted = true;
        // Qt takes the first thread that makes one of its objects for its main thread, and the
        // reading thread makes one (its file). The application is made in this thread: Qt hears
        // of it first.
        QThread::currentThread();
        try {
            FThread = std::thread([this] {
                if (FcInit())
                    FFaces = AddToConfiguration({"tahoma.ttf", "ms_sans_serif.ttf"});
            });
        } catch (const std::system_error&) {
            // No thread to spare: the faces are registered with Qt, which reads the configuration.
        }
    }
    // The faces added, once the reading is over; none when it did not take place.
    const std::optional<std::vector<TAddedFace>>& Faces()
    {
        Join();
        return FFaces;
    }
    ~TConfigurationReading() { Join(); }

private:
    void Join()
    {
        if (FThread.joinable())
            FThread.join();
    }

    bool FStarted = false;
    std::thread FThread;
    std::optional<std::vector<TAddedFace>> FFaces;
};

TConfigurationReading& ConfigurationReading()
{
    static TConfigurationReading reading;
    return reading;
}

}

QString FontFaces::DesignFacesFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

void FontFaces::StartReading()
{
    ConfigurationReading().Start();
}

void FontFaces::RegisterRegularFaces()
{
    const auto& added = ConfigurationReading().Faces();
    if (!added) {
        RegisterFaces({"tahoma.ttf", "ms_sans_serif.ttf"});
        return;
    }
    // Qt lists the configuration's fonts once; a face added after that is registered with Qt.
    const QStringList known = QFontDatabase::families();
    for (const TAddedFace& face : *added) {
        if (face.Family.isEmpty() || !known.contains(face.Family)) {
            RegisterFaces({face.File});
        } else if (face.RegularMetrics) {
            NoteRegularMetrics(face.Family, *face.RegularMetrics);
        }
    }
}

QString FontFaces::RegularFamily(const QString& Family)
{
    return Family;
}
