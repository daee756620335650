#include "platform/widgets/MessageBox.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
// Closing the box by its window is neither of its buttons.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByWindow = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closedByWindow = true;
        QDialog::closeEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // The default button has the focus, or the one that has it would become the default.
        if (QPushButton* button = defaultButton())
            button->setFocus(Qt::OtherFocusReason);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
};
}

int ShowMessageBox(const QString& Text, const QString& Caption, unsigned Flags)
{
    Box box;
    box.setWindowTitle(Caption);
    box.setText(Text);
    box.setTextFormat(Qt::PlainText);
    switch (Flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if ((Flags & 0xF) == MB_YESNO) {
        yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
        box.setDefaultButton((Flags & 0xF00) == MB_DEFBUTTON2 ? no : yes);
        box.setEscapeButton(no);
    } else {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    if (box.closedByWindow)
        return IDCANCEL;
    const auto* clicked = box.clickedButton();
    if (clicked && clicked == ok)
        return IDOK;
    if (clicked && clicked == yes)
        return IDYES;
    if (clicked && clicked == no)
        return IDNO;
    return IDCANCEL;
}
