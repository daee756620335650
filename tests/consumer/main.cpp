// Places a picture button on a plain Qt window and shows it for one turn of the event loop.
#include "controls/ImageButton.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(120, 60);
    TImageButton button(nullptr);
    button.SetParent(&window);
    button.setGeometry(10, 10, 75, 25);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    application.exec();
    std::printf("bouton %dx%d\n", button.width(), button.height());
    return button.parentWidget() == &window ? 0 : 1;
}
