// JPEG pictures through libjpeg, as a picture file or a form file hands them over.
#include "fuzz/FuzzGraphic.h"
#include "platform/graphics/JpegImage.h"
#include <QImage>
#include <QPainter>

namespace {
// The same bytes as a picture built into the program: only the headers are read at once, the rest
// when it is drawn, which must then neither crash nor draw anything of a picture it refuses.
void BuiltIn(const uint8_t* Data, size_t Size)
{
    TJPEGImage Image;
    if (!Loaded(Image, &TGraphic::LoadFromBuiltInData, Data, Size))
        return;
    QImage Canvas(32, 32, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    Image.Draw(Painter, -1, -1);
    if (!Image.Image().isNull() && Image.Image().size() != QSize(Image.Width(), Image.Height()))
        Broken("l'image décodée n'a pas la taille lue dans ses en-têtes");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    BuiltIn(Data, Size);
    TJPEGImage Image;
    if (!Loaded(Image, &TGraphic::LoadFromData, Data, Size))
        return 0;
    if (Image.SaveToData() != BytesOf(Data, Size))
        Broken("les données enregistrées diffèrent de celles lues");
    QImage Canvas(32, 32, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    Image.Draw(Painter, -1, -1);
    return 0;
}
