// Icon files: their directory, their PNG and device-independent images, and the window icon made
// of them.
#include "fuzz/FuzzSupport.h"
#include "platform/graphics/Icon.h"
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGuiApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    TIcon Icon;
    try {
        Icon.LoadFromData(BytesOf(Data, Size));
    } catch (const EInvalidGraphic&) {
        if (Icon.ImageCount() != 0)
            Broken("une icône refusée a gardé des images");
        return 0;
    }
    for (const int Side : {16, 32, 48})
        (void)Icon.ImageForSize(Side);
    (void)Icon.ToQIcon();
    QImage Canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter Painter(&Canvas);
    Icon.Draw(Painter, 0, 0);
    return 0;
}
