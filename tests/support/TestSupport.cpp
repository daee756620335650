#include "TestSupport.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>

namespace TestSupport {
namespace {
std::deque<std::function<void(QWidget*)>> pending;
QWidget* lastAnswered = nullptr;
bool polling = false;

void Poll()
{
    if (pending.empty()) {
        polling = false;
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != lastAnswered) {
        auto answer = std::move(pending.front());
        pending.pop_front();
        lastAnswered = modal;
        QPointer<QWidget> guard(modal);
        answer(modal);
        // The next answer waits for another window, even if this one closes later.
        QTimer::singleShot(0, [guard] {
            if (!guard)
                lastAnswered = nullptr;
        });
    } else if (!modal) {
        lastAnswered = nullptr;
    }
    QTimer::singleShot(10, Poll);
}
}

void WhenModal(std::function<void(QWidget*)> Answer)
{
    pending.push_back(std::move(Answer));
    if (!polling) {
        polling = true;
        QTimer::singleShot(10, Poll);
    }
}

bool AllAnswered(int Ms)
{
    return QTest::qWaitFor([] { return pending.empty(); }, Ms);
}

void ClearAnswers()
{
    pending.clear();
    lastAnswered = nullptr;
}

BoxSeen Describe(QWidget* Box)
{
    BoxSeen seen;
    auto* box = qobject_cast<QMessageBox*>(Box);
    if (!box)
        return seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = int(box->icon());
    for (QAbstractButton* button : box->buttons())
        seen.Buttons << button->text();
    return seen;
}

void ClickButton(QWidget* Box, const QString& Text)
{
    for (auto* button : Box->findChildren<QAbstractButton*>())
        if (button->text() == Text) {
            button->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(Text)));
}

void ChooseFile(QWidget* Dialog, const QString& Path)
{
    auto* dialog = qobject_cast<QFileDialog*>(Dialog);
    QVERIFY2(dialog, "not a file dialog");
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(Path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

void CancelDialog(QWidget* Dialog)
{
    if (auto* dialog = qobject_cast<QDialog*>(Dialog))
        dialog->reject();
    else
        Dialog->close();
}

QImage Grab(QWidget* Widget)
{
    QWidget* window = Widget->window();
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(Widget->mapTo(window, QPoint(0, 0)), Widget->size());
    return whole.copy(area);
}

}
