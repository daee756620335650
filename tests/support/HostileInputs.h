#pragma once
// Outside data made to hurt its reader: the faults found by fuzzing and raced runs, rebuilt on the
// spot at any size, for the hostile-input tests and the fuzzers' seed files.
#include <QByteArray>
#include <QString>

namespace HostileInputs {

// A form file whose root (a TForm named Fiche) holds Depth TImage objects nested in one another,
// each with a small bitmap when WithPictures.
QString NestedForm(int Depth, bool WithPictures);
// A form file whose root holds Count TImage objects side by side.
QString SiblingForm(int Count);
// A form file with one TLabel whose Lines are the property lines given ("Left = -2147483648").
QString LabelForm(const QString& Lines);
// A form file with one TImage whose picture is the file Path, as a bitmap.
QString PictureFileForm(const QString& Path);

// A small bitmap, for pictures inside forms.
QByteArray SmallBitmap();
// 80 bytes that Qt reads as a 14 x 2 097 166 one-bit bitmap.
QByteArray TallBitmap();
// A PNG whose header claims Width x Height pixels; its data holds none of them.
QByteArray PngClaiming(quint32 Width, quint32 Height);
// A PNG chunk of Type ("tEXt") holding Data, whose length field says Claimed bytes (its true
// length when Claimed is negative).
QByteArray PngChunk(const char* Type, const QByteArray& Data, qint64 Claimed = -1);
// The start of a Width x Height PNG (signature and header) of the given bit depth and colour type.
QByteArray PngStart(quint32 Width, quint32 Height, int Depth = 8, int ColourType = 6, bool Interlaced = false);
// A well-formed PNG of every kind Qt does not write itself: Width x Height pixels of Depth bits a
// sample in ColourType (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA), interlaced or not,
// with the given palette and transparency chunks' data (none when empty). Its samples are a
// fixed mix of their place, below PaletteSize for palette indices.
QByteArray PngOfKind(int Width, int Height, int Depth, int ColourType, bool Interlaced, const QByteArray& Palette = {},
                     const QByteArray& Transparency = {});
// A 1 x 1 PNG whose chunk Type claims Claimed bytes and holds a few: the file ends there.
QByteArray PngChunkClaiming(const char* Type, quint32 Claimed);
// A 1 x 1 PNG with a compressed chunk of Type (zTXt, iTXt, iCCP) that inflates to Inflated bytes.
QByteArray PngCompressedChunk(const char* Type, qint64 Inflated);
// A complete 1 x 1 PNG with Count text chunks of Size bytes each before its pixels.
QByteArray PngWithTexts(int Count, int Size);
// A Width x Height PNG whose image data is a few bytes of nothing.
QByteArray PngWithoutPixels(quint32 Width, quint32 Height, int Depth, int ColourType, bool Interlaced);
// An icon holding one image, as it is (a PNG, say), in one directory entry.
QByteArray IconHolding(const QByteArray& Image);
// A form file whose one TImage holds a bitmap of Bytes bytes of zeros written in hexadecimal.
QString HexPictureForm(qint64 Bytes);
// A form file that is Lines lines of Line ("", "// remarque") before its one object.
QString FloodedForm(qint64 Lines, const QString& Line);
// A plain PNG of Side x Side pixels, all of Shade.
QByteArray PlainPng(int Side, int Shade = 0);
// An icon of Entries directory entries that all point at one Side x Side PNG.
QByteArray IconOfOneImage(int Entries, int Side);
// An icon of Count different Side x Side PNG images.
QByteArray IconOfDistinctImages(int Count, int Side);
// A progressive JPEG of Width x Height pixels and Scans scans.
QByteArray ManyScanJpeg(int Width, int Height, int Scans);
// Jpeg with the size in its frame header (baseline or progressive) replaced.
QByteArray WithFrameSize(QByteArray Jpeg, quint16 Width, quint16 Height);

}
