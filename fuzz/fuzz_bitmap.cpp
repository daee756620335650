// Bitmaps through Qt's reader, then made transparent as the controls make them.
#include "fuzz/FuzzGraphic.h"
#include "platform/graphics/Bitmap.h"
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    TBitmap Bitmap;
    if (!Loaded(Bitmap, &TGraphic::LoadFromData, Data, Size))
        return 0;
    Bitmap.SetTransparent(true);
    QImage Canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter Painter(&Canvas);
    Bitmap.Draw(Painter, 0, 0);
    return 0;
}
