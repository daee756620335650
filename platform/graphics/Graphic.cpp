#include "platform/graphics/Graphic.h"
#include "platform/core/AsciiText.h"
#include "platform/core/Limits.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PngImage.h"
#include <QBuffer>
#include <QHash>
#include <QImageReader>

namespace {

// Filled with the built-in kinds on first use: the library is static, so a registration in an
// object file nobody references would never run. Only the GUI thread makes pictures.
struct TGraphicKinds {
    QHash<QString, TGraphicClasses::Factory> ByClassName;
    QHash<QString, TGraphicClasses::Factory> ByExtension;

    TGraphicKinds()
    {
        Add(QStringLiteral("TBitmap"), {QStringLiteral("bmp")}, [] { return std::make_unique<TBitmap>(); });
        Add(QStringLiteral("TIcon"), {QStringLiteral("ico")}, [] { return std::make_unique<TIcon>(); });
        Add(QStringLiteral("TJPEGImage"), {QStringLiteral("jpg"), QStringLiteral("jpeg")},
            [] { return std::make_unique<TJPEGImage>(); });
        Add(QStringLiteral("TPngImage"), {QStringLiteral("png")}, [] { return std::make_unique<TPngImage>(); });
    }

    void Add(const QString& ClassName, const QStringList& Extensions, const TGraphicClasses::Factory& Create)
    {
        ByClassName.insert(ClassName, Create);
        for (const QString& Extension : Extensions)
            ByExtension.insert(LowerCaseAZ(Extension), Create);
    }
};

TGraphicKinds& Kinds()
{
    static TGraphicKinds Instance;
    return Instance;
}

std::unique_ptr<TGraphic> CreateFrom(const QHash<QString, TGraphicClasses::Factory>& Table, const QString& Key)
{
    const TGraphicClasses::Factory Create = Table.value(Key);
    return Create ? Create() : nullptr;
}

} // namespace

void TGraphicClasses::Register(const QString& ClassName, const QStringList& Extensions, Factory Create)
{
    Kinds().Add(ClassName, Extensions, Create);
}

std::unique_ptr<TGraphic> TGraphicClasses::CreateByClassName(const QString& ClassName)
{
    return CreateFrom(Kinds().ByClassName, ClassName);
}

std::unique_ptr<TGraphic> TGraphicClasses::CreateByExtension(const QString& Extension)
{
    // Only A-Z: a locale-aware lower-casing could turn some other letter into a known extension.
    return CreateFrom(Kinds().ByExtension, LowerCaseAZ(Extension));
}

void RefusePictureSize(const QString& Kind, qint64 Width, qint64 Height)
{
    throw EInvalidGraphic(
        QStringLiteral("Image %1 trop grande : %2 x %3 pixels (au plus %4 pixels de côté et %5 pixels en tout)")
            .arg(Kind)
            .arg(Width)
            .arg(Height)
            .arg(Limits::PictureSide)
            .arg(Limits::PicturePixels));
}

void CheckPictureSize(const QString& Kind, qint64 Width, qint64 Height)
{
    if (!Limits::PictureSizeAllowed(Width, Height))
        RefusePictureSize(Kind, Width, Height);
}

bool DecodeWithinLimits(const QByteArray& Data, const char* Format, const QString& Kind, QImage& Image)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    if (Data.isEmpty() || !Buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader Reader(&Buffer, Format);
    const QSize Size = Reader.size();
    if (!Size.isValid())
        return false;
    CheckPictureSize(Kind, Size.width(), Size.height());
    return Reader.read(&Image) && !Image.isNull();
}
