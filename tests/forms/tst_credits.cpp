/*
 * Opens the credits window by clicking its button on a real main form, then checks its place,
 * layout, text, drawing and every way it may be closed. A test hands ShowCredits two callbacks:
 * one looks at the window while its modal loop runs, the other closes it, and only then does the
 * click return. The answer to a modal window must therefore be armed before the click that opens
 * it. The global CreditForm is watched throughout: it names the window while it is open and must
 * be null afterwards. Other tests cover a creation that fails and the read-me file that lies
 * beside the program.
 */
#include "forms/CreditForm.h"
#include "forms/MainForm.h"
#include "platform/core/TestHooks.h"
#include "platform/graphics/Icon.h"
#include "tests/support/ShownVmexPath.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <QWindow>

namespace {

// Screen position of the window's frame. It is absolute: the test that moves the main window
// between two showings expects the same point both times.
const QPoint kCreditsAt(460, 455);
// Background grey of the window. The ink measures count from its grey level, 240, so a pixel of
// exactly this colour weighs nothing.
const QColor kFace(240, 240, 240);

QColor PixelOf(const QImage& image, int x, int y)
{
    // QColor built from a QRgb drops the alpha and is opaque, so the result can be compared
    // directly with kFace whatever alpha the grabbed image carries.
    return QColor(image.pixel(x, y));
}

// How much darker than the window's face the pixels right of Left are, in whole pixels' worth.
qint64 InkOf(const QImage& image, int Left = 0)
{
    // Antialiased text spreads its weight over grey pixels, so differences are summed instead of
    // counting dark pixels. A pixel lighter than the face adds 0 and cannot cancel ink elsewhere.
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = Left; x < image.width(); ++x)
            ink += std::max(0, qGray(kFace.rgb()) - qGray(image.pixel(x, y)));
    // Dividing after the sum keeps faint pixels: ten pixels of grey 189 give 10 * 51 = 510, hence
    // 2, where dividing each one first would give 0. A black pixel weighs 240, slightly less than
    // one whole.
    return ink / 255;
}

}

// Qt Test calls initTestCase once, then init, the test and cleanup for each data row. Each row
// thus gets its own main form, and moves or handlers left on one form do not reach the next.
class TestCredits : public QObject {
    Q_OBJECT
    QString settings;
    std::unique_ptr<TMainForm> main;

    // A real click on the credits button; Inspect runs inside the window's modal loop, then
    // CloseHow ends it. Whatever Inspect finds, the window is closed so the click returns.
    void ShowCredits(const std::function<void(TCreditForm*)>& Inspect,
                     const std::function<void(TCreditForm*)>& CloseHow)
    {
        // The callback below writes to this local through a reference. That holds because the
        // click further down does not return while the modal window is open, so this frame
        // outlives the callback.
        bool seen = false;
        TestSupport::WhenModal([&](QWidget* modal) {
            seen = true;
            auto* form = qobject_cast<TCreditForm*>(modal);
            // Inspect may cause the window to be destroyed. The guarded pointer then turns null,
            // and the closing step is skipped instead of touching a dead object.
            QPointer<QWidget> guard(modal);
            if (form) {
                QVERIFY(QTest::qWaitForWindowExposed(form));
                // A failed QVERIFY or QCOMPARE inside Inspect returns from Inspect alone, so
                // control comes back here and the window is still closed.
                Inspect(form);
            } else {
                // qFail records the failure without returning, unlike QVERIFY, so the unknown
                // window is still closed below and the click can end.
                QTest::qFail("the modal window is not the credits window", __FILE__, __LINE__);
            }
            if (guard && guard->isVisible()) {
                if (form)
                    CloseHow(form);
                else
                    guard->close();
            }
            // A way of closing that fails must fail the test, not hang it.
            QTimer::singleShot(3000, [still = QPointer<TCreditForm>(form)] {
                // Acts only when this very window still exists, has no result and is still the
                // active modal one after three seconds. If it closed normally the pointer is null
                // or the result is set, and nothing happens; the same goes for a modal window that
                // was not the credits.
                if (still && still->ModalResult() == mrNone && QApplication::activeModalWidget() == still) {
                    QTest::qFail("the credits window did not close", __FILE__, __LINE__);
                    still->SetModalResult(mrOk);
                }
            });
        });
        // The modal loop runs inside this call, so the lines after it see the state once the
        // window has been closed.
        QTest::mouseClick(main->IB_Credits, Qt::LeftButton, {}, QPoint(5, 5));
        if (!seen)
            TestSupport::ClearAnswers(); // the answer refers to this frame
        QVERIFY2(seen, "no modal window opened");
    }

    static void ClickOk(TCreditForm* form)
    {
        // The click goes to the native window at the button's place in the form, so Qt itself has
        // to find the button under the point. A button that is covered or misplaced would not
        // receive it.
        const QPoint at = form->SpeedButton1->geometry().center();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The close box: the window system asks the window to close.
    static void CloseBox(TCreditForm* form) { form->windowHandle()->close(); }
    static void CloseCommand(TCreditForm* form) { form->close(); }

    static QList<TCreditForm*> CreditWindows()
    {
        // topLevelWidgets lists hidden windows too, so a credits window that was merely hidden
        // instead of destroyed is found as well.
        QList<TCreditForm*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TCreditForm*>(w))
                found << form;
        return found;
    }

private slots:
    void initTestCase()
    {
        // Done before init builds the first main form. The path is stored under the fresh folder,
        // and no file is written there by this test.
        settings = TestSupport::FreshConfigFolder();
        QVERIFY(TestSupport::StoreVmexPath(settings + QStringLiteral("/vmex.jar")));
    }

    void init()
    {
        main = std::make_unique<TMainForm>(Application);
        main->Show();
        // Clicks are later sent to the native window, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void cleanup()
    {
        // Runs after a failed test too. An answer still armed would refer to locals of the test
        // that has ended, so it is dropped before anything else can open a window.
        TestSupport::ClearAnswers();
        main.reset();
        QVERIFY(CreditWindows().isEmpty());
    }

    void eachClickShowsAFreshWindowAtItsPlace()
    {
        // Turns null only when the window is destroyed, which tells destruction from hiding once
        // ShowCredits has returned.
        QPointer<TCreditForm> first;
        main->move(40, 60);
        ShowCredits(
            [&](TCreditForm* form) {
                first = form;
                QCOMPARE(CreditForm, form);
                // The place is asked of the widget, with and without its frame's size, and of the
                // native window, so the three views have to agree.
                QCOMPARE(form->pos(), kCreditsAt);
                QCOMPARE(form->frameGeometry().topLeft(), kCreditsAt);
                QCOMPARE(form->windowHandle()->framePosition(), kCreditsAt);
                // What a window keeps would show on the next one if it were reused.
                form->move(100, 100);
                form->Label5->SetCaption(QStringLiteral("changée"));
            },
            ClickOk);
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY2(first.isNull(), "the closed credits window still exists");
        QCOMPARE(CreditForm, nullptr);

        // The main window goes elsewhere so that a place reckoned from it would differ at the
        // second showing. The wait lets the move take effect, and the check after it makes sure
        // there was one to test.
        main->move(300, 20);
        QTest::qWait(20);
        QCOMPARE(main->pos(), QPoint(300, 20));
        // Set by the last statement of the inspection, so it stays false if the callback never ran
        // or stopped at a failed check.
        bool fresh = false;
        ShowCredits(
            [&](TCreditForm* form) {
                QCOMPARE(CreditForm, form);
                QCOMPARE(form->pos(), kCreditsAt);
                QCOMPARE(form->windowHandle()->framePosition(), kCreditsAt);
                QCOMPARE(form->Label5->Caption(), QStringLiteral("Version : 1.0.0.0"));
                fresh = true;
            },
            ClickOk);
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY(fresh);
        QCOMPARE(CreditForm, nullptr);
        QVERIFY(CreditWindows().isEmpty());
        QVERIFY(main->isVisible());
    }

    void everyWayOfClosingEndsAndDestroysIt_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("OK button") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("close()") << 2;
    }

    void everyWayOfClosingEndsAndDestroysIt()
    {
        QFETCH(int, way);
        // The number in each data row is an index into this array, so the order here must stay
        // that of the rows: 0 the OK button, 1 the close box, 2 close().
        const std::function<void(TCreditForm*)> ways[] = {ClickOk, CloseBox, CloseCommand};
        QPointer<TCreditForm> shown;
        ShowCredits([&](TCreditForm* form) { shown = form; }, ways[way]);
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY2(shown.isNull(), "the credits window outlived its showing");
        QCOMPARE(CreditForm, nullptr);
        QVERIFY(main->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void mainWindowTakesNoClickWhileOpen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("IB_Fermer") << QStringLiteral("IB_Fermer");
        QTest::newRow("IB_Modifier") << QStringLiteral("IB_Modifier");
        QTest::newRow("IB_Credits") << QStringLiteral("IB_Credits");
    }

    void mainWindowTakesNoClickWhileOpen()
    {
        QFETCH(QString, button);
        auto* target = dynamic_cast<TImageButton*>(main->FindComponent(button));
        QVERIFY(target);
        const QString vmexBefore = TestSupport::ShownVmexPath(*main);
        int unexpected = 0;
        // The handler set below keeps a reference to this counter and stays on the button after
        // the credits close. It is used again at the end of the test, and the button goes with the
        // main form in cleanup.
        int presses = 0;
        ShowCredits(
            [&](TCreditForm* form) {
                target->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; });
                // Anything the click might open is counted and dismissed.
                TestSupport::WhenModal([&](QWidget* other) {
                    ++unexpected;
                    TestSupport::CancelDialog(other);
                });
                // Sent to the native window, because that is where Qt holds back input blocked by
                // a modal window. A click sent to the button widget itself would reach it directly
                // and prove nothing.
                const QPoint at = target->geometry().center();
                QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, at);
                QTest::qWait(50);
                // No box should have appeared, so the answer armed above is normally still
                // waiting. Left in place, it would dismiss the next modal window and count it.
                TestSupport::ClearAnswers();
                QVERIFY(form->isVisible());
                QCOMPARE(QApplication::activeModalWidget(), form);
                QCOMPARE(CreditForm, form);
            },
            ClickOk);
        QCOMPARE(presses, 0);
        QCOMPARE(unexpected, 0);
        QVERIFY(!Application->Terminated());
        QCOMPARE(TestSupport::ShownVmexPath(*main), vmexBefore);
        QVERIFY(!target->Down());

        // Once the window is gone a press reaches the button again (released off it: no click).
        QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, target->geometry().center());
        QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, {}, QPoint(2, main->height() - 2));
        // Also shows that the counter works: without this press, the 0 found above could simply
        // mean that the handler was never called.
        QCOMPARE(presses, 1);
        QVERIFY(!Application->Terminated());
    }

    void enterAndEscapeLeaveItOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void enterAndEscapeLeaveItOpen()
    {
        QFETCH(int, key);
        QPointer<TCreditForm> shown;
        bool stayed = false;
        ShowCredits(
            [&](TCreditForm* form) {
                shown = form;
                // The key goes in by both routes: through the native window, where Qt passes it to
                // whatever has the focus, and straight to the form.
                QTest::keyClick(form->windowHandle(), Qt::Key(key));
                QTest::keyClick(form, Qt::Key(key));
                QTest::qWait(50);
                // Checked before form is used again: had the key closed and destroyed the window,
                // form would dangle while shown would be null.
                QVERIFY(shown);
                QVERIFY(form->isVisible());
                QCOMPARE(form->ModalResult(), int(mrNone));
                QCOMPARE(QApplication::activeModalWidget(), form);
                stayed = true;
            },
            ClickOk);
        QVERIFY(stayed);
        QVERIFY(shown.isNull());
    }

    void failedCreationShowsTheErrorBoxAndReturns()
    {
        // Filled while the box is open. It no longer exists when the checks run, so its
        // description and geometry are copied out before OK is clicked.
        TestSupport::BoxSeen seen;
        QRect boxGeometry;
        TestSupport::WhenModal([&](QWidget* box) {
            seen = TestSupport::Describe(box);
            boxGeometry = box->frameGeometry();
            TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        // Must be set before the click. It is not set back here, and the second click below has to
        // open the credits, so the test counts on the hook serving for one creation.
        TestHooks::FailCreditForm = true;
        QTest::mouseClick(main->IB_Credits, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Erreur"));
        QCOMPARE(seen.Icon, int(QMessageBox::Critical));
        QCOMPARE(seen.Buttons, QStringList {QStringLiteral("OK")});
        QCOMPARE(seen.Text, QStringLiteral("Erreur lors de la création de la fenêtre des crédits.\n"
                                           "Référez vous au fichier lisez_moi.txt. Merci !"));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        // The horizontal and vertical offsets are added: one pixel off in each direction gives 2
        // and passes, which leaves room for the rounding of the centres.
        QVERIFY2((boxGeometry.center() - screenCentre).manhattanLength() <= 2,
                 "the error box is not centred on the screen");
        QCOMPARE(CreditForm, nullptr);
        QVERIFY(CreditWindows().isEmpty());
        QVERIFY(main->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // The main window answers again: a click through its window opens the credits.
        bool opened = false;
        // This time the click goes through the main window's native handle, so it also shows that
        // the error box no longer blocks the main window.
        TestSupport::WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<TCreditForm*>(modal);
            opened = form != nullptr;
            if (form)
                ClickOk(form);
            else
                modal->close();
        });
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, main->IB_Credits->geometry().center());
        QVERIFY(TestSupport::AllAnswered());
        QVERIFY(opened);
        QVERIFY(CreditWindows().isEmpty());
    }

    void windowLayout()
    {
        ShowCredits(
            [&](TCreditForm* form) {
                const Qt::WindowFlags flags = form->windowFlags();
                // The type has to be compared as a whole: the bits of Qt::Tool include those of
                // Qt::Dialog, so testing single flags could not tell the two apart.
                QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
                QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
                QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
                QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
                QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
                QCOMPARE(form->windowTitle(), QStringLiteral("Crédit"));
                QCOMPARE(form->size(), QSize(314, 179));
                // Minimum and maximum both equal the size, so the user cannot resize the window
                // and the fixed places below hold.
                QCOMPARE(form->minimumSize(), QSize(314, 179));
                QCOMPARE(form->maximumSize(), QSize(314, 179));

                struct Place {
                    TControl* control;
                    QPoint at;
                    QSize size; // empty: sized to its content
                };
                // An empty pair of braces gives an invalid QSize, for which isEmpty is true; the
                // size check is then skipped and only the position counts.
                const Place places[] = {
                    {form->Label1, {8, 8}, {}},         {form->Label2, {8, 32}, {}},
                    {form->Label5, {208, 160}, {}},     {form->SpeedButton1, {16, 152}, {57, 22}},
                    {form->Image1, {264, 8}, {32, 32}},
                };
                for (const Place& p : places) {
                    QCOMPARE(p.control->pos(), p.at);
                    if (!p.size.isEmpty())
                        QCOMPARE(p.control->size(), p.size);
                }
                for (TLabel* bold : {form->Label1, form->Label2, form->Label5}) {
                    QVERIFY(!bold->ParentFont());
                    QVERIFY(bold->Font()->Style().testFlag(TFont::fsBold));
                    QCOMPARE(bold->Font()->Height(), -11);
                }
                QVERIFY(form->SpeedButton1->Font()->Style().testFlag(TFont::fsBold));
                for (TLabel* wrapped : {form->Label3, form->Label4}) {
                    QVERIFY(wrapped->ParentFont());
                    QVERIFY(wrapped->WordWrap());
                    QVERIFY(!wrapped->Caption().isEmpty());
                }
                QVERIFY(!form->Font()->Style().testFlag(TFont::fsBold));
                QCOMPARE(form->Label5->Caption(), QStringLiteral("Version : 1.0.0.0"));

                // The credits name the project's team: its name, then what it is in parentheses.
                const QRegularExpression graphics(QStringLiteral("^Graphisme : (.+) \\((.+)\\)$"));
                // The anchors make the whole caption match. From "Programmation : Orvalune
                // (l'équipe)" the first group takes Orvalune and the second l'équipe, without the
                // parentheses.
                const QRegularExpression programming(QStringLiteral("^Programmation : (.+) \\((.+)\\)$"));
                const auto g = graphics.match(form->Label1->Caption());
                const auto p = programming.match(form->Label2->Caption());
                QVERIFY2(g.hasMatch(), qPrintable(form->Label1->Caption()));
                QVERIFY2(p.hasMatch(), qPrintable(form->Label2->Caption()));
                for (const auto& m : {g, p}) {
                    QCOMPARE(m.captured(1), QStringLiteral("Orvalune"));
                    QCOMPARE(m.captured(2), QStringLiteral("l'équipe"));
                }

                // Nothing overlaps and nothing is cut by the window's edge.
                const QList<TControl*> controls = {form->Label1, form->Label2,       form->Label3, form->Label4,
                                                   form->Label5, form->SpeedButton1, form->Image1};
                // Starting j after i takes each pair once: seven controls give 21 pairs. The
                // failure message names both controls.
                for (int i = 0; i < controls.size(); ++i) {
                    QVERIFY2(form->rect().contains(controls[i]->geometry()), qPrintable(controls[i]->Name()));
                    for (int j = i + 1; j < controls.size(); ++j)
                        QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                                 qPrintable(controls[i]->Name() + QStringLiteral(" / ") + controls[j]->Name()));
                }
                QCOMPARE(PixelOf(TestSupport::Grab(form), 310, 150), kFace);
            },
            ClickOk);
    }

    // The two notices are the texts whose height follows their font: each, measured in the font
    // its label draws it in, keeps its designed three lines inside its label and lies under no
    // other control, and what the screen shows of it lies inside that measure.
    void noticesFitTheirLabels()
    {
        ShowCredits(
            [&](TCreditForm* form) {
                const QList<TControl*> controls = {form->Label1, form->Label2,       form->Label3, form->Label4,
                                                   form->Label5, form->SpeedButton1, form->Image1};
                const QImage shown = TestSupport::Grab(form);
                for (TLabel* label : {form->Label3, form->Label4}) {
                    const QString name = label->Name();
                    QVERIFY(label->ParentFont() && label->WordWrap());
                    // The form's font is the right one to measure with only because the labels
                    // follow their parent's font, as the line above checks.
                    const QFontMetrics metrics(form->Font()->ToQFont());
                    // The width is the label's, so lines break as they do in it; the height is far
                    // beyond need, so the text is measured in full and not limited by the label.
                    const QRect measured
                        = metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->Caption());
                    QVERIFY2(label->rect().contains(measured),
                             qPrintable(QStringLiteral("%1: text %2x%3 in a label of %4x%5")
                                            .arg(name)
                                            .arg(measured.width())
                                            .arg(measured.height())
                                            .arg(label->width())
                                            .arg(label->height())));
                    // Whole division gives the number of lines: with a line spacing of 13, a
                    // height of 39 gives 3, and so does anything up to 51. A fourth line would
                    // make 52 and give 4.
                    QCOMPARE(measured.height() / metrics.lineSpacing(), 3);
                    QCOMPARE(label->height(), 39);
                    // Moved from the label's own coordinates to the form's, in which the other
                    // controls' geometry and the grabbed pixels are expressed.
                    const QRect onForm = measured.translated(label->pos());
                    for (TControl* other : controls)
                        if (other != label)
                            QVERIFY2(!onForm.intersects(other->geometry()),
                                     qPrintable(name + QStringLiteral(" / ") + other->Name()));
                    // Grows to enclose each pixel darker than grey 200, that is 240 - 40, so the
                    // faint edges of smoothed letters do not widen it.
                    QRect ink;
                    for (int y = label->y(); y <= label->geometry().bottom(); ++y)
                        for (int x = label->x(); x <= label->geometry().right(); ++x)
                            if (qGray(shown.pixel(x, y)) < qGray(kFace.rgb()) - 40)
                                ink |= QRect(x, y, 1, 1);
                    QVERIFY2(!ink.isEmpty(), qPrintable(name));
                    QVERIFY2(onForm.contains(ink), qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 outside the text")
                                                                  .arg(name)
                                                                  .arg(ink.x())
                                                                  .arg(ink.y())
                                                                  .arg(ink.width())
                                                                  .arg(ink.height())));
                    // Its last line shows whole: ink in the bottom line of the label's cells.
                    QVERIFY2(ink.bottom() > label->geometry().bottom() - metrics.lineSpacing(), qPrintable(name));
                }
            },
            ClickOk);
    }

    // Each bold caption against the same caption with its style emptied, as the screen shows
    // them: bold carries clearly more ink, on the designed line height.
    void boldCaptionsCarryMoreInk()
    {
        ShowCredits(
            [&](TCreditForm* form) {
                const QList<TControl*> bold = {form->Label1, form->Label2, form->Label5, form->SpeedButton1};
                for (TControl* control : bold) {
                    // One of the two casts succeeds for each control in the list; the code below
                    // takes a null label to mean the button.
                    auto* label = qobject_cast<TLabel*>(control);
                    auto* button = qobject_cast<TSpeedButton*>(control);
                    TFont* font = label ? label->Font() : button->Font();
                    QVERIFY(font->Style().testFlag(TFont::fsBold));
                    if (label)
                        QCOMPARE(label->height(), 13);
                    // On the button, only what lies right of its glyph.
                    const int from = button ? button->GlyphRect().right() + 1 : 0;
                    // Has to be measured before the style is emptied, since both measures are
                    // taken from the same control.
                    const qint64 boldInk = InkOf(TestSupport::Grab(control), from);

                    TFont regular;
                    // Copying the control's own font first leaves the style as the only difference
                    // between the two measures.
                    regular.Assign(font);
                    regular.SetStyle({});
                    if (label)
                        label->SetFont(&regular);
                    else
                        button->SetFont(&regular);
                    // The glyph's edge is asked for again, because the value above was taken with
                    // the bold caption and the narrower one may shift the glyph.
                    const qint64 regularInk
                        = InkOf(TestSupport::Grab(control), button ? button->GlyphRect().right() + 1 : 0);
                    // Without this, a caption that is not drawn would pass the next check, since 0
                    // >= 0 holds.
                    QVERIFY2(regularInk > 5, qPrintable(control->Name()));
                    // Bold needs at least a quarter more ink, reckoned in whole numbers: a regular
                    // caption of 80 requires 100, as 100 * 100 equals 80 * 125.
                    QVERIFY2(boldInk * 100 >= regularInk * 125, qPrintable(QStringLiteral("%1: bold %2, regular %3")
                                                                               .arg(control->Name())
                                                                               .arg(boldInk)
                                                                               .arg(regularInk)));
                }
            },
            ClickOk);
    }

    void okButtonGlyphIsDrawnWithoutItsBackground()
    {
        ShowCredits(
            [&](TCreditForm* form) {
                TSpeedButton* ok = form->SpeedButton1;
                QVERIFY(ok->Flat());
                QCOMPARE(ok->Caption(), QStringLiteral("OK"));
                QCOMPARE(ok->Spacing(), 10);
                QCOMPARE(QSize(ok->Glyph()->Width(), ok->Glyph()->Height()), QSize(14, 14));

                const QImage glyph
                    = QImage(QStringLiteral(":/forms/pictures/ok_glyph.bmp")).convertToFormat(QImage::Format_RGB32);
                QCOMPARE(glyph.size(), QSize(14, 14));
                // The bottom left pixel gives the glyph's background colour, the one that must not
                // appear on the button.
                const QRgb see = glyph.pixel(0, 13);
                QCOMPARE(QColor(see), QColor(Qt::white));
                const QImage shown = TestSupport::Grab(ok);

                // Where the badge lies: the one place every non-background pixel matches.
                QPoint found(-1, -1);
                for (int oy = 0; oy + 14 <= shown.height() && found.x() < 0; ++oy)
                    for (int ox = 0; ox + 14 <= shown.width() && found.x() < 0; ++ox) {
                        // The glyph is tried at each offset where it fits, and an offset is
                        // dropped at its first differing pixel. Background pixels are left out of
                        // the match, as the button's face should show there.
                        bool all = true;
                        for (int y = 0; y < 14 && all; ++y)
                            for (int x = 0; x < 14 && all; ++x)
                                if (glyph.pixel(x, y) != see)
                                    all = shown.pixel(ox + x, oy + y) == glyph.pixel(x, y);
                        if (all)
                            found = QPoint(ox, oy);
                    }
                QVERIFY2(found.x() >= 0, "the green badge is not drawn");
                int background = 0;
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < 14; ++x)
                        if (glyph.pixel(x, y) == see) {
                            ++background;
                            QCOMPARE(PixelOf(shown, found.x() + x, found.y() + y), kFace);
                        }
                // Makes sure the loop above compared something: a glyph without background pixels
                // would pass it untested.
                QVERIFY(background > 0);
                const QColor badge = PixelOf(shown, found.x() + 7, found.y() + 2);
                QVERIFY2(badge.green() > badge.red() + 40 && badge.green() > badge.blue() + 40,
                         qPrintable(badge.name()));

                // The caption begins ten pixels right of the glyph (plus the letter's own side).
                int captionLeft = -1;
                // Goes column by column from just right of the glyph, so the first dark pixel met
                // is the caption's leftmost one, at whatever height it lies.
                for (int x = found.x() + 14; x < shown.width() && captionLeft < 0; ++x)
                    for (int y = 0; y < shown.height(); ++y)
                        if (QColor(shown.pixel(x, y)).lightness() < 128) {
                            captionLeft = x;
                            break;
                        }
                QVERIFY(captionLeft > 0);
                // found.x() + 14 is the first column after the glyph. With the glyph at 8 that is
                // 22; a caption whose first ink is at column 33 gives a gap of 11, which is ten of
                // spacing and one of the letter's side.
                const int gap = captionLeft - (found.x() + 14);
                QVERIFY2(gap >= 10 && gap <= 12, qPrintable(QString::number(gap)));
            },
            ClickOk);
    }

    void imageShowsTheProgramIcon()
    {
        ShowCredits(
            [&](TCreditForm* form) {
                TImage* image = form->Image1;
                QVERIFY(image->AutoSize());
                QCOMPARE(image->geometry(), QRect(264, 8, 32, 32));
                const auto* icon = dynamic_cast<const TIcon*>(image->Picture()->Graphic());
                QVERIFY(icon);
                QCOMPARE(icon->ImageCount(), 4);

                QFile file(QStringLiteral(":/forms/pictures/orvalune.ico"));
                QVERIFY(file.open(QIODevice::ReadOnly));
                TIcon reference;
                // The reference goes through the same TIcon class as the form's picture, so this
                // test compares what is drawn with what the class reads, not the reading itself.
                reference.LoadFromData(file.readAll());
                const QImage expected = reference.ImageForSize(32).convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(expected.size(), QSize(32, 32));
                const QImage shown = TestSupport::Grab(image);
                QSet<QRgb> colours;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const QRgb want = expected.pixel(x, y);
                        const QColor expectedColour = qAlpha(want) == 255 ? QColor(want) : kFace;
                        if (qAlpha(want) == 255)
                            colours.insert(want);
                        // Opaque pixels must show their own colour and fully transparent ones the
                        // window's face. Partly transparent pixels are blended with the
                        // background, so they are not compared.
                        if (qAlpha(want) == 255 || qAlpha(want) == 0)
                            QVERIFY2(PixelOf(shown, x, y) == expectedColour,
                                     qPrintable(QStringLiteral("%1,%2: %3 instead of %4")
                                                    .arg(x)
                                                    .arg(y)
                                                    .arg(PixelOf(shown, x, y).name(), expectedColour.name())));
                    }
                // Keeps an image that is blank or of a single colour from passing, which the
                // comparison alone would allow if the reference were just as empty.
                QVERIFY2(colours.size() >= 4, "the icon's coloured squares are not shown");
            },
            ClickOk);
    }

    void readMeLiesBesideTheProgram()
    {
        // The environment names the built program; the read-me is looked for in that file's
        // folder, not in the folder the test runs from.
        const QString app = qEnvironmentVariable("ORVALUNE_APP");
        QVERIFY2(!app.isEmpty(), "ORVALUNE_APP is not set");
        QVERIFY2(QFileInfo(app).isFile(), qPrintable(app + QStringLiteral(" is not built")));
        QFile readMe(QFileInfo(app).absoluteDir().filePath(QStringLiteral("lisez_moi.txt")));
        QVERIFY2(readMe.open(QIODevice::ReadOnly), qPrintable(readMe.fileName()));
        const QByteArray bytes = readMe.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        QVERIFY2(!utf8.hasError(), "the read-me is not UTF-8");
        // An accented letter such as é takes two bytes in UTF-8 but one QChar, so the text must
        // come out shorter than its bytes; plain ASCII would give equal sizes.
        QVERIFY2(text.size() < bytes.size(), "the read-me has no accented letter");
        QVERIFY(text.contains(QStringLiteral("vmex.jar")));
        QVERIFY(text.contains(QStringLiteral("java")));
        // It explains the message that sends the user to it.
        QVERIFY(text.contains(QStringLiteral("Erreur lors de la création de la fenêtre des crédits.")));
        QVERIFY(text.contains(QStringLiteral("décompileur")));
    }
};

// The class carries Q_OBJECT inside a source file, so its moc output has to be included after it,
// as the last line does.
ORVALUNE_TEST_MAIN(TestCredits)
#include "tst_credits.moc"
