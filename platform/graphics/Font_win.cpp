#include "platform/graphics/FontFaces.h"
#include <QFontDatabase>
#include <optional>

// Windows has Tahoma and MS Sans Serif of its own, and lists its fonts quickly: nothing to add and
// nothing to read ahead. Their metrics are read from the faces Qt loads.
QString FontFaces::DesignFacesFolder()
{
    return QString();
}

void FontFaces::StartReading()
{
}

void FontFaces::RegisterRegularFaces()
{
}

// Windows' MS Sans Serif is a bitmap face. Qt takes the cell height of each of its sizes for a
// character height, so it draws 8 points (-11) with the 10-point bitmap: texts come out a size
// larger than laid out and overflow their labels. Its outline version, Microsoft Sans Serif, draws
// it at every size, as Windows does for its own outline texts; where that is missing (Wine),
// Tahoma, the face of the system's dialogs.
QString FontFaces::RegularFamily(const QString& Family)
{
    static const QString bitmapFace = QStringLiteral("MS Sans Serif");
    if (Family.compare(bitmapFace, Qt::CaseInsensitive) != 0)
        return Family;
    static std::optional<QString> drawnBy;
    if (!drawnBy) {
        drawnBy = Family;
        if (!QFontDatabase::isSmoothlyScalable(bitmapFace))
            for (const QString& outline : {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")})
                if (QFontDatabase::isSmoothlyScalable(outline)) {
                    drawnBy = outline;
                    break;
                }
    }
    return *drawnBy;
}
