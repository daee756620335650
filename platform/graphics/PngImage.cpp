#include "platform/graphics/PngImage.h"
#include <QPainter>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace {

enum class TStage { Header, Pixels };

// Everything libpng touches lives here, outside the frames that call setjmp, and has no
// destructor: longjmp skips destructors, and locals changed after setjmp are indeterminate.
struct TPngDecode {
    png_structp Png;
    png_infop Info;
    const unsigned char* Data;
    size_t Size;
    size_t At;
    size_t Held;      // bytes libpng holds now
    bool OutOfMemory; // an allocation was refused
    png_uint_32 Width;
    png_uint_32 Height;
    bool Alpha;
    unsigned char* Pixels; // malloc'ed rows of 4 bytes a pixel
    png_bytep* Rows;
};

// Each block carries its size in front, so that freeing gives it back to the budget.
constexpr size_t BlockHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

png_voidp Allocate(png_structp Png, png_alloc_size_t Size)
{
    auto* D = static_cast<TPngDecode*>(png_get_mem_ptr(Png));
    if (Size > size_t(Limits::PngMemoryBytes) - D->Held) {
        D->OutOfMemory = true;
        return nullptr;
    }
    auto* Block = static_cast<unsigned char*>(std::malloc(BlockHeader + Size));
    if (!Block) {
        D->OutOfMemory = true;
        return nullptr;
    }
    std::memcpy(Block, &Size, sizeof Size);
    D->Held += Size;
    return Block + BlockHeader;
}

void Release(png_structp Png, png_voidp Pointer)
{
    if (!Pointer)
        return;
    auto* D = static_cast<TPngDecode*>(png_get_mem_ptr(Png));
    unsigned char* Block = static_cast<unsigned char*>(Pointer) - BlockHeader;
    size_t Size;
    std::memcpy(&Size, Block, sizeof Size);
    D->Held -= Size;
    std::free(Block);
}

[[noreturn]] void Escape(png_structp Png, png_const_charp)
{
    png_longjmp(Png, 1);
}

// Warnings are what libpng carries on after (a damaged text, a bad check value in a chunk it
// skips): the pixels are still the file's.
void IgnoreWarning(png_structp, png_const_charp)
{
}

void ReadFromMemory(png_structp Png, png_bytep Out, size_t Length)
{
    auto* D = static_cast<TPngDecode*>(png_get_io_ptr(Png));
    if (Length > D->Size - D->At)
        png_error(Png, "truncated");
    std::memcpy(Out, D->Data + D->At, Length);
    D->At += Length;
}

// Plain C on purpose: libpng's errors longjmp back into these frames. False on any error.
bool ReadHeader(TPngDecode* D)
{
    if (setjmp(png_jmpbuf(D->Png)))
        return false;
    png_set_read_fn(D->Png, D, ReadFromMemory);
    // libpng's own limits, far beyond ours: the header is checked against ours once read.
    png_set_user_limits(D->Png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(D->Png, png_alloc_size_t(Limits::PngMemoryBytes));
    // Text, colour profiles and every chunk it does not know: none changes the pixels drawn.
    png_set_keep_unknown_chunks(D->Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(D->Png, D->Info);
    int Depth = 0, Colour = 0;
    png_get_IHDR(D->Png, D->Info, &D->Width, &D->Height, &Depth, &Colour, nullptr, nullptr, nullptr);
    D->Alpha = (Colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(D->Png, D->Info, PNG_INFO_tRNS);
    return true;
}

bool ReadPixels(TPngDecode* D)
{
    if (setjmp(png_jmpbuf(D->Png)))
        return false;
    // Qt's 32-bit layout: one byte a channel, alpha (or an opaque filler) last in memory order
    // blue, green, red, alpha on a little-endian machine.
    png_set_expand(D->Png);
    png_set_scale_16(D->Png);
    png_set_gray_to_rgb(D->Png);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(D->Png);
        if (!D->Alpha)
            png_set_filler(D->Png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(D->Png);
        if (!D->Alpha)
            png_set_filler(D->Png, 0xff, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(D->Png);
    png_read_update_info(D->Png, D->Info);
    if (png_get_rowbytes(D->Png, D->Info) != size_t(D->Width) * 4)
        png_error(D->Png, "unexpected row layout");
    png_read_image(D->Png, D->Rows);
    // What follows the pixels is read too, so that a file cut short is refused.
    png_read_end(D->Png, nullptr);
    return true;
}

void FreePixels(void* Pixels)
{
    std::free(Pixels);
}

} // namespace

TPngDecoded DecodePng(const QByteArray& Data, qint64 MaxPixels)
{
    TPngDecoded Result;
    TPngDecode D;
    std::memset(&D, 0, sizeof D);
    D.Data = reinterpret_cast<const unsigned char*>(Data.constData());
    D.Size = size_t(Data.size());
    if (D.Size < 8 || png_sig_cmp(D.Data, 0, 8) != 0)
        return Result;
    D.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Escape, IgnoreWarning, &D, Allocate, Release);
    if (!D.Png)
        return Result;
    D.Info = png_create_info_struct(D.Png);
    const auto Finish = [&](TPngDecoded::TStatus Status) {
        png_destroy_read_struct(&D.Png, D.Info ? &D.Info : nullptr, nullptr);
        std::free(D.Rows);
        std::free(D.Pixels);
        Result.Status = Status;
        return Result;
    };
    if (!D.Info || !ReadHeader(&D))
        return Finish(D.OutOfMemory ? TPngDecoded::OutOfMemory : TPngDecoded::Invalid);
    Result.Width = D.Width;
    Result.Height = D.Height;
    if (!Limits::PictureSizeAllowed(D.Width, D.Height) || qint64(D.Width) * D.Height > MaxPixels)
        return Finish(TPngDecoded::TooLarge);

    const size_t BytesPerLine = size_t(D.Width) * 4;
    D.Pixels = static_cast<unsigned char*>(std::malloc(BytesPerLine * D.Height));
    D.Rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * D.Height));
    if (!D.Pixels || !D.Rows)
        return Finish(TPngDecoded::OutOfMemory);
    for (png_uint_32 Y = 0; Y < D.Height; ++Y)
        D.Rows[Y] = D.Pixels + Y * BytesPerLine;
    if (!ReadPixels(&D))
        return Finish(D.OutOfMemory ? TPngDecoded::OutOfMemory : TPngDecoded::Invalid);

    QImage Decoded(D.Pixels, int(D.Width), int(D.Height), qsizetype(BytesPerLine),
                   D.Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, FreePixels, D.Pixels);
    if (Decoded.isNull())
        return Finish(TPngDecoded::OutOfMemory);
    D.Pixels = nullptr; // the image frees them now
    Result.Image = Decoded;
    return Finish(TPngDecoded::Decoded);
}

void TPngImage::Draw(QPainter& Painter, int X, int Y) const
{
    if (!FImage.isNull())
        Painter.drawImage(X, Y, FImage);
}

void TPngImage::LoadFromData(const QByteArray& Data)
{
    const TPngDecoded Png = DecodePng(Data);
    switch (Png.Status) {
    case TPngDecoded::Decoded: break;
    case TPngDecoded::Invalid: throw EInvalidGraphic(QStringLiteral("Image PNG invalide"));
    case TPngDecoded::TooLarge: RefusePictureSize(QStringLiteral("PNG"), Png.Width, Png.Height);
    case TPngDecoded::OutOfMemory:
        throw EInvalidGraphic(
            QStringLiteral("Image PNG refusée : son décodage demande plus de %1 Mo de mémoire (%2 x %3 pixels)")
                .arg(Limits::PngMemoryBytes / (1024 * 1024))
                .arg(Png.Width)
                .arg(Png.Height));
    }
    FImage = Png.Image;
    FData = Data;
}
