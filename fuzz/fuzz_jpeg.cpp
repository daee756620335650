// JPEG pictures through libjpeg, as a picture file or a form file hands them over.
#include "fuzz/FuzzSupport.h"
#include "platform/graphics/JpegImage.h"
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TJPEGImage Image;
    try {
        Image.LoadFromData(BytesOf(Data, Size));
    } catch (const EInvalidGraphic&) {
        if (!Image.Empty())
            Broken("une image refusée a changé l'image");
        return 0;
    }
    if (Image.SaveToData() != BytesOf(Data, Size))
        Broken("les données enregistrées diffèrent de celles lues");
    QImage Canvas(32, 32, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    Image.Draw(Painter, -1, -1);
    return 0;
}
