#pragma once
// Bounds on data that comes from outside: picture files, form files, the settings store, Java
// archives. A reader refuses what lies beyond one of them with an error that names the file and
// the limit, and does so before it allocates or works for it, so that no file can hang the
// program or exhaust its memory. Each bound is far above what any picture, layout, setting or
// decompiler of the program needs.
#include <QtGlobal>

namespace Limits {

// Pixels of one decoded picture; an icon counts the pixels of all its images together.
inline constexpr qint64 PicturePixels = qint64(16) * 1024 * 1024; // 4096 x 4096
// Width and height of one picture, each.
inline constexpr qint64 PictureSide = 16384;
// Bytes read from one file (a picture, a form file) or from one stream.
inline constexpr qint64 FileBytes = qint64(64) * 1024 * 1024;
// Scans of one progressive JPEG (libjpeg's own progression uses 10 at most).
inline constexpr int JpegScans = 100;
// Scans times pixels of one JPEG: the decoder passes over the whole picture for each scan, so this
// bounds its time. Sixteen scans of the largest picture, a hundred of a 2.6 Mpx one.
inline constexpr qint64 JpegScanPixels = 16 * PicturePixels;
// Memory libjpeg may take for one picture, beyond the decoded pixels.
inline constexpr qint64 JpegMemoryBytes = qint64(256) * 1024 * 1024;
// Memory libpng may take for one picture beyond the decoded pixels: its rows, its inflater and the
// chunks it keeps (the others, text and colour profiles among them, are skipped unread).
inline constexpr qint64 PngMemoryBytes = qint64(8) * 1024 * 1024;
// Objects nested inside one another in a form file.
inline constexpr int FormDepth = 64;
// Components created from one form file.
inline constexpr int FormComponents = 10000;
// Bytes of the settings store of one key.
inline constexpr qint64 StoreBytes = qint64(4) * 1024 * 1024;
// A Java archive is read only where it says what it needs: its central directory, at most this
// many bytes (some 200 000 entries)...
inline constexpr qint64 JarDirectoryBytes = qint64(16) * 1024 * 1024;
// ...the main section of its manifest, at most this many bytes once inflated...
inline constexpr qint64 JarManifestBytes = qint64(1) * 1024 * 1024;
// ...and, of the manifest and of the main class each, at most this many bytes as stored.
inline constexpr qint64 JarEntryBytes = qint64(2) * 1024 * 1024;

// Whether a picture of Width x Height stays within the side and pixel limits; negative sides are
// never within them.
constexpr bool PictureSizeAllowed(qint64 Width, qint64 Height)
{
    return Width >= 0 && Height >= 0 && Width <= PictureSide && Height <= PictureSide
           && Width * Height <= PicturePixels;
}

}
