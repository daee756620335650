/*
 * Holds one graphic and replaces it from another picture, a file, a stream or encoded bytes. Each
 * load creates a graphic of the wanted kind, lets it decode the bytes and only then moves it into
 * FGraphic. An exception on the way therefore leaves the current graphic untouched. Replacing or
 * emptying destroys the old graphic, so a pointer obtained earlier from Graphic() no longer holds.
 */
#include "platform/graphics/Picture.h"
#include "platform/core/BoundedRead.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// Turns an unknown class name into an exception, so callers can use the result without a null
// check.
std::unique_ptr<TGraphic> CreateOfClass(const QString& ClassName)
{
    std::unique_ptr<TGraphic> Graphic = TGraphicClasses::CreateByClassName(ClassName);
    if (!Graphic)
        throw EInvalidGraphic(QStringLiteral("Classe de graphique inconnue : %1").arg(ClassName));
    return Graphic;
}

} // namespace

TPicture::TPicture(QObject* parent) : TPersistent(parent)
{
}

TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Graphic)
{
    // Takes ownership; a null pointer empties the picture.
    FGraphic = std::move(Graphic);
}

int TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}

int TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::Assign(const TPersistent* Source)
{
    // Assigning a picture to itself keeps the very same graphic instead of swapping in a clone.
    if (Source == this)
        return;
    if (!Source) {
        FGraphic.reset();
        return;
    }
    const auto* Other = qobject_cast<const TPicture*>(Source);
    if (!Other)
        throw EInvalidOperation(QStringLiteral("Impossible d'affecter un %1 à un TPicture")
                                    .arg(QString::fromLatin1(Source->metaObject()->className())));
    // A deep copy through Clone, so the two pictures never share a graphic.
    FGraphic = Other->FGraphic ? Other->FGraphic->Clone() : nullptr;
}

void TPicture::LoadFromFile(const QString& FileName)
{
    // Every step works on a new graphic so that a failure leaves the current one in place.
    const QString Extension = QFileInfo(FileName).suffix();
    // The suffix is what follows the last dot: "a.b.png" gives "png".
    std::unique_ptr<TGraphic> Graphic = TGraphicClasses::CreateByExtension(Extension);
    if (!Graphic)
        throw EInvalidGraphic(QStringLiteral("Extension de fichier image inconnue (.%1)").arg(Extension));

    // Only a regular file, and only up to the limit: a FIFO or a device named as a picture must
    // neither hang the program nor fill its memory.
    const QByteArray Bytes = ReadWholeFile(FileName);
    // Caught only to add the file name to the message; exceptions of other types pass through as
    // they are.
    try {
        Graphic->LoadFromData(Bytes);
    } catch (const EInvalidGraphic& E) {
        throw EInvalidGraphic(QStringLiteral("%1 (fichier %2)").arg(E.Message(), QDir::toNativeSeparators(FileName)));
    }
    FGraphic = std::move(Graphic);
}

void TPicture::LoadFromStream(QIODevice& Stream, const QString& ClassName)
{
    std::unique_ptr<TGraphic> Graphic = CreateOfClass(ClassName);
    QByteArray Bytes;
    // A stream not open for reading counts as a failed read and is not touched.
    const TReadStatus Read = Stream.isReadable() ? ReadUpTo(Stream, Limits::FileBytes, Bytes) : TReadStatus::Failed;
    if (Read == TReadStatus::TooLarge)
        throw EStreamError(
            QStringLiteral("Le flux de l'image dépasse la taille permise (%1 octets au plus)").arg(Limits::FileBytes));
    if (Read != TReadStatus::Read)
        throw EStreamError(QStringLiteral("Impossible de lire le flux de l'image"));
    // If decoding raises, the picture keeps its graphic but the bytes read from the stream stay
    // consumed.
    Graphic->LoadFromData(Bytes);
    FGraphic = std::move(Graphic);
}

QString TPicture::GraphicClassName() const
{
    return FGraphic ? FGraphic->ClassName() : QString();
}

QByteArray TPicture::Data() const
{
    return FGraphic ? FGraphic->SaveToData() : QByteArray();
}

void TPicture::SetData(const QString& ClassName, const QByteArray& Data)
{
    Load(ClassName, Data, &TGraphic::LoadFromData);
}

void TPicture::SetBuiltInData(const QString& ClassName, const QByteArray& Data)
{
    Load(ClassName, Data, &TGraphic::LoadFromBuiltInData);
}

// Shared by SetData and SetBuiltInData, which differ only in the loader they pass; the call
// through the member pointer is still virtual, so the graphic's own override runs.
void TPicture::Load(const QString& ClassName, const QByteArray& Data, void (TGraphic::*Loader)(const QByteArray&))
{
    // A form file stores an empty picture as no class and no data.
    if (ClassName.isEmpty() && Data.isEmpty()) {
        // Both must be empty to get here; a class name without data goes on to the loader, which
        // decides whether to accept it.
        FGraphic.reset();
        return;
    }
    std::unique_ptr<TGraphic> Graphic = CreateOfClass(ClassName);
    (Graphic.get()->*Loader)(Data);
    FGraphic = std::move(Graphic);
}
