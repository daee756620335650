// The bare Qt program the start-up benchmark measures the program against: a frameless window of
// the main window's size painting the main window's background picture and one line of text,
// with nothing of the program's own but the first-frame watch both programs share.
#include "platform/widgets/FirstFrame.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class TBareWindow : public QWidget {
public:
    explicit TBareWindow(const QImage& Picture) : FPicture(Picture)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(320, 182);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, FPicture);
        painter.setPen(Qt::black);
        painter.drawText(14, 70, QStringLiteral("Fichier source :"));
    }

private:
    QImage FPicture;
};

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TBareWindow window(QImage(QStringLiteral(ORVALUNE_BASELINE_PICTURE)));
    FirstFrame::WatchFirstFrame(&window);
    window.show();
    return application.exec();
}
