#pragma once
// A font file's own measures, read from its tables without asking the font system for a face.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

class QIODevice;

// The tables of a TrueType or OpenType file (not a collection) that give a face's line and
// style: only their first bytes, enough for what is read from them. Empty when the file has
// no such table or is no font file.
struct TFaceTables {
    QByteArray Os2;
    QByteArray Head;
};
TFaceTables ReadFaceTables(QIODevice& File);

// The window library measures a line by the face's Windows ascent and descent (OS/2 usWinAscent
// and usWinDescent), per em. None when the tables do not give them.
struct TWindowsMetrics {
    qreal Ascent = 0;
    qreal Descent = 0;
};
std::optional<TWindowsMetrics> WindowsMetricsFromTables(const QByteArray& Os2, const QByteArray& Head);

// Whether the tables describe an upright face of regular weight (neither bold nor italic).
bool IsRegularFace(const QByteArray& Os2, const QByteArray& Head);
