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

// How wide the box's text may be: Qt's widest box on that screen, less the icon and the margins.
// A line up to that keeps its line, as written; a wider one is wrapped at it.
int TextWidthOn(const QScreen* Screen)
{
    const int screen = Screen ? Screen->availableGeometry().width() : 1024;
    const int widest = screen <= 1024 ? screen : std::min(screen - 480, 1000);
    constexpr int besideText = 120;
    return std::max(200, widest - besideText);
}

QString Joined(const QStringList& Words)
{
    return Words.join(QLatin1Char(' '));
}

// A path too wide for the box can be neither wrapped nor shown whole: its middle gives way to "…".
// A line that is mostly one long path keeps its line, the path taking what room the rest leaves;
// in a line of prose, only a word wider than a whole line gives way.
QString ElidedText(const QString& Text, const QFontMetricsF& Metrics, int Width, bool* Elided)
{
    auto width = [&](const QString& Piece) { return Metrics.horizontalAdvance(Piece); };
    QStringList text;
    for (const QString& line : Text.split(QLatin1Char('\n'))) {
        const QString cut = CutInTheMiddle(line, LongestLine);
        *Elided = *Elided || cut.size() != line.size();
        QStringList words = cut.split(QLatin1Char(' '));
        const qreal whole = width(cut);
        if (whole > Width) {
            auto longest = std::max_element(words.begin(), words.end(),
                                            [&](const QString& A, const QString& B) { return width(A) < width(B); });
            const qreal longestWidth = width(*longest);
            if (longestWidth * 3 >= whole * 2) {
                *longest = Metrics.elidedText(*longest, Qt::ElideMiddle,
                                              std::max<qreal>(Width / 2, longestWidth - (whole - Width)));
                *Elided = true;
            }
        }
        for (QString& word : words)
            if (width(word) > Width) {
                word = Metrics.elidedText(word, Qt::ElideMiddle, Width);
                *Elided = true;
            }
        text << Joined(words);
    }
    return text.join(QLatin1Char('\n'));
}

// Closing the box by its window is neither of its buttons.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByWindow = false;
    int textWidth = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closedByWindow = true;
        QDialog::closeEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        // The text is laid out on its own lines, as written: Qt would wrap any line wider than
        // half the screen. The label is made as wide as the widest line, up to the widest text
        // the box allows, at which wider lines wrap; should Qt still find the box too wide, it
        // wraps the text as usual.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label)
            label->setMinimumWidth(std::min(WidestLine(label), textWidth));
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

void TBoxWithdrawal::Withdraw()
{
    if (FBox)
        FBox->close();
}

int ShowMessageBox(const QString& Text, const QString& Caption, unsigned Flags, TBoxWithdrawal* Withdrawal)
{
    Box box;
    box.setWindowTitle(Caption);
    box.setTextFormat(Qt::PlainText);
    // Measured before the box takes the text: laying out an unbounded line would hold it still.
    bool elided = false;
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetricsF metrics(label ? label->font() : box.font());
    box.textWidth = TextWidthOn(QGuiApplication::primaryScreen());
    box.setText(ElidedText(Text, metrics, box.textWidth, &elided));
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
    if (Withdrawal)
        Withdrawal->FBox = &box;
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

void ShowError(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
}

bool AskYesNo(const QString& Text, TBoxWithdrawal* Withdrawal)
{
    return ShowMessageBox(Text, QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2,
                          Withdrawal)
           == IDYES;
}
