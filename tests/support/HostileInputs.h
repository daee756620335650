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
