#pragma once
// The console window's view: draws its lines (TConsoleLines), only those in sight, one cell per
// character of the fixed-width font, each line over as many rows as the width needs. What is
// written to the lines is taken and drawn at the next refresh, together with what else came
// meanwhile; hidden, the view takes nothing.
#include <QAbstractScrollArea>
#include <QRawFont>
#include <QTimer>
#include <vector>

class TConsoleLines;
class TConsoleWindow;

class TConsoleView : public QAbstractScrollArea {
public:
    TConsoleView(TConsoleWindow* Console, TConsoleLines* Lines);

    // Shows these lines from now on, told of their writes; null: none (they are about to go).
    void SetLines(TConsoleLines* Lines);

    qreal CellWidth() const { return FCellWidth; }
    int LineHeight() const { return FLineHeight; }
    // What the view adds around its cells: margins and the scroll bar.
    QSize Padding() const;

    // After the lines changed: the scroll range, the view kept at the end if it was there; drawn
    // at the next refresh.
    void Changed(bool Following);
    // Takes what was written into lines, now.
    void TakeLines();
    // Takes what was written into lines and draws them, soon, with what else comes meanwhile.
    void Refresh();
    bool AtEnd() const;

protected:
    void scrollContentsBy(int, int) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The number of rows a line of that length takes.
    qint64 RowsOf(qsizetype Length) const { return std::max<qint64>(1, (Length + FColumns - 1) / FColumns); }
    int VisibleRows() const;
    void DrawRow(QPainter& Painter, const QPointF& Baseline, QStringView Row);
    void Measure();
    void CopyAll();

    TConsoleWindow* FConsole;
    TConsoleLines* FLines;
    QTimer FRepaint;
    bool FFollowing = false;
    qreal FCellWidth = 8;
    QRawFont FRawFont;
    std::vector<quint32> FGlyphs;
    // Where each cell of a row begins.
    std::vector<QPointF> FPositions;
    int FLineHeight = 16;
    int FColumns = 100;
    // The rows of the lines at the current width, counted when they change.
    qint64 FRows = 1;
};
