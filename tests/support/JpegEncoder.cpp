#include "tests/support/JpegEncoder.h"
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

QByteArray EncodeJpeg(const QImage& Source, TJpegOptions Options)
{
    const QImage Image = Source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = JDIMENSION(Image.width());
    Info.image_height = JDIMENSION(Image.height());
    Info.input_components = Options.Grayscale ? 1 : 3;
    Info.in_color_space = Options.Grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, Options.Quality, TRUE);
    if (Options.Progressive)
        jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    QByteArray Gray(Image.width(), '\0');
    while (Info.next_scanline < Info.image_height) {
        auto* Line = const_cast<uchar*>(Image.constScanLine(int(Info.next_scanline)));
        if (Options.Grayscale) {
            for (int X = 0; X < Image.width(); ++X)
                Gray[X] = char(Line[X * 3]);
            Line = reinterpret_cast<uchar*>(Gray.data());
        }
        JSAMPROW Row = Line;
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    QByteArray Result(reinterpret_cast<const char*>(Buffer), qsizetype(Size));
    std::free(Buffer);
    return Result;
}
