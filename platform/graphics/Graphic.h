#pragma once
// One picture of a registered kind: it decodes its data, reports its natural size and draws
// itself at that size. Decoding errors are raised as EInvalidGraphic, never hidden.
#include "platform/core/Exception.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QImage;
class QPainter;

class TGraphic {
public:
    virtual ~TGraphic() = default;
    // The window library's class name of the kind ("TJPEGImage", "TBitmap", "TIcon", "TPngImage").
    virtual QString ClassName() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws at natural size with the top-left corner at X, Y; an empty graphic draws nothing.
    virtual void Draw(QPainter& Painter, int X, int Y) const = 0;
    // Replaces the content with the decoded Data; raises EInvalidGraphic and keeps the old
    // content when Data is not a valid picture of this kind.
    virtual void LoadFromData(const QByteArray& Data) = 0;
    // The same for data built into the program, which was checked when the program was made: a
    // kind may read only its size now and decode the rest when it is first drawn, so that a
    // picture a window does not show at once costs nothing at its start.
    virtual void LoadFromBuiltInData(const QByteArray& Data) { LoadFromData(Data); }
    // The encoded data, as it would be stored in a file of this kind.
    virtual QByteArray SaveToData() const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // Transparency as the window library's bitmaps know it: one colour drawn as see-through.
    // Virtual so that a kind can rebuild what it draws from once, not at every paint.
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value) { FTransparent = Value; }

protected:
    bool FTransparent = false;
};

// Raises EInvalidGraphic for a picture of Kind ("JPEG", "bitmap"...) beyond the size limits of
// platform/core/Limits.h, naming its size and the limits.
[[noreturn]] void RefusePictureSize(const QString& Kind, qint64 Width, qint64 Height);
// Raises it when Width x Height is beyond those limits.
void CheckPictureSize(const QString& Kind, qint64 Width, qint64 Height);

// Decodes Data in Qt's Format ("BMP", "PNG") into Image, reading the size from the header first and
// refusing it (as above, with Kind) before anything is allocated for the pixels. False when Data is
// not a picture of that format.
bool DecodeWithinLimits(const QByteArray& Data, const char* Format, const QString& Kind, QImage& Image);

// The kinds a TPicture can hold, by class name and by file extension (lower case, no dot).
class TGraphicClasses {
public:
    using Factory = std::function<std::unique_ptr<TGraphic>()>;
    static void Register(const QString& ClassName, const QStringList& Extensions, Factory Create);
    // Null when the class name is not registered.
    static std::unique_ptr<TGraphic> CreateByClassName(const QString& ClassName);
    static std::unique_ptr<TGraphic> CreateByExtension(const QString& Extension);
};
