#pragma once
// A Windows icon file: every image it holds is kept; it reports and draws the one of the
// system's large icon size when present, otherwise its largest.
#include "platform/graphics/Graphic.h"
#include <QIcon>
#include <QImage>
#include <vector>

class TIcon : public TGraphic {
public:
    // The system's large icon size, which an icon is shown at when nothing else is asked.
    static constexpr int LargeSize = 32;

    QString ClassName() const override { return QStringLiteral("TIcon"); }
    int Width() const override;
    int Height() const override;
    void Draw(QPainter& Painter, int X, int Y) const override;
    void LoadFromData(const QByteArray& Data) override;
    QByteArray SaveToData() const override { return FData; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }

    int ImageCount() const { return int(FImages.size()); }
    // In the file's order, as ARGB32 with the mask applied.
    QImage ImageAt(int Index) const;
    // The image Size pixels wide, else the smallest wider one, else the largest; null if empty.
    QImage ImageForSize(int Size) const;
    // Every image, for a window's icon; needs the GUI application.
    QIcon ToQIcon() const;

    struct TEntry {
        QImage Image;
        int Depth; // bits per pixel; compressed images count as 32
    };

private:
    QByteArray FData;
    std::vector<TEntry> FImages;
    int FMain = -1;
};
