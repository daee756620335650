#include "platform/widgets/MessageBox.h"
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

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
        // The text is laid out on its own lines, as written: Qt would wrap any line wider than
        // half the screen. The label is made as wide as the widest line, unless the box would
        // then be wider than Qt allows; Qt wraps such a text as usual.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label)
            label->setMinimumWidth(WidestLine(label));
        QMessageBox::showEvent(event);
        if (label && width() < layout()->totalMinimumSize().width()) {
            label->setMinimumWidth(0);
            QEvent relayout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &relayout);
        }
        // The default button has the focus, or the one that has it would become the default.
        if (QPushButton* button = defaultButton())
            button->setFocus(Qt::OtherFocusReason);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }

private:
    static int WidestLine(const QLabel* Label)
    {
        const QFontMetricsF metrics(Label->font());
        qreal widest = 0;
        for (const QString& line : Label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return int(std::ceil(widest)) + 1;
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
