#include "platform/widgets/ConsoleScrollBar.h"
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

void TConsoleScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    painter.fillRect(rect(), ConsoleColours::ScrollGroove);
    const auto part
        = [&](QStyle::SubControl Part) { return style()->subControlRect(QStyle::CC_ScrollBar, &option, Part, this); };
    const bool enabled = maximum() > minimum() && isEnabled();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? ConsoleColours::Foreground : ConsoleColours::ScrollHandle);
    for (const QStyle::SubControl line : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        const QRectF box = part(line);
        if (box.isEmpty())
            continue;
        const qreal half = std::min(box.width(), box.height()) / 4;
        const QPointF centre = box.center();
        const qreal tip = line == QStyle::SC_ScrollBarSubLine ? -half : half;
        const QPointF points[] = {{centre.x() - half, centre.y() - tip / 2},
                                  {centre.x() + half, centre.y() - tip / 2},
                                  {centre.x(), centre.y() + tip / 2}};
        painter.drawPolygon(points, 3);
    }
    if (enabled) {
        const bool held = isSliderDown() || (option.activeSubControls & QStyle::SC_ScrollBarSlider);
        painter.fillRect(part(QStyle::SC_ScrollBarSlider).adjusted(2, 0, -2, 0),
                         held ? ConsoleColours::ScrollHandleHeld : ConsoleColours::ScrollHandle);
    }
}
