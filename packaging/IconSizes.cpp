// Writes the program's icon at the hicolor theme's sizes, as <folder>/<N>x<N>/apps/orvalune.png:
// the icon file's own picture of that size where it has one, else its largest one scaled.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The icon, the folder and at least one size must follow the program name, hence four
    // arguments; the sizes start at argv[3].
    if (argc < 4) {
        std::fputs("usage : orvalune_icon_sizes <icône.ico> <dossier> <taille>...\n", stderr);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QList<QImage> frames;
    // An image that cannot be decoded ends the reading, but those read before it are kept.
    do {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames.append(frame.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    if (frames.isEmpty()) {
        std::fprintf(stderr, "orvalune_icon_sizes : %s illisible\n", argv[1]);
        return 1;
    }
    // Points into frames, so the list must not change from here on. Of equally wide images the
    // first is kept.
    const QImage* largest = &frames.front();
    for (const QImage& frame : frames)
        if (frame.width() > largest->width())
            largest = &frame;
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImage picture;
        // There is no break, so the last image of exactly this size wins.
        for (const QImage& frame : frames)
            if (frame.width() == size && frame.height() == size)
                picture = frame;
        if (picture.isNull())
            picture = largest->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Both %2 marks take the size: 48 gives <folder>/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !picture.save(folder + QStringLiteral("/orvalune.png"), "PNG")) {
            std::fprintf(stderr, "orvalune_icon_sizes : impossible d'écrire %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
