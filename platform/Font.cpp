#include "Font.h"
#include <QFontMetricsF>
#include <cmath>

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
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    if (FHeight < 0) {
        font.setPixelSize(-FHeight);
    } else if (FHeight > 0) {
        // A cell height holds the leading too: scale the character height to fit it.
        QFont probe = font;
        probe.setPixelSize(100);
        const qreal cell = QFontMetricsF(probe).height();
        font.setPixelSize(std::max(1, int(std::lround(FHeight * 100.0 / cell))));
    }
    return font;
}
