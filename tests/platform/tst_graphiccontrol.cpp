// The graphic control's mouse rules, as the window library routes mouse messages: one table of
// scripts played with real mouse events on two controls A and B inside a plain parent window.
#include "platform/widgets/Form.h"
#include "platform/widgets/GraphicControl.h"
#include "tests/support/TestSupport.h"
#include <QWindow>

namespace {

// A graphic control that notes what reaches it through the base's handlers and events.
class TProbe : public TGraphicControl {
public:
    TProbe(const QString& Name, QStringList* Log) : TGraphicControl(nullptr), FLog(Log)
    {
        SetName(Name);
        SetOnMouseDown([this](TObject* Sender, TMouseButton Button, TShiftState Shift, int, int) {
            QVERIFY(Sender == this);
            Note(QStringLiteral("down(%1%2)")
                     .arg(ButtonName(Button), Shift & ssDouble ? QStringLiteral("+dbl") : QString()));
        });
        SetOnMouseUp([this](TObject*, TMouseButton Button, TShiftState, int, int) {
            Note(QStringLiteral("up(%1)").arg(ButtonName(Button)));
        });
        SetOnMouseMove(
            [this](TObject*, TShiftState Shift, int, int) { Note(QStringLiteral("move(%1)").arg(HeldNames(Shift))); });
        SetOnClick([this](TObject*) { Note(QStringLiteral("click")); });
    }

    static QString ButtonName(TMouseButton Button)
    {
        switch (Button) {
        case TMouseButton::mbLeft: return QStringLiteral("L");
        case TMouseButton::mbRight: return QStringLiteral("R");
        case TMouseButton::mbMiddle: return QStringLiteral("M");
        }
        return QString();
    }
    static QString HeldNames(TShiftState Shift)
    {
        QString held;
        if (Shift & ssLeft)
            held += QLatin1Char('L');
        if (Shift & ssRight)
            held += QLatin1Char('R');
        if (Shift & ssMiddle)
            held += QLatin1Char('M');
        return held;
    }

private:
    void Note(const QString& What) { *FLog << Name() + QLatin1Char(':') + What; }
    QStringList* FLog;
};

// Qt, like the window system, reports the pointer's move to a press or release before the
// press or release itself; scripts that are not about moves leave those out.
QStringList WithoutMoves(QStringList Log)
{
    Log.removeIf([](const QString& Entry) { return Entry.contains(QLatin1String(":move(")); });
    return Log;
}

Qt::MouseButton QtButton(const QString& Name)
{
    if (Name == QLatin1String("L"))
        return Qt::LeftButton;
    if (Name == QLatin1String("R"))
        return Qt::RightButton;
    return Qt::MiddleButton;
}

}

class TestGraphicControl : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    TProbe* a = nullptr;
    TProbe* b = nullptr;
    QStringList log;

    // Named points in the window's coordinates: inside A, inside B, and the bare background.
    QPoint At(const QString& Name) const
    {
        if (Name == QLatin1String("A"))
            return QPoint(30, 25);
        if (Name == QLatin1String("B"))
            return QPoint(130, 25);
        return QPoint(240, 80);
    }

    // One step: "press L A", "release R B", "dbl L A" (a double click), "move bg".
    void Play(const QString& Step)
    {
        const QStringList words = Step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QWindow* handle = window->windowHandle();
        const QString& verb = words[0];
        if (verb == QLatin1String("move"))
            QTest::mouseMove(handle, At(words[1]));
        else if (verb == QLatin1String("press"))
            QTest::mousePress(handle, QtButton(words[1]), {}, At(words[2]));
        else if (verb == QLatin1String("release"))
            QTest::mouseRelease(handle, QtButton(words[1]), {}, At(words[2]));
        else if (verb == QLatin1String("dbl"))
            QTest::mouseDClick(handle, QtButton(words[1]), {}, At(words[2]));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(Step)));
    }

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        a = new TProbe(QStringLiteral("A"), &log);
        b = new TProbe(QStringLiteral("B"), &log);
        a->SetParent(window.get());
        b->SetParent(window.get());
        a->SetBounds(10, 10, 50, 30);
        b->SetBounds(110, 10, 50, 30);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Start each script with the pointer resting on the background.
        QTest::mouseMove(window->windowHandle(), At(QStringLiteral("bg")));
        log.clear();
    }

    void cleanup() { window.reset(); }

    void mouseScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // Left: captures, clicks only when released inside the control that took the press.
        QTest::newRow("left click") << "press L A; release L A"
                                    << "A:down(L) A:click A:up(L)";
        QTest::newRow("left released outside") << "press L A; release L bg"
                                               << "A:down(L) A:up(L)";
        QTest::newRow("left released over another control") << "press L A; release L B"
                                                            << "A:down(L) A:up(L)";
        QTest::newRow("left out and back in") << "press L A; move bg; move A; release L A"
                                              << "A:move() A:down(L) A:move(L) A:move(L) A:click A:up(L)";
        QTest::newRow("double click") << "dbl L A"
                                      << "A:down(L) A:click A:up(L) A:down(L+dbl) A:up(L)";
        // Right and middle: no capture and no click; the release goes to what lies under it.
        QTest::newRow("right click") << "press R A; release R A"
                                     << "A:down(R) A:up(R)";
        QTest::newRow("right released over another control") << "press R A; release R B"
                                                             << "A:down(R) B:up(R)";
        QTest::newRow("right released outside") << "press R A; release R bg"
                                                << "A:down(R)";
        QTest::newRow("middle click") << "press M A; release M A"
                                      << "A:down(M) A:up(M)";
        QTest::newRow("middle released over another control") << "press M A; release M B"
                                                              << "A:down(M) B:up(M)";
        // Moves: to the control under the pointer, or to the control holding the left button.
        QTest::newRow("hover") << "move A; move B; move bg"
                               << "A:move() B:move()";
        QTest::newRow("moves with left held") << "press L A; move B; move bg; release L bg"
                                              << "A:move() A:down(L) A:move(L) A:move(L) A:up(L)";
        QTest::newRow("moves with right held") << "press R A; move B; move bg; release R B"
                                               << "A:move() A:down(R) B:move(R) B:move(R) B:up(R)";
        // Chords: a right or middle button held gives no capture, so the left one goes where it
        // is pressed; a left button held captures every message until it is released.
        QTest::newRow("right held on A, left click on B") << "press R A; press L B; release L B; release R A"
                                                          << "A:down(R) B:down(L) B:click B:up(L) A:up(R)";
        QTest::newRow("right held on A, left click on A") << "press R A; press L A; release L A; release R A"
                                                          << "A:down(R) A:down(L) A:click A:up(L) A:up(R)";
        QTest::newRow("middle held on A, left click on B") << "press M A; press L B; release L B; release M B"
                                                           << "A:down(M) B:down(L) B:click B:up(L) B:up(M)";
        QTest::newRow("left held on A, right click over B") << "press L A; press R B; release R B; release L A"
                                                            << "A:down(L) A:down(R) A:up(R) A:click A:up(L)";
        QTest::newRow("left held on A, right click over B, left released over B")
            << "press L A; press R B; release R B; release L B"
            << "A:down(L) A:down(R) A:up(R) A:up(L)";
        // The window's own background: a right press there holds nothing back; a left press
        // there captures the mouse for the window itself.
        QTest::newRow("right held on background, left click on B") << "press R bg; press L B; release L B; release R B"
                                                                   << "B:down(L) B:click B:up(L) B:up(R)";
        QTest::newRow("right pressed on background, released over A") << "press R bg; release R A"
                                                                      << "A:up(R)";
        QTest::newRow("left held on background, right click over B")
            << "press L bg; press R B; release R B; move A; release L A"
            << "";
    }

    void mouseScripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        for (const QString& step : script.split(QLatin1Char(';')))
            Play(step.trimmed());
        const bool aboutMoves = script.contains(QLatin1String("move"));
        QCOMPARE((aboutMoves ? log : WithoutMoves(log)).join(QLatin1Char(' ')), expected);
    }

    // Positions are the receiving control's own, also outside it while it holds the left button.
    void coordinatesAreTheReceiversOwn()
    {
        QList<QPoint> seen;
        const auto note = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { seen << QPoint(X, Y); };
        a->SetOnMouseDown(note);
        a->SetOnMouseUp(note);
        b->SetOnMouseUp(note);
        Play(QStringLiteral("press L A"));
        Play(QStringLiteral("release L B"));
        Play(QStringLiteral("press R A"));
        Play(QStringLiteral("release R B"));
        QCOMPARE(seen, QList<QPoint>({QPoint(20, 15), QPoint(120, 15), QPoint(20, 15), QPoint(20, 15)}));
    }

    void shiftStateCarriesKeysAndButtonsHeld()
    {
        QList<TShiftState> seen;
        const auto note = [&](TObject*, TMouseButton, TShiftState Shift, int, int) { seen << Shift; };
        a->SetOnMouseDown(note);
        a->SetOnMouseUp(note);
        QWindow* handle = window->windowHandle();
        QTest::mousePress(handle, Qt::RightButton, {}, At(QStringLiteral("A")));
        QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, At(QStringLiteral("A")));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::AltModifier, At(QStringLiteral("A")));
        QTest::mouseRelease(handle, Qt::RightButton, {}, At(QStringLiteral("A")));
        QCOMPARE(seen, QList<TShiftState>({TShiftState(ssRight), ssShift | ssCtrl | ssLeft | ssRight, ssAlt | ssRight,
                                           TShiftState()}));
    }

    void disabledControlTakesNothing()
    {
        b->SetEnabled(false);
        for (const char* step : {"move B", "press L B", "release L B", "press R A", "release R B"})
            Play(QString::fromLatin1(step));
        QCOMPARE(WithoutMoves(log), QStringList({"A:down(R)"}));
    }

    // The capture goes with its control: a click handler that frees its control ends nothing badly.
    void controlFreedByItsClickHandler()
    {
        std::unique_ptr<TProbe> owned(a);
        a->SetOnClick([&](TObject*) {
            log << QStringLiteral("A:click");
            owned.reset();
        });
        Play(QStringLiteral("press L A"));
        Play(QStringLiteral("release L A"));
        Play(QStringLiteral("move B"));
        QCOMPARE(log, QStringList({"A:move()", "A:down(L)", "A:click", "B:move()"}));
    }

    // A form routes what Qt gives the form itself, after its own hit test.
    void formRoutesTheEventsQtGivesIt()
    {
        TForm form(nullptr);
        form.SetBorderStyle(TForm::bsNone);
        form.SetClientWidth(300);
        form.SetClientHeight(100);
        auto* c = new TProbe(QStringLiteral("C"), &log);
        c->SetParent(&form);
        c->SetBounds(10, 10, 50, 30);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* handle = form.windowHandle();
        QTest::mousePress(handle, Qt::RightButton, {}, QPoint(200, 50));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(30, 25));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(30, 25));
        QTest::mouseRelease(handle, Qt::RightButton, {}, QPoint(30, 25));
        QCOMPARE(WithoutMoves(log), QStringList({"C:down(L)", "C:click", "C:up(L)", "C:up(R)"}));
    }
};

ORVALUNE_TEST_MAIN(TestGraphicControl)
#include "tst_graphiccontrol.moc"
