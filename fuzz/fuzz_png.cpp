// PNG pictures through Qt's reader, their size checked before any pixel is allocated.
#include "fuzz/FuzzGraphic.h"
#include "platform/graphics/PngImage.h"
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    TPngImage Image;
    if (!Loaded(Image, &TGraphic::LoadFromData, Data, Size))
        return 0;
    QImage Canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter Painter(&Canvas);
    Image.Draw(Painter, 0, 0);
    return 0;
}
