#include "platform/graphics/JpegImage.h"
#include <QPainter>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

struct TJpegErrorManager {
    jpeg_error_mgr Base; // first member: libjpeg only hands back a pointer to it
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
};

enum class TJpegStatus { Invalid, TooLarge, OutOfMemory, Decoded };

// Everything the decoder touches lives here, outside the frame that calls setjmp, and has no
// destructor: longjmp skips destructors, and locals changed after setjmp are indeterminate.
struct TJpegDecode {
    jpeg_decompress_struct Info;
    TJpegErrorManager Errors;
    TJpegStatus Status;
    unsigned char* Pixels; // malloc'ed, Format_RGB888 rows
    JDIMENSION Width;
    JDIMENSION Height;
    size_t BytesPerLine;
    int Components;
    bool Progressive;
};

[[noreturn]] void EscapeOnError(j_common_ptr Info)
{
    auto* Errors = reinterpret_cast<TJpegErrorManager*>(Info->err);
    Info->err->format_message(Info, Errors->Message);
    std::longjmp(Errors->Escape, 1);
}

void IgnoreOutput(j_common_ptr)
{
}

// libjpeg carries on after a warning (a truncated file is padded with grey, for instance);
// such a picture is not the one in the file, so it is refused like an error.
void EscapeOnWarning(j_common_ptr Info, int Level)
{
    if (Level >= 0)
        return; // trace messages
    ++Info->err->num_warnings;
    EscapeOnError(Info);
}

void FreePixels(void* Pixels)
{
    std::free(Pixels);
}

// Plain C on purpose: libjpeg's errors longjmp back into this frame.
void Decode(TJpegDecode* D, const unsigned char* Data, unsigned long Size)
{
    std::memset(D, 0, sizeof *D);
    D->Status = TJpegStatus::Invalid;
    D->Info.err = jpeg_std_error(&D->Errors.Base);
    D->Errors.Base.error_exit = EscapeOnError;
    D->Errors.Base.output_message = IgnoreOutput;
    D->Errors.Base.emit_message = EscapeOnWarning;

    if (setjmp(D->Errors.Escape)) {
        jpeg_destroy_decompress(&D->Info);
        std::free(D->Pixels);
        D->Pixels = nullptr;
        D->Status = TJpegStatus::Invalid;
        return;
    }

    jpeg_create_decompress(&D->Info);
    jpeg_mem_src(&D->Info, Data, Size);
    jpeg_read_header(&D->Info, TRUE);
    D->Width = D->Info.image_width;
    D->Height = D->Info.image_height;
    D->Components = D->Info.num_components;
    D->Progressive = D->Info.progressive_mode;
    if (!TJPEGImage::DimensionsAllowed(D->Width, D->Height)) {
        jpeg_destroy_decompress(&D->Info);
        D->Status = TJpegStatus::TooLarge;
        return;
    }

    D->Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&D->Info);
    D->BytesPerLine = (size_t(D->Info.output_width) * 3 + 3) & ~size_t(3);
    D->Pixels = static_cast<unsigned char*>(std::malloc(D->BytesPerLine * D->Info.output_height));
    if (!D->Pixels) {
        jpeg_destroy_decompress(&D->Info);
        D->Status = TJpegStatus::OutOfMemory;
        return;
    }
    enum { BatchRows = 16 };
    JSAMPROW Rows[BatchRows];
    while (D->Info.output_scanline < D->Info.output_height) {
        JDIMENSION Count = D->Info.output_height - D->Info.output_scanline;
        if (Count > BatchRows)
            Count = BatchRows;
        for (JDIMENSION I = 0; I < Count; ++I)
            Rows[I] = D->Pixels + size_t(D->Info.output_scanline + I) * D->BytesPerLine;
        jpeg_read_scanlines(&D->Info, Rows, Count);
    }
    jpeg_finish_decompress(&D->Info);
    D->Width = D->Info.output_width;
    D->Height = D->Info.output_height;
    jpeg_destroy_decompress(&D->Info);
    D->Status = TJpegStatus::Decoded;
}

} // namespace

void TJPEGImage::Draw(QPainter& Painter, int X, int Y) const
{
    if (!FImage.isNull())
        Painter.drawImage(X, Y, FImage);
}

void TJPEGImage::LoadFromData(const QByteArray& Data)
{
    if (Data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Fichier JPEG vide"));

    TJpegDecode D;
    Decode(&D, reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<unsigned long>(Data.size()));
    switch (D.Status) {
    case TJpegStatus::Invalid:
        throw EInvalidGraphic(QStringLiteral("Image JPEG invalide : %1").arg(QString::fromLatin1(D.Errors.Message)));
    case TJpegStatus::TooLarge:
        throw EInvalidGraphic(QStringLiteral("Image JPEG trop grande (%1 x %2)").arg(D.Width).arg(D.Height));
    case TJpegStatus::OutOfMemory:
        throw EInvalidGraphic(
            QStringLiteral("Mémoire insuffisante pour l'image JPEG (%1 x %2)").arg(D.Width).arg(D.Height));
    case TJpegStatus::Decoded: break;
    }

    QImage Decoded(D.Pixels, int(D.Width), int(D.Height), qsizetype(D.BytesPerLine), QImage::Format_RGB888, FreePixels,
                   D.Pixels);
    if (Decoded.isNull()) {
        std::free(D.Pixels);
        throw EInvalidGraphic(QStringLiteral("Image JPEG invalide : %1 x %2").arg(D.Width).arg(D.Height));
    }
    FData = Data;
    FImage = Decoded;
    FSourceComponents = D.Components;
    FProgressive = D.Progressive;
}
