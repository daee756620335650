#include "platform/graphics/Font.h"
#include "platform/graphics/FaceTables.h"
#include "platform/graphics/FontFaces.h"
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// Per family and style, one reading serves every size of a face. Filled from the files of the
// faces registered here, so that no face is loaded only to be measured; others are measured on
// a face Qt loads (Qt's line height follows other metrics: Tahoma 0.97 em instead of 1.21 em).
QHash<QString, TWindowsMetrics>& KnownMetrics()
{
    static QHash<QString, TWindowsMetrics> known;
    return known;
}

QString MetricsKey(const QString& Family, bool Bold, bool Italic)
{
    return Family + QLatin1Char('/') + QString::number(Bold) + QString::number(Italic);
}

TWindowsMetrics WindowsMetricsOf(const QFont& Font)
{
    QHash<QString, TWindowsMetrics>& known = KnownMetrics();
    const QString key = MetricsKey(Font.family(), Font.bold(), Font.italic());
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QFont probe = Font;
    probe.setPixelSize(100);
    TWindowsMetrics metrics;
    const QRawFont raw = QRawFont::fromFont(probe);
    if (const auto read = WindowsMetricsFromTables(raw.fontTable("OS/2"), raw.fontTable("head"))) {
        metrics = *read;
    } else {
        const QFontMetricsF qt(probe);
        metrics.Ascent = qt.ascent() / 100.0;
        metrics.Descent = qt.descent() / 100.0;
    }
    known.insert(key, metrics);
    return metrics;
}

qreal CellPerEm(const QFont& Font)
{
    const TWindowsMetrics metrics = WindowsMetricsOf(Font);
    return metrics.Ascent + metrics.Descent;
}

// How much a text covers, in whole pixels' worth of ink.
qint64 InkOf(const QFont& Font, const QString& Text)
{
    const QFontMetrics metrics(Font);
    QImage image(metrics.horizontalAdvance(Text) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(Font);
        painter.setPen(Qt::black);
        painter.drawText(metrics.height(), metrics.ascent() + metrics.height() / 2, Text);
    }
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - line[x];
    }
    return ink / 255;
}

// Some bold faces are bold in name only (Wine's Tahoma Bold has the regular strokes, just wider
// spaced). Such a face is passed over: the regular face, asked for by its style name with a
// bold weight, is emboldened by Qt instead. Its Windows ascent and descent, and so the line
// cell, are those of the family.
void MakeBoldVisible(QFont& Font)
{
    static QHash<QString, QString> regularStyleOf; // empty: the bold face is really bold
    const QString key = Font.family() + QLatin1Char('/') + QString::number(Font.italic());
    auto it = regularStyleOf.constFind(key);
    if (it == regularStyleOf.constEnd()) {
        QFont regular = Font;
        regular.setPixelSize(48);
        regular.setBold(false);
        regular.setUnderline(false);
        regular.setStrikeOut(false);
        QFont bold = regular;
        bold.setBold(true);
        const QString sample = QStringLiteral("Hamburgefonstiv");
        const bool visible = InkOf(bold, sample) * 100 >= InkOf(regular, sample) * 115;
        QString style;
        if (!visible) {
            QFont emboldened = regular;
            emboldened.setStyleName(QFontInfo(regular).styleName());
            emboldened.setBold(true);
            if (InkOf(emboldened, sample) * 100 >= InkOf(regular, sample) * 115)
                style = emboldened.styleName();
        }
        it = regularStyleOf.insert(key, style);
    }
    if (!it->isEmpty())
        Font.setStyleName(*it);
}

bool designFacesWanted = false;

// Once, before the first bold font is made (registering a face drops every font Qt has loaded),
// and only beside the regular faces.
void RegisterBoldFace()
{
    static bool registered = false;
    if (registered || !designFacesWanted)
        return;
    registered = true;
    FontFaces::RegisterFaces({"tahomabd.ttf"});
}

int PixelSizeOf(const QFont& Font)
{
    return Font.pixelSize() > 0 ? Font.pixelSize() : QFontInfo(Font).pixelSize();
}
}

std::optional<TWindowsMetrics> FontFaces::RegularMetricsOf(QFile& Face)
{
    const TFaceTables tables = ReadFaceTables(Face);
    const auto metrics = WindowsMetricsFromTables(tables.Os2, tables.Head);
    if (!metrics || !IsRegularFace(tables.Os2, tables.Head))
        return std::nullopt;
    return metrics;
}

void FontFaces::RegisterFaces(std::initializer_list<const char*> Files)
{
    const QString folder = DesignFacesFolder();
    if (folder.isEmpty())
        return;
    for (const char* file : Files) {
        QFile face(QDir(folder).filePath(QString::fromLatin1(file)));
        if (!face.open(QIODevice::ReadOnly))
            continue;
        const int id = QFontDatabase::addApplicationFont(face.fileName());
        if (id < 0)
            continue;
        // A regular face is what a request of its family without bold or italic gets.
        if (const auto metrics = RegularMetricsOf(face))
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                KnownMetrics().insert(MetricsKey(family, false, false), *metrics);
    }
}

void FontFaces::NoteRegularMetrics(const QString& Family, const TWindowsMetrics& Metrics)
{
    KnownMetrics().insert(MetricsKey(Family, false, false), Metrics);
}

TFont::TFont(QObject* parent) : TPersistent(parent)
{
}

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

void TFont::StartReadingConfiguration()
{
    FontFaces::StartReading();
}

void TFont::RegisterDesignFaces()
{
    designFacesWanted = true;
    FontFaces::RegisterRegularFaces();
}

QFont TFont::ToQFont() const
{
    if (FStyle.testFlag(fsBold))
        RegisterBoldFace();
    // MS Sans Serif has no bold face of its own; Tahoma is the face its bold is drawn from.
    const bool boldless = FStyle.testFlag(fsBold) && FName == QLatin1String("MS Sans Serif");
    QFont font(boldless ? QStringLiteral("Tahoma") : FontFaces::RegularFamily(FName));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    if (FStyle.testFlag(fsBold))
        MakeBoldVisible(font);
    if (FHeight < 0) {
        // The lowest height has no positive counterpart in an int.
        font.setPixelSize(FHeight == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -FHeight);
    } else if (FHeight > 0) {
        // A cell height holds the leading too: scale the character height to fit it.
        font.setPixelSize(std::max(1, int(std::lround(FHeight / CellPerEm(font)))));
    }
    return font;
}

int TFont::CellHeight() const
{
    if (FHeight > 0)
        return FHeight;
    const QFont font = ToQFont();
    return int(std::clamp<long>(std::lround(PixelSizeOf(font) * CellPerEm(font)), 1, std::numeric_limits<int>::max()));
}

int TFont::CellAscent() const
{
    const QFont font = ToQFont();
    return int(std::clamp<long>(std::lround(PixelSizeOf(font) * WindowsMetricsOf(font).Ascent), 0,
                                std::numeric_limits<int>::max()));
}
