// The main window as it is loaded from its layout: its drag strip under real presses, its
// controls, pictures and pixels, and the close and minimize buttons under a running loop.
#include "forms/MainForm.h"
#include "platform/core/Exception.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/ShownVmexPath.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <map>
#include <string_view>

// What QTest itself calls to hand the window system's mouse events to Qt.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// Written to the settings by initTestCase before any form exists; membersBoundInOrder expects both
// of its forms to show exactly this text.
const QString kStoredVmex = QStringLiteral("/x/vmex.jar");

// One expected control: its component name, the text ClassName() must give, and its place in the
// window's client area as x, y, width, height. A row's position in kControls also counts, as
// controlsAtTheirPlaces checks stacking by it.
struct Placement {
    const char* Name;
    const char* Class;
    QRect Bounds;
};

// Creation order; later controls lie above earlier ones.
const Placement kControls[] = {
    {"I_Fond", "TImage", {0, 0, 320, 182}},
    {"L_Source", "TLabel", {14, 60, 62, 11}},
    {"Label1", "TLabel", {14, 94, 52, 11}},
    {"IB_Chercher", "TImageButton", {232, 104, 81, 21}},
    {"IB_Ouvrir", "TImageButton", {232, 72, 81, 21}},
    {"IB_Fermer", "TImageButton", {291, 8, 16, 16}},
    {"IB_Reduire", "TImageButton", {270, 8, 16, 16}},
    {"IB_Decompiler", "TImageButton", {232, 144, 81, 21}},
    {"IB_Modifier", "TImageButton", {272, 32, 42, 12}},
    {"IB_Credits", "TImageButton", {224, 32, 38, 12}},
    {"E_Source", "TEdit", {16, 73, 209, 19}},
    {"E_Destination", "TEdit", {16, 106, 209, 19}},
};

// Kept as pointers to literals, which live as long as the program, so the click handlers set by
// CountClicks can hold the bare pointer.
const char* const kButtons[]
    = {"IB_Chercher", "IB_Ouvrir", "IB_Fermer", "IB_Reduire", "IB_Decompiler", "IB_Modifier", "IB_Credits"};

// Sum of the three channels, from 0 for black to 765 for white; the thresholds in the pixel tests
// are on this scale. Alpha is left out.
int Brightness(QColor c)
{
    return c.red() + c.green() + c.blue();
}

// Sum of the channel differences, 0 for equal colours and 765 between black and white.
int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Gives the picture's decoded pixels, or a null image when the graphic is not a JPEG. The format
// is fixed to RGB32 because QImage equality also compares formats, and the results are compared
// whole with pieces of a window grab.
QImage PictureImage(TPicture* Picture)
{
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(Picture->Graphic());
    return jpeg ? jpeg->Image().convertToFormat(QImage::Format_RGB32) : QImage();
}

using TestSupport::ScopedApplication;

}

// Each test function, and each data row, gets a form of its own: init shows it and cleanup
// destroys it, so no position, focus or handler carries over. The two tests that close or minimize
// a window create a further form through Application.
class TestMainForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TMainForm> form;
    // Clicks per button name since the last clear. Reading a missing name with [] adds a zero
    // entry, which leaves TotalClicks unchanged.
    std::map<QString, int> clicks;

    // Null until the form has a native window, so it is usable only after ShowFresh has shown the
    // form.
    QWindow* Window() const { return form->windowHandle(); }
    // Null when the name is unknown or belongs to another class. The callers use the result
    // unchecked, so every name in kButtons must exist in the layout as a TImageButton.
    TImageButton* Button(const char* Name) const
    {
        return dynamic_cast<TImageButton*>(form->FindComponent(QString::fromLatin1(Name)));
    }

    // Every button only counts its clicks.
    void CountClicks()
    {
        clicks.clear();
        // Replaces whatever handlers the layout had bound, so a click opens no dialog and closes
        // no window. The name is captured by value, since the loop variable is gone by the time a
        // click comes.
        for (const char* name : kButtons)
            Button(name)->SetOnClick([this, name](TObject*) { ++clicks[QString::fromLatin1(name)]; });
    }
    int TotalClicks() const
    {
        int total = 0;
        for (const auto& [name, count] : clicks)
            total += count;
        return total;
    }

    // A press or release as the window system delivers it, at any point of the window, (0, 0)
    // included (QTest would take that one for the centre).
    void SendMouse(QEvent::Type Type, QPoint Client)
    {
        // Static, so time keeps rising from one test to the next: the first event is stamped
        // 16777216 + 1000, the second 1000 later, and so on for presses and releases alike.
        static int timestamp = 1 << 24;
        // Far apart, so that no two presses make a double click.
        timestamp += 1000;
        // Qt expects the buttons as they stand after the event: left is down after a press, and
        // nothing is held after a release.
        const Qt::MouseButtons held = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(Window(), Client, Window()->mapToGlobal(Client), held, Qt::LeftButton, Type, {}, timestamp);
        QCoreApplication::processEvents();
    }
    void PressAt(QPoint Client)
    {
        // The cursor goes there first, and its move is processed, because the form's hit test
        // reads the real cursor position and not the one in the event. Without this a press would
        // be judged by wherever the cursor was left.
        QCursor::setPos(form->mapToGlobal(Client));
        QCoreApplication::processEvents();
        SendMouse(QEvent::MouseButtonPress, Client);
    }
    // Takes a screen point because a drag may have moved the window since the press; the client
    // point is worked out from where the window is now.
    void ReleaseAtGlobal(QPoint Global) { SendMouse(QEvent::MouseButtonRelease, Window()->mapFromGlobal(Global)); }

    void ShowFresh()
    {
        form = std::make_unique<TMainForm>(Application);
        form->Show();
        // A failure here returns from this helper only, so init still runs its last line; the
        // failure is recorded all the same, and QTest then skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    void initTestCase()
    {
        TestSupport::FreshConfigFolder();
        // Must come after the folder is made fresh and before the first init, since a form that
        // finds no stored path opens a question box.
        QVERIFY(TestSupport::StoreVmexPath(kStoredVmex));
    }

    void init()
    {
        // A question box here would mean the stored setting was not read: close it, and fail.
        TestSupport::WhenModal([](QWidget* box) {
            TestSupport::ClickButton(box, QStringLiteral("&Non"));
            QFAIL("a box opened while the main window was created");
        });
        // The answer has to be armed before this call, because a modal box would otherwise hold up
        // the creation of the form with nobody to close it.
        ShowFresh();
        // Withdraws the answer armed above; left in place, it would meet the box that
        // errorInHandlerGoesToStandardBox opens on purpose and fail that test.
        TestSupport::ClearAnswers();
    }

    void cleanup()
    {
        TestSupport::ClearAnswers();
        // A check that fails between a press and its release leaves the mouse grabbed. The grab is
        // let go while the grabbing widget still exists, so that the next test's presses go to its
        // own window.
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
        form.reset();
    }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<qintptr>("expected");
        // Typed as qintptr because the streamed values must have exactly the type of the column
        // they fill.
        const qintptr caption = HTCAPTION, client = HTCLIENT;
        QTest::newRow("top left") << QPoint(0, 0) << caption;
        // The last point of the strip. It covers x 0 to 264 and y 0 to 32, both ends included, and
        // the rows at x 265 and y 33 lie one pixel outside it.
        QTest::newRow("strip bottom right") << QPoint(264, 32) << caption;
        QTest::newRow("strip top right") << QPoint(264, 0) << caption;
        QTest::newRow("strip bottom left") << QPoint(0, 32) << caption;
        // IB_Credits begins at y 32, so its first row of pixels overlaps the strip, and there the
        // strip wins.
        QTest::newRow("credits top row") << QPoint(240, 32) << caption;
        QTest::newRow("right of strip") << QPoint(265, 0) << client;
        QTest::newRow("under strip") << QPoint(0, 33) << client;
        QTest::newRow("left of window") << QPoint(-1, 0) << client;
        QTest::newRow("above window") << QPoint(0, -1) << client;
        QTest::newRow("reduire") << QPoint(275, 12) << client;
        QTest::newRow("fermer") << QPoint(299, 16) << client;
        // The first pixel of IB_Modifier. It shares y 32 with the strip but lies beyond x 264, so
        // it belongs to the button.
        QTest::newRow("modifier") << QPoint(272, 32) << client;
        QTest::newRow("bottom right") << QPoint(319, 181) << client;
    }

    void hitTest()
    {
        QFETCH(QPoint, client);
        QFETCH(qintptr, expected);
        QCOMPARE(TMainForm::HitTestAt(client.x(), client.y()), expected);

        // The answer follows the cursor at handling time, whatever the message carries.
        QCursor::setPos(form->mapToGlobal(client));
        TMessage message;
        // The message carries a point shifted by (400, 100), x in the low word and y in the high
        // one. For the row (-1, 0) that is 399 and 100, so LParam is 100 * 65536 + 399 = 6553999.
        // A handler that trusted it would not be looking at the row's point. The masks keep each
        // coordinate in its 16 bits.
        message.Msg = WM_NCHITTEST;
        message.LParam = std::intptr_t(((client.y() + 100) & 0xFFFF) << 16 | ((client.x() + 400) & 0xFFFF));
        form->Dispatch(message);
        QCOMPARE(message.Result, expected);
    }

    void realPresses_data()
    {
        // The columns are the pressed client point, whether a held move drags the window, and the
        // button that a press and release in place must click; an empty name stands for no click.
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<bool>("drags");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("(0,0)") << QPoint(0, 0) << true << QString();
        QTest::newRow("(264,32)") << QPoint(264, 32) << true << QString();
        QTest::newRow("(265,0)") << QPoint(265, 0) << false << QString();
        QTest::newRow("(0,33)") << QPoint(0, 33) << false << QString();
        QTest::newRow("band right of strip") << QPoint(300, 2) << false << QString();
        QTest::newRow("credits top row left") << QPoint(224, 32) << true << QString();
        // The last column of IB_Credits, 224 + 38 - 1 = 261. With x 224 above, both ends of the
        // button's top row are shown to drag and not to click.
        QTest::newRow("credits top row right") << QPoint(261, 32) << true << QString();
        QTest::newRow("credits second row") << QPoint(240, 33) << false << QStringLiteral("IB_Credits");
        QTest::newRow("modifier top left") << QPoint(272, 32) << false << QStringLiteral("IB_Modifier");
        QTest::newRow("reduire") << QPoint(270, 8) << false << QStringLiteral("IB_Reduire");
        // The bottom right pixel of the button: 291 + 16 - 1 = 306 and 8 + 16 - 1 = 23.
        QTest::newRow("fermer") << QPoint(306, 23) << false << QStringLiteral("IB_Fermer");
        QTest::newRow("field") << QPoint(20, 80) << false << QString();
    }

    // Each row goes through two gestures, a press and release in place and then a press, move and
    // release. The first must leave the window still, even on the strip, because the second
    // measures its move from the same start.
    void realPresses()
    {
        QFETCH(QPoint, client);
        QFETCH(bool, drags);
        QFETCH(QString, clicked);
        CountClicks();

        // Press and release in place.
        const QPoint start = form->pos();
        PressAt(client);
        ReleaseAtGlobal(form->mapToGlobal(client));
        QCOMPARE(form->pos(), start);
        QCOMPARE(TotalClicks(), clicked.isEmpty() ? 0 : 1);
        if (!clicked.isEmpty())
            QCOMPARE(clicks[clicked], 1);

        // Press, move the cursor with the button held, release.
        clicks.clear();
        // Along the window, never off it.
        const QPoint delta(client.x() < 160 ? 12 : -12, 14);
        // Taken in screen coordinates before the press: once the window follows the cursor, the
        // same client point maps elsewhere. A press at (264, 32) is carried by (-12, 14), one at
        // (0, 0) by (12, 14).
        const QPoint grabbed = form->mapToGlobal(client);
        PressAt(client);
        QCursor::setPos(grabbed + delta);
        QCoreApplication::processEvents();
        ReleaseAtGlobal(grabbed + delta);
        // The window system may apply a move a little later, so a drag is waited for. It must be
        // exactly the cursor's own shift, which also rules out a jump when the window is grabbed.
        if (drags)
            QTRY_COMPARE(form->pos(), start + delta);
        else
            QCOMPARE(form->pos(), start);
        // The shift takes the release off every button pressed here. From (306, 23) on IB_Fermer
        // it lands on (294, 37), below the button's last row at 23, so no click may count.
        QCOMPARE(TotalClicks(), 0);
        QVERIFY(!QWidget::mouseGrabber());
    }

    void windowSettings()
    {
        QCOMPARE(form->size(), QSize(320, 182));
        QCOMPARE(form->ClientWidth(), 320);
        QCOMPARE(form->ClientHeight(), 182);
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->BorderStyle(), TForm::bsNone);
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form->windowType(), Qt::Window);
        QCOMPARE(form->Caption(), QStringLiteral("Orvalune"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Orvalune"));
        QCOMPARE(form->Font()->Name(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form->Font()->Height(), -11);
        QCOMPARE(form->Color(), clBtnFace);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the whole screen and not on the area left by a taskbar. On a 1920 x 1080
        // screen at the origin this gives (800, 449).
        QCOMPARE(form->pos(),
                 QPoint(screen.x() + (screen.width() - 320) / 2, screen.y() + (screen.height() - 182) / 2));
        // The icon is handed over just after the first frame.
        QTRY_VERIFY(!form->windowIcon().isNull());
    }

    void controlsAtTheirPlaces()
    {
        // Qt keeps child widgets in the parent's list in stacking order, lowest first, so an index
        // in this filtered list serves as a level.
        QWidgetList stacking;
        for (QObject* child : form->children())
            if (child->isWidgetType())
                stacking << static_cast<QWidget*>(child);
        // Starting at -1 lets the lowest control have level 0, and still fails a control that
        // indexOf does not find, as its -1 is not greater.
        int previous = -1;
        for (const Placement& p : kControls) {
            const QString name = QString::fromLatin1(p.Name);
            auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
            QVERIFY2(control, p.Name);
            QCOMPARE(control->ClassName(), QString::fromLatin1(p.Class));
            QCOMPARE(control->Parent(), form.get());
            QVERIFY2(control->isVisible(), p.Name);
            QCOMPARE(QPoint(control->Left(), control->Top()), p.Bounds.topLeft());
            if (qstrcmp(p.Class, "TLabel") == 0) {
                // Sized to the caption in the font at hand: near the designed size (with Wine's
                // Tahoma, 64 x 9 and 50 x 9 against the designed 62 x 11 and 52 x 11).
                QVERIFY2(std::abs(control->Width() - p.Bounds.width()) <= 6,
                         qPrintable(QString::number(control->Width())));
                QVERIFY2(std::abs(control->Height() - p.Bounds.height()) <= 3,
                         qPrintable(QString::number(control->Height())));
            } else {
                QCOMPARE(control->size(), p.Bounds.size());
            }
            const int level = int(stacking.indexOf(control));
            // Levels need only rise from one control to the next, so another child widget in
            // between would not fail this.
            QVERIFY2(level > previous, p.Name);
            previous = level;
        }
    }

    void membersBoundInOrder()
    {
        const std::pair<TComponent*, const char*> members[] = {
            {form->I_Fond, "I_Fond"},
            {form->L_Source, "L_Source"},
            {form->E_Source, "E_Source"},
            {form->Label1, "Label1"},
            {form->E_Destination, "E_Destination"},
            {form->IB_Chercher, "IB_Chercher"},
            {form->IB_Ouvrir, "IB_Ouvrir"},
            {form->IB_Fermer, "IB_Fermer"},
            {form->IB_Reduire, "IB_Reduire"},
            {form->OpenDialog1, "OpenDialog1"},
            {form->SaveDialog1, "SaveDialog1"},
            {form->IB_Decompiler, "IB_Decompiler"},
            {form->OpenDialog2, "OpenDialog2"},
            {form->IB_Modifier, "IB_Modifier"},
            {form->IB_Credits, "IB_Credits"},
        };
        for (const auto& [member, name] : members) {
            QVERIFY2(member, name);
            QCOMPARE(member->Name(), QString::fromLatin1(name));
            QCOMPARE(member->Owner(), static_cast<TComponent*>(form.get()));
        }
        // With every listed member present and owned by the form, an equal count shows that the
        // form owns nothing beyond these fifteen: twelve controls and three dialogs.
        QCOMPARE(form->ComponentCount(), int(std::size(members)));

        // Constructing leaves the decompiler location empty; the creation event reads it.
        std::unique_ptr<TMainForm> fresh(new TMainForm(Application));
        // The form from init is still alive under the same owner, so the second one gets a
        // numbered name.
        QCOMPARE(fresh->Name(), QStringLiteral("MainForm_1"));
        QCOMPARE(TestSupport::ShownVmexPath(*fresh), QString());
        // This form is not shown, so the creation event is raised by hand. The checks on either
        // side show that it is this step that brings in the stored path.
        fresh->DoCreate();
        QCOMPARE(TestSupport::ShownVmexPath(*fresh), kStoredVmex);
        QCOMPARE(TestSupport::ShownVmexPath(*form), kStoredVmex);
    }

    void labels()
    {
        const std::pair<TLabel*, QString> labels[] = {
            {form->L_Source, QStringLiteral("Fichier source :")},
            {form->Label1, QStringLiteral("Destination :")},
        };
        const QImage window = TestSupport::Grab(form.get());
        const QImage background = PictureImage(form->I_Fond->Picture());
        // The same colour as the number checked below, which holds blue in the high byte and red
        // in the low one: 114 * 65536 + 38 * 256 + 34 = 7480866.
        const QColor ink(34, 38, 114);
        for (const auto& [label, caption] : labels) {
            QCOMPARE(label->Caption(), caption);
            QVERIFY(!label->ParentFont());
            QCOMPARE(label->Font()->Name(), QStringLiteral("Tahoma"));
            QCOMPARE(label->Font()->Height(), 11);
            QCOMPARE(label->Font()->Color().Value(), 7480866);
            QCOMPARE(label->Font()->Style(), TFont::TFontStyles());
            QVERIFY(label->Transparent());
            QVERIFY(label->AutoSize());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);

            // Drawn in the dark blue on the background, which shows through around the letters.
            const QRect area = label->geometry();
            // 1000 lies above the greatest possible distance, 765, so the first pixel replaces it.
            int closest = 1000, same = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor seen = window.pixelColor(x, y);
                    closest = std::min(closest, Distance(seen, ink));
                    same += seen == background.pixelColor(x, y);
                }
            // Smoothed letters may hold no pixel of the pure ink, so one that comes near it is
            // enough.
            QVERIFY2(closest <= 60, qPrintable(QString::number(closest)));
            // More than half of the label must be untouched background. For a label of 64 x 9 that
            // is over 288 of 576 pixels, which an opaque label would not reach.
            QVERIFY2(same > area.width() * area.height() / 2, qPrintable(QString::number(same)));
        }
    }

    void editFields()
    {
        for (TEdit* edit : {form->E_Source, form->E_Destination}) {
            QVERIFY(!edit->Ctl3D());
            QCOMPARE(edit->Text(), QString());
            QVERIFY(edit->ParentFont());
            // The font is read from the inner widget that takes the typing, since that is where
            // the text is drawn.
            QCOMPARE(edit->FocusWidget()->font().family(), form->Font()->ToQFont().family());
            // Flat: one dark line of frame, then the white field.
            const QImage pixels = TestSupport::Grab(edit);
            // Row 9 is the middle of the field's 19 rows, clear of the top and bottom frame lines,
            // so what is dark here is the left and right edge.
            QVERIFY(Brightness(pixels.pixelColor(0, 9)) < 200);
            QVERIFY(Brightness(pixels.pixelColor(pixels.width() - 1, 9)) < 200);
            QCOMPARE(pixels.pixelColor(2, 9), QColor(Qt::white));
            QCOMPARE(pixels.pixelColor(100, 2), QColor(Qt::white));
        }
        QCOMPARE(form->E_Source->TabOrder(), 0);
        QCOMPARE(form->E_Destination->TabOrder(), 1);

        // Only the two fields take the focus, and Tab goes from one to the other.
        for (int i = 0; i < form->ComponentCount(); ++i) {
            // The dialogs are components too but not widgets, so the cast gives null for them and
            // they are passed over.
            auto* widget = qobject_cast<QWidget*>(form->Components(i)->AsQObject());
            if (!widget)
                continue;
            const bool isEdit = dynamic_cast<TEdit*>(form->Components(i));
            QCOMPARE(widget->focusPolicy() != Qt::NoFocus, isEdit);
        }
        // A widget reports focus only in the active window, so the checks below would time out
        // without this.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->E_Source->setFocus();
        QTRY_VERIFY(form->E_Source->FocusWidget()->hasFocus());
        // Keys are sent to whichever widget holds the focus, because the edit hands it to an inner
        // one. The second Tab wraps from the last field to the first, and Backtab wraps the other
        // way, which leaves E_Destination focused for the click below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(form->E_Destination->FocusWidget()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(form->E_Source->FocusWidget()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(form->E_Destination->FocusWidget()->hasFocus());

        // A click on a picture button leaves the focus where it was.
        CountClicks();
        QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(250, 82));
        QCOMPARE(clicks[QStringLiteral("IB_Ouvrir")], 1);
        QVERIFY(form->E_Destination->FocusWidget()->hasFocus());
    }

    void dialogs()
    {
        using O = TOpenDialog;
        QCOMPARE(form->OpenDialog1->Filter(), QStringLiteral("Fichiers BSP (*.bsp)|*.bsp"));
        QCOMPARE(form->OpenDialog1->Title(), QStringLiteral("Sélection fichier source..."));
        // Several maps may be chosen together: they make a batch.
        QCOMPARE(form->OpenDialog1->Options(),
                 O::TOpenOptions(O::ofHideReadOnly | O::ofPathMustExist | O::ofFileMustExist | O::ofEnableSizing
                                 | O::ofAllowMultiSelect));
        // Options are compared as a whole, so an extra flag fails as surely as a missing one.
        // Unlike the source dialog, this one does not require the file to exist.
        QCOMPARE(form->SaveDialog1->Filter(), QStringLiteral("Fichiers VMF (*.vmf)|*.vmf"));
        QCOMPARE(form->SaveDialog1->Title(), QStringLiteral("Fichier de destination..."));
        QCOMPARE(form->SaveDialog1->Options(), O::TOpenOptions(O::ofHideReadOnly | O::ofEnableSizing));
        QCOMPARE(form->OpenDialog2->Filter(), QStringLiteral("Décompileur vmex|vmex.jar"));
        QCOMPARE(form->OpenDialog2->Title(), QStringLiteral("Sélectionnez le décompileur..."));
        QCOMPARE(form->OpenDialog2->Options(), O::TOpenOptions(O::ofHideReadOnly | O::ofEnableSizing));
        QCOMPARE(form->SaveDialog1->ClassName(), QStringLiteral("TSaveDialog"));
        QCOMPARE(form->OpenDialog1->ClassName(), QStringLiteral("TOpenDialog"));
        QCOMPARE(form->OpenDialog2->ClassName(), QStringLiteral("TOpenDialog"));
        // The cast gives the three pointers one type, which a braced list in a for loop needs.
        for (TOpenDialog* dialog : {form->OpenDialog1, static_cast<TOpenDialog*>(form->SaveDialog1), form->OpenDialog2})
            QCOMPARE(dialog->FileName(), QString());
    }

    void picturesAreBaselineJpegs()
    {
        const std::map<QString, QSize> sizes = {
            {"fond", {320, 182}},
            {"ouvrir_haut", {81, 21}},
            {"ouvrir_bas", {81, 21}},
            {"ouvrir_grise", {81, 21}},
            {"chercher_haut", {81, 21}},
            {"chercher_bas", {81, 21}},
            {"chercher_grise", {81, 21}},
            {"decompiler_haut", {81, 21}},
            {"decompiler_bas", {81, 21}},
            {"decompiler_grise", {81, 21}},
            {"modifier_haut", {42, 12}},
            {"modifier_bas", {42, 12}},
            {"modifier_grise", {42, 12}},
            {"credits_haut", {38, 12}},
            {"credits_bas", {38, 12}},
            {"credits_grise", {38, 12}},
            {"fermer_haut", {16, 16}},
            {"fermer_bas", {16, 16}},
            {"reduire_haut", {16, 16}},
            {"reduire_bas", {16, 16}},
            // The batch window's.
            {"lot_fond", {460, 330}},
            {"lot_fermer_haut", {16, 16}},
            {"lot_fermer_bas", {16, 16}},
            {"lot_arreter_haut", {81, 21}},
            {"lot_arreter_bas", {81, 21}},
            {"lot_terminer_haut", {81, 21}},
            {"lot_terminer_bas", {81, 21}},
        };
        // Read from the program's resources. Should they not be linked in, the list is empty, the
        // loop checks nothing, and the count after it fails.
        const QStringList files = QDir(QStringLiteral(":/forms/pictures")).entryList({QStringLiteral("*.jpg")});
        QStringList names;
        for (const QString& file : files) {
            const QString name = QFileInfo(file).completeBaseName();
            names << name;
            QFile in(QStringLiteral(":/forms/pictures/") + file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            TJPEGImage jpeg;
            jpeg.LoadFromData(in.readAll());
            QVERIFY2(sizes.count(name), qPrintable(name));
            QCOMPARE(QSize(jpeg.Width(), jpeg.Height()), sizes.at(name));
            // Three components mean a colour picture; a greyscale one would have a single
            // component.
            QCOMPARE(jpeg.SourceComponents(), 3);
            QVERIFY2(!jpeg.Progressive(), qPrintable(name));
        }
        // Each file was found in the table, so equal counts also prove that no picture of the
        // table is missing.
        QCOMPARE(names.size(), int(sizes.size()));

        // The layout holds them: the background, and each button's up and down pictures.
        QCOMPARE(form->I_Fond->Picture()->GraphicClassName(), QStringLiteral("TJPEGImage"));
        QVERIFY(form->I_Fond->AutoSize());
        QCOMPARE(form->I_Fond->Picture()->Width(), 320);
        QCOMPARE(form->I_Fond->Picture()->Height(), 182);
        for (const char* name : kButtons) {
            TImageButton* button = Button(name);
            QVERIFY(button->AutoSize());
            QCOMPARE(button->PictureUp()->GraphicClassName(), QStringLiteral("TJPEGImage"));
            QCOMPARE(button->PictureDown()->GraphicClassName(), QStringLiteral("TJPEGImage"));
            QCOMPARE(QSize(button->PictureUp()->Width(), button->PictureUp()->Height()), button->size());
            QCOMPARE(QSize(button->PictureDown()->Width(), button->PictureDown()->Height()), button->size());
            // Guards against the same picture being bound twice, which would also make the pressed
            // look in pixels() prove nothing.
            QVERIFY(PictureImage(button->PictureUp()) != PictureImage(button->PictureDown()));
            // Drawn greyed while the program waits for a batch; the title band's two never wait.
            const bool waits = std::string_view(name) != "IB_Fermer" && std::string_view(name) != "IB_Reduire";
            // Empty() must be the opposite of waits: five buttons carry a disabled picture and the
            // two of the title band have none.
            QCOMPARE(button->PictureDisabled()->Empty(), !waits);
            if (waits)
                QCOMPARE(QSize(button->PictureDisabled()->Width(), button->PictureDisabled()->Height()),
                         button->size());
        }
    }

    void pixels()
    {
        // One grab serves all the checks at rest; the pressed state further down needs new ones.
        const QImage window = TestSupport::Grab(form.get());
        const QImage background = PictureImage(form->I_Fond->Picture());
        QCOMPARE(window.size(), QSize(320, 182));

        // The background where no control lies is its picture, pixel for pixel.
        for (QPoint p : {QPoint(0, 0), QPoint(150, 15), QPoint(264, 30), QPoint(100, 38), QPoint(5, 140),
                         QPoint(200, 178), QPoint(319, 181)})
            QCOMPARE(window.pixelColor(p), background.pixelColor(p));

        // What it shows: a blue band, white letters at its left, a dark stripe, a light gradient.
        const QColor band = window.pixelColor(200, 15);
        QVERIFY(band.blue() > band.red() + 60 && band.blue() > band.green() + 30);
        int white = 0;
        for (int y = 5; y < 28; ++y)
            for (int x = 5; x < 150; ++x)
                white += Brightness(window.pixelColor(x, y)) > 690;
        // The loop covers x 5 to 149 and y 5 to 27, 3335 pixels. A sum above 690 means channels
        // averaging over 230, so over a hundred of them must be nearly white.
        QVERIFY2(white > 100, qPrintable(QString::number(white)));
        const QColor stripe = window.pixelColor(150, 38);
        QVERIFY(Brightness(stripe) < 250 && stripe.blue() > stripe.red());
        const QColor upper = window.pixelColor(5, 60), lower = window.pixelColor(5, 178);
        // The gradient grows lighter downwards; both points are at x 5, left of every label, field
        // and button.
        QVERIFY(Brightness(upper) > 550 && Brightness(lower) > Brightness(upper));

        // Each button shows its up picture at its place.
        for (const char* name : kButtons) {
            TImageButton* button = Button(name);
            // Compared over the whole rectangle, so a shift by one pixel or a control lying over
            // the button would fail.
            QCOMPARE(window.copy(button->geometry()), PictureImage(button->PictureUp()));
        }

        // Held down, a button shows its down picture; released off it, it clicks nothing.
        CountClicks();
        TImageButton* button = form->IB_Decompiler;
        QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(270, 150));
        // The repaint may come later than the press, so a new grab is taken on each try.
        QTRY_COMPARE(TestSupport::Grab(form.get()).copy(button->geometry()), PictureImage(button->PictureDown()));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 150));
        QTRY_COMPARE(TestSupport::Grab(form.get()).copy(button->geometry()), PictureImage(button->PictureUp()));
        QCOMPARE(TotalClicks(), 0);
    }

    void errorInHandlerGoesToStandardBox()
    {
        CountClicks();
        form->IB_Ouvrir->SetOnClick([](TObject*) { throw Exception(QStringLiteral("boum")); });
        // Filled while the box is open and checked after it has closed, when the box itself can no
        // longer be asked.
        TestSupport::BoxSeen seen;
        // Armed before the click, because the box is modal and the click does not return until
        // something answers it.
        TestSupport::WhenModal([&](QWidget* box) {
            seen = TestSupport::Describe(box);
            TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(250, 80));
        // Shows that the box really came; without it, a swallowed error would be noticed only
        // through the empty description.
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Orvalune"));
        QCOMPARE(seen.Text, QStringLiteral("boum"));
        QCOMPARE(seen.Icon, int(QMessageBox::Critical));
        QCOMPARE(seen.Buttons, QStringList({QStringLiteral("OK")}));

        // The window goes on answering.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(250, 112));
        // IB_Chercher kept its counting handler; only that of IB_Ouvrir was replaced by the one
        // that throws.
        QCOMPARE(clicks[QStringLiteral("IB_Chercher")], 1);
    }

    void fermerEndsTheLoop()
    {
        ScopedApplication scoped;
        TMainForm* main = nullptr;
        // Going through CreateForm makes this form the application's main form, which the one from
        // init is not here. That is what ties its close button to the end of the loop.
        Application->CreateForm(main);
        QCOMPARE(Application->MainForm(), main);
        QVERIFY(!Application->Terminated());
        bool clicked = false, gaveUp = false;
        // The timer fires only once Run is turning the loop, so the click comes from inside it. If
        // the exposure check fails, it leaves just this lambda: clicked stays false and the guard
        // ends the loop.
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(main));
            main->E_Source->SetText(QStringLiteral("/cartes/niveau.bsp"));
            main->E_Destination->SetText(QStringLiteral("/cartes/niveau_d.vmf"));
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, QPoint(299, 16));
            clicked = true;
        });
        // Only for a broken close button: the test must end either way.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            gaveUp = true;
            QCoreApplication::exit(1);
        });
        // Started before Run, which blocks until the loop ends; after twenty seconds the guard
        // leaves the loop itself and gaveUp tells that apart from a real close.
        guard.start(20000);
        Application->Run();
        // The three checks belong together: the click was made, the guard did not end the loop,
        // and the application itself was told to stop.
        QVERIFY(clicked);
        QVERIFY(!gaveUp);
        QVERIFY(Application->Terminated());
    }

    void reduireMinimizesAndRestoreKeepsTexts()
    {
        ScopedApplication scoped;
        TMainForm* main = nullptr;
        Application->CreateForm(main);
        // Run is not called in this test, so the form is shown by hand.
        main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->E_Source->SetText(QStringLiteral("/cartes/niveau.bsp"));
        main->E_Destination->SetText(QStringLiteral("/ailleurs/niveau.vmf"));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, QPoint(278, 16));
        QTRY_VERIFY(main->isMinimized());
        // Minimizing the main form must not be taken for closing it.
        QVERIFY(!Application->Terminated());
        // As the taskbar would bring it back.
        main->showNormal();
        QTRY_VERIFY(!main->isMinimized());
        QVERIFY(main->isVisible());
        QCOMPARE(main->E_Source->Text(), QStringLiteral("/cartes/niveau.bsp"));
        QCOMPARE(main->E_Destination->Text(), QStringLiteral("/ailleurs/niveau.vmf"));
        QCOMPARE(main->size(), QSize(320, 182));
    }
};

// Supplies the program's entry point for the class. The moc output is included after it because a
// Q_OBJECT class declared in a source file needs its generated code compiled in the same file.
ORVALUNE_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
