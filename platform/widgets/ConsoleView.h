#pragma once
// The console window's view: draws the window's lines, only those in sight, one cell per
// character of the fixed-width font, each line over as many rows as the width needs. Rows are
// counted as lines come and go, so a line costs the same however many there are. Text written to
// the window is taken into lines and drawn at the next refresh, together with what else came
// meanwhile.
#include <QAbstractScrollArea>
#include <QRawFont>
#include <QTimer>
#include <vector>

class TConsoleWindow;

class TConsoleView : public QAbstractScrollArea {
public:
    explicit TConsoleView(TConsoleWindow* Console);

    qreal CellWidth() const { return FCellWidth; }
    int LineHeight() const { return FLineHeight; }
    // What the view adds around its cells: margins and the scroll bar.
    QSize Padding() const;

    // The number of rows a line of that length takes.
    qint64 RowsOf(qsizetype Length) const { return std::max<qint64>(1, (Length + FColumns - 1) / FColumns); }
    void LineAdded(qsizetype Length) { FRows += RowsOf(Length); }
    void LineRemoved(qsizetype Length) { FRows -= RowsOf(Length); }
    void LinesCleared() { FRows = 0; }

    // After lines changed: the scroll range, the view kept at the end if it was there; drawn
    // at the next refresh.
    void Changed(bool Following);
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
    int VisibleRows() const;
    void DrawRow(QPainter& Painter, const QPointF& Baseline, QStringView Row);
    void Measure();
    void CopyAll();

    TConsoleWindow* FConsole;
    QTimer FRepaint;
    bool FFollowing = false;
    bool FRefreshing = false;
    qreal FCellWidth = 8;
    QRawFont FRawFont;
    std::vector<quint32> FGlyphs;
    // Where each cell of a row begins.
    std::vector<QPointF> FPositions;
    int FLineHeight = 16;
    int FColumns = 100;
    qint64 FRows = 1;
};
