#include "platform/graphics/JpegImage.h"
#include "platform/core/Limits.h"
#include <QPainter>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>

namespace {

struct TJpegErrorManager {
    jpeg_error_mgr Base; // first member: libjpeg only hands back a pointer to it
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
    bool TooManyScans;
};

enum class TJpegStatus { Invalid, TooLarge, TooManyScans, TooMuchWork, OutOfMemory, Decoded };

// Everything the decoder touches lives here, outside the frame that calls setjmp, and has no
// destructor: longjmp skips destructors, and locals changed after setjmp are indeterminate.
struct TJpegDecode {
    jpeg_decompress_struct Info;
    TJpegErrorManager Errors;
    jpeg_progress_mgr Progress;
    TJpegStatus Status;
    unsigned char* Pixels; // malloc'ed, Format_RGB32 rows
    JDIMENSION Width;
    JDIMENSION Height;
    size_t BytesPerLine;
    int Components;
    bool Progressive;
    int Scans;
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

// The scans were counted before decoding; this holds the decoder to that count whatever happens.
void WatchScans(j_common_ptr Info)
{
    auto* Decompress = reinterpret_cast<j_decompress_ptr>(Info);
    if (Decompress->input_scan_number > Limits::JpegScans) {
        reinterpret_cast<TJpegErrorManager*>(Info->err)->TooManyScans = true;
        EscapeOnError(Info);
    }
}

void FreePixels(void* Pixels)
{
    std::free(Pixels);
}

// Plain C on purpose: libjpeg's errors longjmp back into this frame. With HeaderOnly, it stops
// once the headers are read and checked, leaving Status Decoded and no pixels.
void Decode(TJpegDecode* D, const unsigned char* Data, unsigned long Size, bool HeaderOnly)
{
    std::memset(D, 0, sizeof *D);
    D->Status = TJpegStatus::Invalid;
    D->Info.err = jpeg_std_error(&D->Errors.Base);
    D->Errors.Base.error_exit = EscapeOnError;
    D->Errors.Base.output_message = IgnoreOutput;
    D->Errors.Base.emit_message = EscapeOnWarning;

    if (setjmp(D->Errors.Escape)) {
        const int Code = D->Errors.Base.msg_code;
        jpeg_destroy_decompress(&D->Info);
        std::free(D->Pixels);
        D->Pixels = nullptr;
        D->Status = D->Errors.TooManyScans                                        ? TJpegStatus::TooManyScans
                    : Code == JERR_OUT_OF_MEMORY || Code == JERR_NO_BACKING_STORE ? TJpegStatus::OutOfMemory
                                                                                  : TJpegStatus::Invalid;
        return;
    }

    jpeg_create_decompress(&D->Info);
    // Beyond this the coefficient buffers of a progressive picture are refused, not allocated.
    D->Info.mem->max_memory_to_use = long(Limits::JpegMemoryBytes);
    D->Progress.progress_monitor = WatchScans;
    D->Info.progress = &D->Progress;
    jpeg_mem_src(&D->Info, Data, Size);
    jpeg_read_header(&D->Info, TRUE);
    D->Width = D->Info.image_width;
    D->Height = D->Info.image_height;
    D->Components = D->Info.num_components;
    D->Progressive = D->Info.progressive_mode;
    if (!Limits::PictureSizeAllowed(D->Width, D->Height)) {
        jpeg_destroy_decompress(&D->Info);
        D->Status = TJpegStatus::TooLarge;
        return;
    }
    // Every scan of a picture of several is a pass over all of it: many scans of a large picture
    // take minutes for what looks like a small file.
    if (jpeg_has_multiple_scans(&D->Info)) {
        D->Scans = TJPEGImage::CountScans(Data, qint64(Size));
        const TJpegStatus Refusal = D->Scans > Limits::JpegScans ? TJpegStatus::TooManyScans
                                    : qint64(D->Scans) * D->Width * D->Height > Limits::JpegScanPixels
                                        ? TJpegStatus::TooMuchWork
                                        : TJpegStatus::Decoded;
        if (Refusal != TJpegStatus::Decoded) {
            jpeg_destroy_decompress(&D->Info);
            D->Status = Refusal;
            return;
        }
    }
    if (HeaderOnly) {
        jpeg_destroy_decompress(&D->Info);
        D->Status = TJpegStatus::Decoded;
        return;
    }

    // Qt's own 32-bit layout with its opaque alpha, written by libjpeg itself: drawn as it is,
    // where three bytes a pixel are converted at every draw.
    D->Info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&D->Info);
    D->BytesPerLine = size_t(D->Info.output_width) * 4;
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

int TJPEGImage::CountScans(const unsigned char* Data, qint64 Size)
{
    // Segments are skipped by their length, so that a thumbnail inside one is not counted;
    // entropy-coded data is passed byte by byte, where 0xFF is followed by 0 or a restart marker.
    int Scans = 0;
    qint64 At = 2;
    while (At + 1 < Size) {
        if (Data[At] != 0xFF) {
            ++At;
            continue;
        }
        const unsigned char Marker = Data[At + 1];
        if (Marker == 0xFF) {
            ++At;
            continue;
        }
        if (Marker == 0x00 || Marker == 0x01 || Marker == 0xD8 || (Marker >= 0xD0 && Marker <= 0xD7)) {
            At += 2;
            continue;
        }
        if (Marker == 0xD9)
            break;
        if (At + 3 >= Size)
            break;
        if (Marker == 0xDA && Scans < INT_MAX)
            ++Scans;
        At += 2 + ((qint64(Data[At + 2]) << 8) | Data[At + 3]);
    }
    return Scans;
}

namespace {

// Raises the error of a decoding that did not succeed.
void RaiseFor(const TJpegDecode& D)
{
    switch (D.Status) {
    case TJpegStatus::Invalid:
        throw EInvalidGraphic(QStringLiteral("Image JPEG invalide : %1").arg(QString::fromLatin1(D.Errors.Message)));
    case TJpegStatus::TooLarge: RefusePictureSize(QStringLiteral("JPEG"), D.Width, D.Height);
    case TJpegStatus::TooManyScans:
        throw EInvalidGraphic(
            QStringLiteral("Image JPEG refusée : plus de %1 passes progressives").arg(Limits::JpegScans));
    case TJpegStatus::TooMuchWork:
        throw EInvalidGraphic(
            QStringLiteral(
                "Image JPEG refusée : %1 passes sur %2 x %3 pixels, au-delà de la limite de %4 pixels décodés")
                .arg(D.Scans)
                .arg(D.Width)
                .arg(D.Height)
                .arg(Limits::JpegScanPixels));
    case TJpegStatus::OutOfMemory:
        throw EInvalidGraphic(
            QStringLiteral("Image JPEG refusée : son décodage demande plus de %1 Mo de mémoire (%2 x %3 pixels)")
                .arg(Limits::JpegMemoryBytes / (1024 * 1024))
                .arg(D.Width)
                .arg(D.Height));
    case TJpegStatus::Decoded: break;
    }
}

// The decoded pixels as an image that frees them; null (and freed) when Qt cannot hold them.
QImage ImageOf(TJpegDecode& D)
{
    QImage Decoded(D.Pixels, int(D.Width), int(D.Height), qsizetype(D.BytesPerLine), QImage::Format_RGB32, FreePixels,
                   D.Pixels);
    if (Decoded.isNull())
        std::free(D.Pixels);
    D.Pixels = nullptr;
    return Decoded;
}

} // namespace

void TJPEGImage::Draw(QPainter& Painter, int X, int Y) const
{
    if (const QImage& Pixels = Image(); !Pixels.isNull())
        Painter.drawImage(X, Y, Pixels);
}

const QImage& TJPEGImage::Image() const
{
    if (FPending) {
        FPending = false;
        TJpegDecode D;
        Decode(&D, reinterpret_cast<const unsigned char*>(FData.constData()), static_cast<unsigned long>(FData.size()),
               false);
        if (D.Status == TJpegStatus::Decoded)
            FImage = ImageOf(D);
    }
    return FImage;
}

void TJPEGImage::LoadFromData(const QByteArray& Data)
{
    if (Data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Fichier JPEG vide"));

    TJpegDecode D;
    Decode(&D, reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<unsigned long>(Data.size()),
           false);
    RaiseFor(D);
    const QImage Decoded = ImageOf(D);
    if (Decoded.isNull())
        throw EInvalidGraphic(QStringLiteral("Image JPEG invalide : %1 x %2").arg(D.Width).arg(D.Height));
    FData = Data;
    FImage = Decoded;
    FPending = false;
    FWidth = Decoded.width();
    FHeight = Decoded.height();
    FSourceComponents = D.Components;
    FProgressive = D.Progressive;
}

void TJPEGImage::LoadFromBuiltInData(const QByteArray& Data)
{
    if (Data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Fichier JPEG vide"));

    TJpegDecode D;
    Decode(&D, reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<unsigned long>(Data.size()), true);
    RaiseFor(D);
    FData = Data;
    FImage = QImage();
    FPending = true;
    FWidth = int(D.Width);
    FHeight = int(D.Height);
    FSourceComponents = D.Components;
    FProgressive = D.Progressive;
}
