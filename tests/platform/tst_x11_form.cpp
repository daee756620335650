// A form on a real X server: its window is made where the form is placed, not made and then
// moved; and Show brings a window that already exists above the others, whether it was covered
// or hidden.
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace {

// Where the form stood when its window was made.
class TMadeAt : public QObject {
public:
    explicit TMadeAt(QWidget* Watched) : FWatched(Watched) { Watched->installEventFilter(this); }
    std::optional<QPoint> MadeAt;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::WinIdChange && !MadeAt)
            MadeAt = FWatched->pos();
        return false;
    }

private:
    QWidget* FWatched;
};

std::unique_ptr<TForm> MakeForm(TForm::TPosition Position, QPoint At)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TForm::bsNone);
    form->SetClientWidth(200);
    form->SetClientHeight(120);
    form->SetLeft(At.x());
    form->SetTop(At.y());
    form->SetPosition(Position);
    return form;
}

}

class TestX11Form : public QObject {
    Q_OBJECT

private slots:
    void madeWhereItIsPlaced_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("designed") << int(TForm::poDesigned);
        QTest::newRow("screen centre") << int(TForm::poScreenCenter);
    }

    void madeWhereItIsPlaced()
    {
        QFETCH(int, position);
        const QPoint designed(70, 90);
        auto form = MakeForm(TForm::TPosition(position), designed);
        TMadeAt watch(form.get());
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint expected = position == TForm::poScreenCenter ? QPoint(screen.x() + (screen.width() - 200) / 2,
                                                                           screen.y() + (screen.height() - 120) / 2)
                                                                  : designed;
        QCOMPARE(form->pos(), expected);
        QCOMPARE(form->windowHandle()->position(), expected);
        // Not made elsewhere and moved, which the window system would report back.
        QCOMPARE(watch.MadeAt, std::optional<QPoint>(expected));
    }

    void showBringsAnExistingWindowAbove()
    {
        auto lower = MakeForm(TForm::poDesigned, {100, 100});
        auto upper = MakeForm(TForm::poDesigned, {150, 130});
        const QPoint overlap(200, 160);
        lower->Show();
        QVERIFY(QTest::qWaitForWindowExposed(lower.get()));
        upper->Show();
        QVERIFY(QTest::qWaitForWindowExposed(upper.get()));
        QTRY_COMPARE(QGuiApplication::topLevelAt(overlap), upper->windowHandle());

        // Covered, then shown again.
        lower->Show();
        QTRY_COMPARE(QGuiApplication::topLevelAt(overlap), lower->windowHandle());

        // Hidden, covered meanwhile, then shown again.
        upper->hide();
        upper->Show();
        QVERIFY(QTest::qWaitForWindowExposed(upper.get()));
        lower->Show();
        lower->hide();
        upper->raise();
        QTRY_COMPARE(QGuiApplication::topLevelAt(overlap), upper->windowHandle());
        lower->Show();
        QVERIFY(QTest::qWaitForWindowExposed(lower.get()));
        QTRY_COMPARE(QGuiApplication::topLevelAt(overlap), lower->windowHandle());
    }
};

ORVALUNE_TEST_MAIN(TestX11Form)
#include "tst_x11_form.moc"
