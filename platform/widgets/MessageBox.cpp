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
// No real path is longer: what is beyond is cut before anything measures it.
constexpr qsizetype LongestLine = 4096;
const QString Ellipsis = QStringLiteral("\u2026");

QString CutInTheMiddle(const QString& Line, qsizetype Keep)
{
    if (Line.size() <= Keep)
        return Line;
    return Line.left(Keep / 2) + Ellipsis + Line.right(Keep - Keep / 2);
}

// The widest a line of the box may be for the box to stay as Qt sizes it and on the screen.
int WidestAllowed(const QScreen* Screen)
{
    const int screen = Screen ? Screen->availableGeometry().width() : 1024;
    const int box = screen <= 1024 ? screen : std::min(screen - 480, 1000);
    // The icon, the margins and the spacing beside the text.
    return std::max(200, box - 120);
}

// A line too wide for the box that holds a long word (a path, mostly) cannot be wrapped in a
// readable way: its long words give way in the middle to "…", sharing what room the rest of the
// line leaves. A line of prose keeps its words, and Qt wraps it as usual.
QString ElidedText(const QString& Text, const QFontMetricsF& Metrics, int Widest, bool* Elided)
{
    QStringList lines = Text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString cut = CutInTheMiddle(line, LongestLine);
        *Elided = *Elided || cut.size() != line.size();
        line = cut;
        if (Metrics.horizontalAdvance(line) <= Widest)
            continue;
        QStringList words = line.split(QLatin1Char(' '));
        qreal rest = Metrics.horizontalAdvance(QString(words.size() - 1, QLatin1Char(' ')));
        int longWords = 0;
        for (const QString& word : words) {
            const qreal width = Metrics.horizontalAdvance(word);
            if (width > Widest / 2)
                ++longWords;
            else
                rest += width;
        }
        if (longWords == 0)
            continue;
        const qreal room = std::max<qreal>(Widest / 4, (Widest - rest) / longWords);
        for (QString& word : words)
            if (Metrics.horizontalAdvance(word) > Widest / 2)
                word = Metrics.elidedText(word, Qt::ElideMiddle, room);
        line = words.join(QLatin1Char(' '));
        *Elided = true;
    }
    return lines.join(QLatin1Char('\n'));
}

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
    box.setTextFormat(Qt::PlainText);
    // Measured before the box takes the text: laying out an unbounded line would hold it still.
    bool elided = false;
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetricsF metrics(label ? label->font() : box.font());
    box.setText(ElidedText(Text, metrics, WidestAllowed(QGuiApplication::primaryScreen()), &elided));
    // What gave way stays to be read, and copied, in the details.
    if (elided) {
        QStringList whole = Text.split(QLatin1Char('\n'));
        for (QString& line : whole)
            line = CutInTheMiddle(line, LongestLine);
        box.setDetailedText(whole.join(QLatin1Char('\n')));
    }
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
