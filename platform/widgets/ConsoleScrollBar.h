#pragma once
// The console's scroll bar: flat and dark, drawn over the style's own parts so that the mouse
// finds them where they show.
#include <QColor>
#include <QScrollBar>

class QPainter;

// The console's colours, shared by its view and its scroll bar.
namespace ConsoleColours {
inline const QColor Background(0, 0, 0);
inline const QColor Foreground(204, 204, 204);
inline const QColor ScrollGroove(40, 40, 40);
inline const QColor ScrollHandle(96, 96, 96);
inline const QColor ScrollHandleHeld(150, 150, 150);
}

class TConsoleScrollBar : public QScrollBar {
public:
    TConsoleScrollBar() : QScrollBar(Qt::Vertical) {}

protected:
    void paintEvent(QPaintEvent*) override;
};
