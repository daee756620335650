// A disabled form: drawn as usual, deaf to presses, keys and wheel turns, which are dropped and
// not kept for later; and a form that refuses to close through CloseQuery.
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

namespace {

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* AOwner)
        : TForm(AOwner),
          Button(new QPushButton(QStringLiteral("Bouton"), this)),
          Edit(new QLineEdit(this)),
          Window(new QWidget(this, Qt::Window)),
          InWindow(new QPushButton(Window))
    {
        SetClientWidth(300);
        SetClientHeight(120);
        Button->setGeometry(10, 10, 100, 30);
        Edit->setGeometry(10, 60, 200, 24);
        QObject::connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
        QObject::connect(InWindow, &QPushButton::clicked, [this] { ++WindowClicks; });
    }
    bool CloseQuery() override
    {
        ++Queries;
        return MayClose;
    }

    QPushButton* Button;
    QLineEdit* Edit;
    // A window of its own that belongs to the form, as a console does: it keeps its input.
    QWidget* Window;
    QPushButton* InWindow;
    int Clicks = 0;
    int WindowClicks = 0;
    int Queries = 0;
    bool MayClose = true;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        TForm::paintEvent(event);
    }

public:
    int Paints = 0;
};

}

class TestFormEnabled : public QObject {
    Q_OBJECT

private slots:
    void disabledFormTakesNoInputButIsDrawn()
    {
        TTestForm form(nullptr);
        form.Show();
        form.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Enabled());
        form.SetEnabled(false);
        QVERIFY(!form.Enabled());

        QTest::mouseClick(form.Button, Qt::LeftButton);
        QTest::mouseDClick(form.Button, Qt::LeftButton);
        form.Edit->setFocus();
        QTest::keyClicks(form.Edit, QStringLiteral("abc"));
        QWheelEvent wheel(QPointF(5, 5), form.Edit->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QVERIFY(QCoreApplication::sendEvent(form.Edit, &wheel));
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(250, 100));
        // Still drawn when asked to be, and its children look as before.
        const int paints = form.Paints;
        form.update();
        QTRY_VERIFY(form.Paints > paints);
        QVERIFY(form.Button->isEnabled() && form.Edit->isEnabled());
        // A window of its own keeps its input.
        QTest::mouseClick(form.InWindow, Qt::LeftButton);

        QCOMPARE(form.Clicks, 0);
        QCOMPARE(form.Edit->text(), QString());
        QCOMPARE(form.WindowClicks, 1);

        // Nothing was kept for later.
        form.SetEnabled(true);
        QCoreApplication::processEvents();
        QCOMPARE(form.Clicks, 0);
        QCOMPARE(form.Edit->text(), QString());
        QTest::mouseClick(form.Button, Qt::LeftButton);
        QTest::keyClicks(form.Edit, QStringLiteral("abc"));
        QCOMPARE(form.Clicks, 1);
        QCOMPARE(form.Edit->text(), QStringLiteral("abc"));
    }

    void closeQueryDecides()
    {
        TTestForm form(nullptr);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.MayClose = false;
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(form.Queries, 1);
        form.MayClose = true;
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.Queries, 2);
    }
};

ORVALUNE_TEST_MAIN(TestFormEnabled)
#include "tst_formenabled.moc"
