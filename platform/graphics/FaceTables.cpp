#include "platform/graphics/FaceTables.h"
#include <QIODevice>
#include <QtEndian>

namespace {
// Past the fields read here (OS/2 version 0 ends at 78, head at 54).
constexpr qint64 TableBytes = 96;
// More tables than any real face has; a directory claiming more is no font.
constexpr int MaxTables = 512;

int Word(const QByteArray& Table, int At)
{
    return At + 2 <= Table.size() ? int(qFromBigEndian<quint16>(Table.constData() + At)) : -1;
}

quint32 Long(const char* Data)
{
    return qFromBigEndian<quint32>(Data);
}
}

TFaceTables ReadFaceTables(QIODevice& File)
{
    TFaceTables tables;
    if (!File.seek(0))
        return tables;
    const QByteArray header = File.read(12);
    if (header.size() != 12)
        return tables;
    const quint32 version = Long(header.constData());
    // TrueType outlines, CFF outlines ('OTTO'), or Apple's 'true'.
    if (version != 0x00010000 && version != 0x4F54544F && version != 0x74727565)
        return tables;
    const int count = qFromBigEndian<quint16>(header.constData() + 4);
    if (count > MaxTables)
        return tables;
    const QByteArray directory = File.read(qint64(count) * 16);
    if (directory.size() != count * 16)
        return tables;
    for (int i = 0; i < count; ++i) {
        const char* record = directory.constData() + i * 16;
        const QByteArray tag(record, 4);
        QByteArray* table = tag == "OS/2" ? &tables.Os2 : tag == "head" ? &tables.Head : nullptr;
        if (!table)
            continue;
        const quint32 offset = Long(record + 8), length = Long(record + 12);
        if (!File.seek(offset))
            continue;
        *table = File.read(qMin<qint64>(length, TableBytes));
    }
    return tables;
}

std::optional<TWindowsMetrics> WindowsMetricsFromTables(const QByteArray& Os2, const QByteArray& Head)
{
    const int unitsPerEm = Word(Head, 18);
    const int ascent = Word(Os2, 74), descent = Word(Os2, 76);
    if (unitsPerEm <= 0 || ascent < 0 || descent < 0 || ascent + descent <= 0)
        return std::nullopt;
    return TWindowsMetrics {qreal(ascent) / unitsPerEm, qreal(descent) / unitsPerEm};
}

bool IsRegularFace(const QByteArray& Os2, const QByteArray& Head)
{
    const int weight = Word(Os2, 4), selection = Word(Os2, 62), macStyle = Word(Head, 44);
    if (weight < 0 || selection < 0 || macStyle < 0)
        return false;
    // fsSelection: bit 0 italic, bit 5 bold; macStyle: bit 0 bold, bit 1 italic.
    return weight <= 500 && (selection & 0x21) == 0 && (macStyle & 0x3) == 0;
}
