#include "Font.h"
#include <QFontMetricsF>
#include <QRawFont>
#include <QtEndian>
#include <cmath>

namespace {
// The window library's cell is the face's Windows ascent plus descent (OS/2 usWinAscent and
// usWinDescent); Qt's line height follows other metrics (Tahoma: 0.97 em instead of 1.21 em).
qreal CellPerEm(const QFont& Font)
{
    const QRawFont raw = QRawFont::fromFont(Font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() >= 78 && head.size() >= 20) {
        const auto word = [](const QByteArray& table, int at) {
            return int(qFromBigEndian<quint16>(table.constData() + at));
        };
        const int unitsPerEm = word(head, 18);
        const int cell = word(os2, 74) + word(os2, 76);
        if (unitsPerEm > 0 && cell > 0)
            return qreal(cell) / unitsPerEm;
    }
    QFont probe = Font;
    probe.setPixelSize(100);
    return QFontMetricsF(probe).height() / 100.0;
}
}

TFont::TFont(QObject* parent) : TPersistent(parent) {}

void TFont::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TFont*>(Source);
    if (!other) {
        FColor = clWindowText;
        FHeight = -11;
        FName = QStringLiteral("MS Sans Serif");
        FStyle = {};
        return;
    }
    FColor = other->FColor;
    FHeight = other->FHeight;
    FName = other->FName;
    FStyle = other->FStyle;
}

QFont TFont::ToQFont() const
{
    // MS Sans Serif has no bold face of its own; Tahoma is the face its bold is drawn from.
    const bool boldless = FStyle.testFlag(fsBold) && FName == QLatin1String("MS Sans Serif");
    QFont font(boldless ? QStringLiteral("Tahoma") : FName);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    if (FHeight < 0) {
        font.setPixelSize(-FHeight);
    } else if (FHeight > 0) {
        // A cell height holds the leading too: scale the character height to fit it.
        font.setPixelSize(std::max(1, int(std::lround(FHeight / CellPerEm(font)))));
    }
    return font;
}
