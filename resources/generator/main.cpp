// Draws the skin pictures, the OK glyph and the program icon, and writes them in the
// formats the program reads back: baseline JPEG through libjpeg, 24-bit BMP, 32-bit ICO.
// Usage: orvalune_picture_generator <resources-folder>
// (writes <folder>/pictures/* and <folder>/icon/*).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QString kFontFamily = QStringLiteral("DejaVu Sans");

const QColor kBandTop(48, 92, 186);
const QColor kBandBottom(36, 72, 160);
const QColor kStripe(20, 30, 90);
const QColor kGradientTop(218, 223, 233);
const QColor kGradientBottom(255, 255, 255);
const QColor kLabelBlue(34, 38, 114);

constexpr int kWidth = 320;
constexpr int kHeight = 182;
constexpr int kBandBottomY = 27;
constexpr int kStripeBottomY = 47;

// Places of the picture buttons on the background: each button picture starts as a
// copy of what lies beneath it, so that its corners blend in.
const QPoint kOuvrirAt(232, 72);
const QPoint kChercherAt(232, 104);
const QPoint kDecompilerAt(232, 144);
const QPoint kModifierAt(272, 32);
const QPoint kCreditsAt(224, 32);
const QPoint kReduireAt(270, 8);
const QPoint kFermerAt(291, 8);

// Where the two flat edit fields lie, so the background can frame them.
const QRect kSourceField(16, 73, 209, 19);
const QRect kDestinationField(16, 106, 209, 19);

int mix(int from, int to, int step, int steps)
{
    return from + (to - from) * step / steps;
}

QColor mix(const QColor& from, const QColor& to, int step, int steps)
{
    return QColor(mix(from.red(), to.red(), step, steps), mix(from.green(), to.green(), step, steps),
                  mix(from.blue(), to.blue(), step, steps));
}

QFont skinFont(int pixelSize, bool bold)
{
    QFont font(kFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // A silent fallback to another font would change every picture.
    if (QFontInfo(font).family() != kFontFamily)
        throw std::runtime_error("font not found: " + kFontFamily.toStdString());
    return font;
}

// What every window of the program shares: the band with the name, the stripe with a subtitle,
// the gradient below.
void drawSkin(QPainter& painter, int width, int height, const QString& subtitle)
{
    for (int y = 0; y <= kBandBottomY; ++y)
        painter.fillRect(0, y, width, 1, mix(kBandTop, kBandBottom, y, kBandBottomY));
    painter.fillRect(0, kBandBottomY + 1, width, kStripeBottomY - kBandBottomY, kStripe);
    const int gradientSteps = height - 1 - (kStripeBottomY + 1);
    for (int y = kStripeBottomY + 1; y < height; ++y)
        painter.fillRect(0, y, width, 1, mix(kGradientTop, kGradientBottom, y - kStripeBottomY - 1, gradientSteps));

    // A lighter line under the band so it does not melt into the stripe.
    painter.fillRect(0, kBandBottomY, width, 1, QColor(70, 110, 196));

    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont title = skinFont(16, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(10, 20), QStringLiteral("ORVALUNE"));

    painter.setFont(skinFont(9, false));
    painter.setPen(QColor(150, 168, 218));
    painter.drawText(QPoint(11, 41), subtitle);
}

QImage drawBackground()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    drawSkin(painter, kWidth, kHeight, QStringLiteral("Cartes .bsp \u2192 .vmf"));

    // A thin divider between the two words of the stripe.
    painter.fillRect(266, 33, 1, 10, QColor(70, 88, 150));

    // Frames around the flat edit fields, which have no border of their own.
    painter.setPen(QColor(150, 158, 184));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& field : {kSourceField, kDestinationField})
        painter.drawRect(field.adjusted(-1, -1, 0, 0));

    // Etched separator above the decompile button.
    painter.fillRect(14, 134, 300, 1, QColor(196, 202, 216));
    painter.fillRect(14, 135, 300, 1, Qt::white);

    painter.setFont(skinFont(9, false));
    painter.setPen(QColor(118, 124, 148));
    painter.drawText(QPoint(16, 158), QStringLiteral("N\u00e9cessite le d\u00e9compileur VMEX"));

    // Outline, so the borderless window keeps an edge on a light desktop.
    painter.setPen(kStripe);
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return image;
}

QImage drawRoundButton(const QImage& background, QPoint at, const QString& word, bool pressed)
{
    QImage image = background.copy(QRect(at, QSize(81, 21)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(0, 0, 0, 21);
    fill.setColorAt(0, pressed ? QColor(192, 198, 212) : QColor(252, 252, 253));
    fill.setColorAt(1, pressed ? QColor(226, 229, 237) : QColor(212, 216, 226));
    painter.setBrush(fill);
    painter.setPen(pressed ? QColor(88, 96, 126) : QColor(124, 132, 156));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 80, 20), 4, 4);

    painter.setFont(skinFont(11, false));
    painter.setPen(kLabelBlue);
    const int shift = pressed ? 1 : 0;
    painter.drawText(QRect(shift, shift, 81, 21), Qt::AlignCenter, word);
    return image;
}

QImage drawStripeWord(const QImage& background, QPoint at, QSize size, const QString& word, bool pressed)
{
    QImage image = background.copy(QRect(at, size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(52, 78, 160));
        painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 2, 2);
    }
    painter.setFont(skinFont(9, false));
    painter.setPen(Qt::white);
    const int shift = pressed ? 1 : 0;
    painter.drawText(QRect(QPoint(shift, shift), size), Qt::AlignCenter, word);
    return image;
}

enum class TitleSymbol { Cross, Bar };

QImage drawTitleButton(const QImage& background, QPoint at, TitleSymbol symbol, bool pressed)
{
    QImage image = background.copy(QRect(at, QSize(16, 16)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(pressed ? QColor(22, 46, 118) : QColor(72, 118, 208));
    painter.setPen(pressed ? QColor(90, 120, 190) : QColor(150, 182, 236));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);

    if (symbol == TitleSymbol::Cross) {
        QPen pen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        painter.fillRect(4, 10, 8, 2, Qt::white);
    }
    return image;
}

// Twelve squares around an empty centre, an "O" coloured from blue to orange
// along the diagonal; the gaps stay transparent.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    const int pitch = size / 4;
    const int gap = std::max(1, pitch / 6);
    const int square = pitch - gap;
    const int offset = (size - (4 * pitch - gap)) / 2;
    const bool rounded = square >= 9;
    painter.setRenderHint(QPainter::Antialiasing, rounded);
    painter.setPen(Qt::NoPen);

    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool centre = (row == 1 || row == 2) && (column == 1 || column == 2);
            if (centre)
                continue;
            const int diagonal = row + column;
            const QColor colour = QColor::fromHsv((222 + diagonal * 27) % 360, 190, 215);
            const QRect cell(offset + column * pitch, offset + row * pitch, square, square);
            if (rounded) {
                painter.setBrush(colour);
                painter.drawRoundedRect(QRectF(cell), square / 6.0, square / 6.0);
            } else {
                painter.fillRect(cell, colour);
            }
        }
    }
    return image;
}

// The glyph's white is its transparent colour, so the badge is blended onto the light
// button face it will be drawn over, and the check mark stays just short of pure white.
QImage drawOkGlyph()
{
    QImage badge(14, 14, QImage::Format_ARGB32);
    badge.fill(Qt::transparent);
    {
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, 14);
        fill.setColorAt(0, QColor(72, 186, 84));
        fill.setColorAt(1, QColor(30, 130, 48));
        painter.setBrush(fill);
        painter.setPen(QColor(24, 104, 40));
        painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        painter.setPen(QPen(QColor(254, 254, 254), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF check[] = {{3.8, 7.2}, {6.0, 9.6}, {10.2, 4.4}};
        painter.drawPolyline(check, 3);
    }

    QImage glyph(14, 14, QImage::Format_RGB32);
    glyph.fill(QColor(240, 240, 240));
    {
        QPainter painter(&glyph);
        painter.drawImage(0, 0, badge);
    }
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            if (qAlpha(badge.pixel(x, y)) == 0)
                glyph.setPixel(x, y, qRgb(255, 255, 255));
    return glyph;
}

// The batch window: the main window's band, stripe and gradient at its own size, a framed list
// of maps, and a row for the number of decompilers at once and the stop button.
constexpr int kBatchWidth = 460;
constexpr int kBatchHeight = 330;
const QRect kBatchList(12, 56, 436, 204);
const QPoint kBatchFermerAt(435, 8);
const QPoint kBatchArreterAt(367, 270);
constexpr int kBatchRowHeight = 34;
const QColor kRowFill(250, 251, 253);
const QColor kRowLine(214, 219, 230);

QImage drawBatchBackground()
{
    QImage image(kBatchWidth, kBatchHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    drawSkin(painter, kBatchWidth, kBatchHeight, QStringLiteral("Plusieurs cartes \u00e0 la fois"));

    // The list's rows fill its frame; below the last row the frame shows the row colour.
    painter.fillRect(kBatchList, kRowFill);
    painter.setPen(QColor(150, 158, 184));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kBatchList.adjusted(-1, -1, 0, 0));

    painter.fillRect(12, 300, 436, 1, QColor(196, 202, 216));
    painter.fillRect(12, 301, 436, 1, Qt::white);

    painter.setPen(kStripe);
    painter.drawRect(0, 0, kBatchWidth - 1, kBatchHeight - 1);
    return image;
}

// One row of the list: its colour and a line under it.
QImage drawListRow()
{
    QImage image(kBatchList.width(), kBatchRowHeight, QImage::Format_RGB32);
    image.fill(kRowFill);
    QPainter painter(&image);
    painter.fillRect(0, kBatchRowHeight - 1, image.width(), 1, kRowLine);
    return image;
}

// The selected row's mark along its left edge.
QImage drawRowMark()
{
    QImage image(4, kBatchRowHeight - 1, QImage::Format_RGB32);
    image.fill(kBandTop);
    return image;
}

enum class BarPart { UpArrow, DownArrow, ElevatorTop, ElevatorMiddle, ElevatorBottom, Track };

QImage drawBarPart(BarPart part, bool pressed)
{
    // The list box counts the elevator in pieces of its top piece's height and steps by the
    // middle piece's: pieces of one pixel each make it as long as its share of the track, so that
    // it meets the down arrow at the list's end.
    const int height
        = part == BarPart::ElevatorTop || part == BarPart::ElevatorBottom || part == BarPart::ElevatorMiddle ? 1 : 16;
    QImage image(16, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (part) {
    case BarPart::Track:
        image.fill(QColor(226, 230, 238));
        painter.fillRect(0, 0, 1, 16, QColor(200, 206, 220));
        break;
    case BarPart::UpArrow:
    case BarPart::DownArrow: {
        image.fill(pressed ? QColor(22, 46, 118) : QColor(72, 118, 208));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const bool up = part == BarPart::UpArrow;
        const QPointF points[] = {{4, up ? 10.0 : 6.0}, {12, up ? 10.0 : 6.0}, {8, up ? 5.0 : 11.0}};
        painter.drawPolygon(points, 3);
        break;
    }
    case BarPart::ElevatorTop:
    case BarPart::ElevatorMiddle:
    case BarPart::ElevatorBottom:
        image.fill(QColor(226, 230, 238));
        painter.fillRect(2, 0, 12, height, QColor(112, 146, 214));
        if (part == BarPart::ElevatorTop)
            painter.fillRect(2, 0, 12, 1, QColor(226, 230, 238));
        if (part == BarPart::ElevatorBottom)
            painter.fillRect(2, height - 1, 12, 1, QColor(226, 230, 238));
        break;
    }
    return image;
}

// The state of a map, five images of 16 x 16 side by side on the row colour: waiting (a clock),
// running (an arrow), done (a tick), failed (a cross), stopped (a square).
QImage drawStateIcons()
{
    QImage image(5 * 16, 16, QImage::Format_RGB32);
    image.fill(kRowFill);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[]
        = {QColor(140, 146, 166), QColor(48, 92, 186), QColor(40, 146, 60), QColor(200, 44, 44), QColor(220, 130, 30)};
    for (int i = 0; i < 5; ++i) {
        painter.save();
        painter.translate(16 * i, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[i]);
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        switch (i) {
        case 0:
            painter.drawLine(QPointF(8, 4.5), QPointF(8, 8));
            painter.drawLine(QPointF(8, 8), QPointF(10.5, 10));
            break;
        case 1: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            const QPointF play[] = {{6, 4.5}, {11.5, 8}, {6, 11.5}};
            painter.drawPolygon(play, 3);
            break;
        }
        case 2: {
            const QPointF tick[] = {{4.5, 8.2}, {7, 10.8}, {11.5, 5.2}};
            painter.drawPolyline(tick, 3);
            break;
        }
        case 3:
            painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            break;
        default: painter.fillRect(QRectF(5, 5, 6, 6), Qt::white); break;
        }
        painter.restore();
    }
    return image;
}

// The track bar's rail and thumb, in colour or greyed; drawn on the gradient beneath them.
QImage drawRail(bool enabled)
{
    QImage image(150, 6, QImage::Format_RGB32);
    image.fill(QColor(236, 239, 245));
    QPainter painter(&image);
    painter.setPen(enabled ? QColor(124, 132, 156) : QColor(180, 184, 194));
    painter.setBrush(enabled ? QColor(200, 208, 228) : QColor(222, 224, 230));
    painter.drawRect(0, 0, 149, 5);
    return image;
}

QImage drawThumb(bool enabled)
{
    QImage image(11, 18, QImage::Format_RGB32);
    image.fill(QColor(236, 239, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(enabled ? QColor(22, 46, 118) : QColor(150, 154, 166));
    painter.setBrush(enabled ? QColor(72, 118, 208) : QColor(200, 202, 210));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 10, 17), 2, 2);
    return image;
}

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Only plain data lives in this function: no C++ object may be alive across the longjmp.
bool compressBaselineJpeg(const unsigned char* pixels, int width, int height, int bytesPerLine, unsigned char** out,
                          unsigned long* outSize, char* error)
{
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    *out = nullptr;
    *outSize = 0;
    if (setjmp(errors.jump)) {
        std::snprintf(error, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&info);
        std::free(*out);
        *out = nullptr;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    // Full-resolution colour: small white words on blue smear with 2x2 chroma subsampling.
    for (int component = 0; component < info.num_components; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * static_cast<size_t>(bytesPerLine));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QByteArray encodeJpeg(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char error[JMSG_LENGTH_MAX] = {};
    if (!compressBaselineJpeg(rgb.constBits(), rgb.width(), rgb.height(), static_cast<int>(rgb.bytesPerLine()), &buffer,
                              &size, error))
        throw std::runtime_error(std::string("JPEG compression failed: ") + error);
    QByteArray data(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return data;
}

QDataStream& littleEndian(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

int paddedRowBytes(int bits)
{
    return (bits + 31) / 32 * 4;
}

QByteArray encodeBmp24(const QImage& image)
{
    const int rowBytes = paddedRowBytes(image.width() * 24);
    const quint32 pixelBytes = static_cast<quint32>(rowBytes * image.height());
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    littleEndian(out);
    out << quint8('B') << quint8('M') << quint32(14 + 40 + pixelBytes) << quint16(0) << quint16(0) << quint32(14 + 40);
    out << quint32(40) << qint32(image.width()) << qint32(image.height()) << quint16(1) << quint16(24) << quint32(0)
        << pixelBytes << qint32(3780) << qint32(3780) << quint32(0) << quint32(0);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel));
        }
        for (int pad = image.width() * 3; pad < rowBytes; ++pad)
            out << quint8(0);
    }
    return data;
}

// One icon image as the icon format stores it: a DIB header with doubled height, the
// BGRA pixels bottom-up (straight alpha), then the 1-bit AND mask (set = transparent).
QByteArray encodeIconImage(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int maskRowBytes = paddedRowBytes(width);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    littleEndian(out);
    out << quint32(40) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32) << quint32(0)
        << quint32(width * height * 4 + maskRowBytes * height) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << quint8(qAlpha(pixel));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<quint8> row(static_cast<size_t>(maskRowBytes), 0);
        for (int x = 0; x < width; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[static_cast<size_t>(x / 8)] |= quint8(0x80 >> (x % 8));
        for (quint8 byte : row)
            out << byte;
    }
    return data;
}

QByteArray encodeIco(const std::vector<QImage>& images)
{
    std::vector<QByteArray> entries;
    for (const QImage& image : images)
        entries.push_back(encodeIconImage(image.convertToFormat(QImage::Format_ARGB32)));

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    littleEndian(out);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // 0 in the one-byte size fields stands for 256.
        out << quint8(images[i].width() & 0xff) << quint8(images[i].height() & 0xff) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(entries[i].size()) << offset;
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.writeRawData(entry.constData(), static_cast<int>(entry.size()));
    return data;
}

void writeButtonPair(const QString& folder, const QString& name, const std::function<QImage(bool)>& draw)
{
    writeFile(folder + "/" + name + "_haut.jpg", encodeJpeg(draw(false)));
    writeFile(folder + "/" + name + "_bas.jpg", encodeJpeg(draw(true)));
}

// A button that waits: its picture without colour, half faded into the skin it lies on.
QImage drawGreyed(const QImage& up, const QImage& background, QPoint at)
{
    QImage image = up.convertToFormat(QImage::Format_RGB32);
    const QImage under = background.copy(QRect(at, up.size())).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            const QRgb skin = under.pixel(x, y);
            image.setPixel(x, y, qRgb((grey + qRed(skin)) / 2, (grey + qGreen(skin)) / 2, (grey + qBlue(skin)) / 2));
        }
    return image;
}

// The pair, and the greyed picture of a button drawn disabled while the program waits.
void writeButtonTriple(const QString& folder, const QString& name, const QImage& background, QPoint at,
                       const std::function<QImage(bool)>& draw)
{
    writeButtonPair(folder, name, draw);
    writeFile(folder + "/" + name + "_grise.jpg", encodeJpeg(drawGreyed(draw(false), background, at)));
}

void generate(const QString& root)
{
    const QString pictures = root + "/pictures";
    const QString icons = root + "/icon";
    for (const QString& folder : {pictures, icons})
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create " + folder.toStdString());

    const QImage background = drawBackground();
    writeFile(pictures + "/fond.jpg", encodeJpeg(background));

    auto roundButton = [&](QPoint at, const QString& word) {
        return [&background, at, word](bool pressed) { return drawRoundButton(background, at, word, pressed); };
    };
    writeButtonTriple(pictures, "ouvrir", background, kOuvrirAt, roundButton(kOuvrirAt, QStringLiteral("Ouvrir")));
    writeButtonTriple(pictures, "chercher", background, kChercherAt,
                      roundButton(kChercherAt, QStringLiteral("Chercher")));
    writeButtonTriple(pictures, "decompiler", background, kDecompilerAt,
                      roundButton(kDecompilerAt, QStringLiteral("D\u00e9compiler")));
    writeButtonTriple(pictures, "modifier", background, kModifierAt, [&](bool pressed) {
        return drawStripeWord(background, kModifierAt, QSize(42, 12), QStringLiteral("Modifier"), pressed);
    });
    writeButtonTriple(pictures, "credits", background, kCreditsAt, [&](bool pressed) {
        return drawStripeWord(background, kCreditsAt, QSize(38, 12), QStringLiteral("Cr\u00e9dits"), pressed);
    });
    writeButtonPair(pictures, "fermer",
                    [&](bool pressed) { return drawTitleButton(background, kFermerAt, TitleSymbol::Cross, pressed); });
    writeButtonPair(pictures, "reduire",
                    [&](bool pressed) { return drawTitleButton(background, kReduireAt, TitleSymbol::Bar, pressed); });

    writeFile(pictures + "/ok_glyph.bmp", encodeBmp24(drawOkGlyph()));

    const QImage batch = drawBatchBackground();
    writeFile(pictures + "/lot_fond.jpg", encodeJpeg(batch));
    writeButtonPair(pictures, "lot_fermer",
                    [&](bool pressed) { return drawTitleButton(batch, kBatchFermerAt, TitleSymbol::Cross, pressed); });
    writeButtonPair(pictures, "lot_arreter", [&](bool pressed) {
        return drawRoundButton(batch, kBatchArreterAt, QStringLiteral("Arr\u00eater"), pressed);
    });
    // The same button once the batch is over.
    writeButtonPair(pictures, "lot_terminer", [&](bool pressed) {
        return drawRoundButton(batch, kBatchArreterAt, QStringLiteral("Fermer"), pressed);
    });
    writeFile(pictures + "/lot_ligne.bmp", encodeBmp24(drawListRow()));
    writeFile(pictures + "/lot_choisie.bmp", encodeBmp24(drawRowMark()));
    writeFile(pictures + "/lot_etats.bmp", encodeBmp24(drawStateIcons()));
    writeFile(pictures + "/lot_haut_haut.bmp", encodeBmp24(drawBarPart(BarPart::UpArrow, false)));
    writeFile(pictures + "/lot_haut_bas.bmp", encodeBmp24(drawBarPart(BarPart::UpArrow, true)));
    writeFile(pictures + "/lot_bas_haut.bmp", encodeBmp24(drawBarPart(BarPart::DownArrow, false)));
    writeFile(pictures + "/lot_bas_bas.bmp", encodeBmp24(drawBarPart(BarPart::DownArrow, true)));
    writeFile(pictures + "/lot_ascenseur_haut.bmp", encodeBmp24(drawBarPart(BarPart::ElevatorTop, false)));
    writeFile(pictures + "/lot_ascenseur_milieu.bmp", encodeBmp24(drawBarPart(BarPart::ElevatorMiddle, false)));
    writeFile(pictures + "/lot_ascenseur_bas.bmp", encodeBmp24(drawBarPart(BarPart::ElevatorBottom, false)));
    writeFile(pictures + "/lot_piste.bmp", encodeBmp24(drawBarPart(BarPart::Track, false)));
    writeFile(pictures + "/lot_rail.bmp", encodeBmp24(drawRail(true)));
    writeFile(pictures + "/lot_rail_grise.bmp", encodeBmp24(drawRail(false)));
    writeFile(pictures + "/lot_curseur.bmp", encodeBmp24(drawThumb(true)));
    writeFile(pictures + "/lot_curseur_grise.bmp", encodeBmp24(drawThumb(false)));

    const std::vector<QImage> iconImages = {drawIcon(72), drawIcon(48), drawIcon(32), drawIcon(16)};
    writeFile(icons + "/orvalune.ico", encodeIco(iconImages));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!iconImages.front().save(&buffer, "PNG"))
            throw std::runtime_error("PNG encoding failed");
    }
    writeFile(icons + "/orvalune.png", png);
}

} // namespace

int main(int argc, char* argv[])
{
    // Text must render the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources-folder>\n", argv[0]);
        return 2;
    }
    try {
        generate(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvalune_picture_generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
