#include "tests/support/JpegEncoder.h"
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

// The DC of every component, then each AC coefficient of each component alone, each first sent
// with its low ten bits dropped and then refined one bit per scan.
std::vector<jpeg_scan_info> ScanScript(int Components, int Scans)
{
    std::vector<jpeg_scan_info> Script;
    jpeg_scan_info Dc {};
    Dc.comps_in_scan = Components;
    for (int C = 0; C < Components; ++C)
        Dc.component_index[C] = C;
    Dc.Al = 10;
    Script.push_back(Dc);
    for (int Bit = 10; Bit >= 1; --Bit) {
        jpeg_scan_info Refine = Dc;
        Refine.Ah = Bit;
        Refine.Al = Bit - 1;
        Script.push_back(Refine);
    }
    for (int C = 0; C < Components; ++C)
        for (int K = 1; K < 64; ++K) {
            jpeg_scan_info Ac {};
            Ac.comps_in_scan = 1;
            Ac.component_index[0] = C;
            Ac.Ss = Ac.Se = K;
            Ac.Al = 10;
            Script.push_back(Ac);
            for (int Bit = 10; Bit >= 1; --Bit) {
                jpeg_scan_info Refine = Ac;
                Refine.Ah = Bit;
                Refine.Al = Bit - 1;
                Script.push_back(Refine);
            }
        }
    if (int(Script.size()) > Scans)
        Script.resize(size_t(Scans));
    return Script;
}

}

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
    std::vector<jpeg_scan_info> Script;
    if (Options.Scans > 0) {
        Script = ScanScript(Info.input_components, Options.Scans);
        Info.scan_info = Script.data();
        Info.num_scans = int(Script.size());
    } else if (Options.Progressive) {
        jpeg_simple_progression(&Info);
    }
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
