/*
 * Drives a picture button with synthetic mouse events on a real, shown window and judges it by
 * three kinds of evidence: the text its event handlers append to a shared log, the pixels grabbed
 * from the window, and the form text written from it. Qt Test runs init before and cleanup after
 * each test slot, so a test starts with a new host, a raised button with an up and a down picture,
 * and an empty log. The form file tests build further hosts of their own, write them to text and
 * read that text back into a second host. Steps that depend on painting must let the event loop
 * run first.
 */
#include "controls/ImageButton.h"
#include "controls/Pack.h"
#include "platform/core/TestHooks.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormReader.h"
#include "platform/formfiles/FormWriter.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/MessageBox.h"
#include "tests/support/TestSupport.h"
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

using TestSupport::PaintCounter;

namespace {

// The four colours differ from one another, so a single pixel tells which picture is on screen.
// This one is also the host's own colour: finding it within the button's bounds means the button
// painted nothing there.
const QColor kBackground(200, 200, 200);
const QColor kUp(255, 0, 0);
const QColor kDown(0, 0, 255);
const QColor kDisabled(0, 160, 0);

}

// A window for the buttons, with handlers a form file can bind by name.
class TButtonHost : public TForm {
    Q_OBJECT
public:
    explicit TButtonHost(TComponent* AOwner = nullptr) : TForm(AOwner)
    {
        // The client area of 200 by 100 leaves room around the fixture's button, which covers x 10
        // to 49 and y 10 to 29, so a release at (150, 80) is outside the button but still on the
        // window.
        SetClientWidth(200);
        SetClientHeight(100);
        SetColor(RGBColor(kBackground.red(), kBackground.green(), kBackground.blue()));
    }
    // Counted per host, so a test can tell whether a handler read from form text is bound to the
    // copy or still to the source.
    int clicks = 0;
public slots:
    void ButtonClick(TObject*) { ++clicks; }
    // Named by the form text in loadingPicturesThenAutoSizeTakesPictureUpSize, where only the
    // button's geometry is checked, so the body has nothing to do.
    void ButtonMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
};

class TestImageButton : public QObject {
    Q_OBJECT
    std::unique_ptr<TButtonHost> host;
    // Created in init with the host as its owner and not deleted by this class. The pointer is
    // stale once cleanup has reset the host.
    TImageButton* button = nullptr;
    // One entry per event, in the order raised, each holding the value of Down() at the moment the
    // handler ran.
    QStringList log;

    // Takes window coordinates, not button coordinates: (20, 15) is the button's own (10, 5). The
    // host is grabbed rather than the button so that whatever lies beneath an unpainted area shows
    // too.
    QColor PixelAt(QPoint p) { return QColor(TestSupport::Grab(host.get()).pixel(p)); }

    // Runs the event loop for 30 ms so that posted repaints are delivered. Without it a grab or a
    // paint count could reflect the state before the last change.
    void Settle() { QTest::qWait(30); }

private slots:
    void init()
    {
        host = std::make_unique<TButtonHost>();
        button = new TImageButton(host.get());
        button->SetParent(host.get());
        button->SetBounds(10, 10, 40, 20);
        button->SetPictureUp(TestSupport::SolidPicture(40, 20, kUp).get());
        button->SetPictureDown(TestSupport::SolidPicture(40, 20, kDown).get());
        log.clear();
        button->SetOnMouseDown([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            // A failed QVERIFY returns from this lambda only, so a wrong sender also leaves its
            // line out of the log.
            QVERIFY(s == button);
            // A left press at (5, 6) gives "down b0 d0 dbl0 down=1 @5,6". The d field is a
            // constant 0, and the position is relative to the button.
            log << QStringLiteral("down b%1 d%2 dbl%3 down=%4 @%5,%6")
                       .arg(int(b))
                       .arg(0)
                       .arg((sh & ssDouble) ? 1 : 0)
                       .arg(button->Down())
                       .arg(x)
                       .arg(y);
        });
        button->SetOnClick([this](TObject*) { log << QStringLiteral("click down=%1").arg(button->Down()); });
        button->SetOnMouseUp([this](TObject*, TMouseButton b, TShiftState, int, int) {
            log << QStringLiteral("up b%1 down=%2").arg(int(b)).arg(button->Down());
        });
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    // Qt Test calls this after a failed test as well, so no host survives into the next one.
    void cleanup()
    {
        TestSupport::ClearAnswers();
        host.reset();
    }

    void newButtonIsEmptyAndAutoSizeKeepsZero()
    {
        TImageButton fresh(nullptr);
        QCOMPARE(fresh.Width(), 0);
        QCOMPARE(fresh.Height(), 0);
        QVERIFY(!fresh.Down());
        QVERIFY(fresh.Enabled());
        QVERIFY(!fresh.KeepDown());
        QVERIFY(!fresh.AutoSize());
        QVERIFY(fresh.PictureUp()->Empty() && fresh.PictureDown()->Empty() && fresh.PictureDisabled()->Empty());
        // With an empty picture for the current state, turning AutoSize on must leave the size at
        // 0 by 0.
        fresh.SetAutoSize(true);
        QCOMPARE(fresh.size(), QSize(0, 0));
    }

    void leftClickInsideRaisesDownClickUpInOrder()
    {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 6));
        Settle();
        QCOMPARE(PixelAt(QPoint(20, 15)), kDown);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 6));
        Settle();
        // The click comes between the two mouse events and still sees Down() as true; only by the
        // up handler has it become false.
        QCOMPARE(log, QStringList({"down b0 d0 dbl0 down=1 @5,6", "click down=1", "up b0 down=0"}));
        QCOMPARE(PixelAt(QPoint(20, 15)), kUp);
    }

    // Released outside, the button comes up all the same (the layer gives it no click).
    void leftReleaseOutsideComesUp()
    {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // The button is 40 by 20, so its point (100, 60) is well outside.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 60));
        QVERIFY(!button->Down());
        QCOMPARE(log.last(), QStringLiteral("up b0 down=0"));
    }

    void rightButtonNeverClicks()
    {
        QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
        Settle();
        QCOMPARE(PixelAt(QPoint(20, 15)), kDown);
        QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(5, 5));
        Settle();
        // The right button shows the down picture and raises both mouse events, but no click line
        // may appear between them.
        QCOMPARE(log, QStringList({"down b1 d0 dbl0 down=1 @5,5", "up b1 down=0"}));
        QCOMPARE(PixelAt(QPoint(20, 15)), kUp);
    }

    void rightReleaseOutsideLeavesDownUntilReleaseOverButton()
    {
        QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(150, 80));
        QVERIFY(button->Down());
        // Only the press has been logged: unlike the left button, a right release outside raises
        // no up event and leaves the button down.
        QCOMPARE(log.size(), 1);
        // A later right press on the window and release over the button reaches the button.
        QTest::mousePress(host.get(), Qt::RightButton, {}, QPoint(150, 80));
        // Sent to the host in host coordinates; (20, 15) falls on the button.
        QTest::mouseRelease(host.get(), Qt::RightButton, {}, QPoint(20, 15));
        QVERIFY(!button->Down());
        QCOMPARE(log.last(), QStringLiteral("up b1 down=0"));
    }

    void disabledShowsDisabledPictureAndRaisesNothing()
    {
        button->SetPictureDisabled(TestSupport::SolidPicture(40, 20, kDisabled).get());
        button->SetEnabled(false);
        Settle();
        QCOMPARE(PixelAt(QPoint(20, 15)), kDisabled);
        // Both buttons are tried because the enabled button treats them differently.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(log.isEmpty());
        QVERIFY(!button->Down());
        // Disabled while down: still the disabled picture; down shows again once enabled.
        button->SetDown(true);
        Settle();
        QCOMPARE(PixelAt(QPoint(20, 15)), kDisabled);
        button->SetEnabled(true);
        Settle();
        QCOMPARE(PixelAt(QPoint(20, 15)), kDown);
    }

    void disabledWithoutPictureShowsWhatLiesBeneath()
    {
        button->SetEnabled(false);
        Settle();
        // The up picture is still set, so background here shows that a disabled button does not
        // fall back on it.
        QCOMPARE(PixelAt(QPoint(20, 15)), kBackground);
    }

    void autoSizeFollowsTheStatePicture()
    {
        button->SetAutoSize(true);
        QCOMPARE(button->size(), QSize(40, 20));
        button->SetPictureUp(TestSupport::SolidPicture(81, 21, kUp).get());
        QCOMPARE(button->size(), QSize(81, 21));
        // The picture of the other state changes neither size nor screen.
        Settle();
        // Created after settling, so the repaint caused by the resize to 81 by 21 is not counted.
        PaintCounter paints(button);
        button->SetPictureDown(TestSupport::SolidPicture(30, 30, kDown).get());
        Settle();
        QCOMPARE(button->size(), QSize(81, 21));
        QCOMPARE(paints.count, 0);
        // Writing Down applies the size of the new state picture.
        button->SetDown(true);
        QCOMPARE(button->size(), QSize(30, 30));
        button->SetDown(false);
        QCOMPARE(button->size(), QSize(81, 21));
        // A press does not resize: the larger down picture is cut to the bounds.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(button->size(), QSize(81, 21));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
        // Writing false keeps the size.
        button->SetAutoSize(false);
        QCOMPARE(button->size(), QSize(81, 21));
    }

    void smallerDownPictureLeavesTheRestShowingBeneath()
    {
        button->SetPictureDown(TestSupport::SolidPicture(10, 10, kDown).get());
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
        Settle();
        // Window point (15, 15) is (5, 5) in the button, inside the 10 by 10 picture. The next
        // point, (45, 25), is (35, 15), past the picture but within the 40 by 20 bounds.
        QCOMPARE(PixelAt(QPoint(15, 15)), kDown);
        QCOMPARE(PixelAt(QPoint(45, 25)), kBackground);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
    }

    void repaintRulesOfTheWriters()
    {
        Settle();
        PaintCounter paints(button);
        button->SetEnabled(true);
        Settle();
        QCOMPARE(paints.count, 0);
        // Down is already false, yet writing it costs one repaint, whereas writing the unchanged
        // Enabled above costs none. Setting KeepDown below adds none either, so the count stays at
        // 1.
        button->SetDown(false);
        Settle();
        QCOMPARE(paints.count, 1);
        button->SetKeepDown(true);
        Settle();
        QCOMPARE(paints.count, 1);
        // Changing an owned picture in place neither repaints nor resizes.
        button->SetAutoSize(true);
        Settle();
        // Taken after settling, so any paint caused by switching AutoSize on is already included.
        const int before = paints.count;
        button->PictureUp()->Assign(TestSupport::SolidPicture(60, 30, kDisabled).get());
        Settle();
        QCOMPARE(paints.count, before);
        QCOMPARE(button->size(), QSize(40, 20));
    }

    void keepDownHoldsTheStateAndSkipsMouseUp()
    {
        button->SetKeepDown(true);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        // With KeepDown set, a press leaves Down() at 0 and the click is still raised, but no up
        // line follows.
        QCOMPARE(log, QStringList({"down b0 d0 dbl0 down=0 @5,5", "click down=0"}));
        QVERIFY(!button->Down());
        button->SetDown(true);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button->Down());
        QCOMPARE(log.filter("up").size(), 0);
    }

    void failedConstructionShowsTheBoxAndGivesNoButton()
    {
        TestSupport::BoxSeen seen;
        // Arranged before the constructor runs, because that shows a modal box and cannot go on to
        // throw until the box is closed.
        TestSupport::WhenModal([&](QWidget* box) {
            seen = TestSupport::Describe(box);
            TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        const int owned = host->ComponentCount();
        TestHooks::FailImageButtonPicture = 1;
        QVERIFY_THROWS_EXCEPTION(EComponentError, new TImageButton(host.get()));
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Erreur"));
        QCOMPARE(seen.Text, QStringLiteral("Erreur : impossible de créer le TPicture pour PictureDown."));
        QCOMPARE(seen.Icon, int(QMessageBox::Critical));
        QCOMPARE(seen.Buttons, QStringList({"OK"}));
        // The failed button must not remain in the owner's component list.
        QCOMPARE(host->ComponentCount(), owned);
    }

    void registersOnThePalettePagePerso()
    {
        RegisterPack();
        QCOMPARE(TComponentRegistry::PageOf(QStringLiteral("TImageButton")), QStringLiteral("Perso"));
    }

    // The Qt-typed views write through the published properties, which alone reach the form file.
    void qtViewsStayOutOfFormFiles()
    {
        // Called by each test that reads a button from form text, so any of them can run alone;
        // repeated calls in one run must therefore be harmless.
        RegisterPack();
        TButtonHost source;
        source.SetName(QStringLiteral("Hote"));
        auto* b = new TImageButton(&source);
        b->SetName(QStringLiteral("IB_Essai"));
        b->SetParent(&source);
        b->SetBounds(3, 4, 40, 20);
        QPixmap up(40, 20);
        up.fill(kUp);
        // For a name that is not a declared property, setProperty adds a dynamic one and returns
        // false, so these checks also prove that the properties exist.
        QVERIFY(b->setProperty("pictureUp", up));
        QVERIFY(b->setProperty("keepDown", true));
        QVERIFY(b->setProperty("tag", 7));
        QCOMPARE(b->KeepDown(), true);
        const QString text = TFormWriter::WriteComponent(&source);
        QVERIFY2(text.contains("PictureUp = TBitmap {"), qPrintable(text));
        QVERIFY(text.contains("KeepDown = True"));
        QVERIFY(text.contains("Tag = 7"));
        // Matches a line whose first name starts in lower case and is followed by " =": "
        // pictureUp =" would match, "  PictureUp =" does not. The multiline option lets ^ match at
        // every line start.
        static const QRegularExpression viewName(QStringLiteral("^ *[a-z][A-Za-z_]* ="),
                                                 QRegularExpression::MultilineOption);
        QVERIFY2(!text.contains(viewName), qPrintable(text));

        TButtonHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* c = dynamic_cast<TImageButton*>(copy.FindComponent(QStringLiteral("IB_Essai")));
        QVERIFY(c);
        QCOMPARE(c->property("pictureUp").value<QPixmap>().toImage().pixelColor(5, 5), kUp);
        // Writing the copy must give the same text again, which catches a written value that is
        // lost or altered on reading.
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
    }

    // Everything else holds its default.
    void freshButtonWritesOnlyNameClassAndBounds()
    {
        TButtonHost source;
        source.SetName(QStringLiteral("Hote"));
        auto* b = new TImageButton(&source);
        b->SetName(QStringLiteral("IB_Essai"));
        b->SetBounds(3, 4, 40, 20);
        // The whole text is compared, so any further property that is written makes this fail.
        QCOMPARE(TFormWriter::WriteComponent(b), QStringLiteral("object IB_Essai: TImageButton\n"
                                                                "  Left = 3\n"
                                                                "  Top = 4\n"
                                                                "  Width = 40\n"
                                                                "  Height = 20\n"
                                                                "end\n"));
    }

    void formFileRoundTrip()
    {
        RegisterPack();
        TButtonHost source;
        auto* b = new TImageButton(&source);
        b->SetName(QStringLiteral("IB_Essai"));
        b->SetParent(&source);
        b->SetBounds(3, 4, 40, 20);
        b->SetPictureUp(TestSupport::SolidPicture(40, 20, kUp).get());
        b->SetDown(true);
        b->SetKeepDown(false);
        // The string supplies the handler name that appears in the form text as "OnClick =
        // ButtonClick".
        b->SetOnClick(TNotifyEvent([&](TObject* s) { source.ButtonClick(s); }, QStringLiteral("ButtonClick")));
        source.SetName(QStringLiteral("Hote"));
        const QString text = TFormWriter::WriteComponent(&source);
        QVERIFY2(text.contains("Down = True"), qPrintable(text));
        QVERIFY(!text.contains("KeepDown"));
        QVERIFY(!text.contains("Enabled"));
        QVERIFY(!text.contains("AutoSize"));
        QVERIFY(!text.contains("PictureDown"));
        QVERIFY(!text.contains("PictureDisabled"));
        QVERIFY(text.contains("PictureUp = TBitmap {"));
        QVERIFY(text.contains("OnClick = ButtonClick"));
        // Published order: events, then pictures, then the flags.
        QVERIFY(text.indexOf("OnClick") < text.indexOf("PictureUp"));
        // "Down =" would also match inside PictureDown or KeepDown; both were shown to be absent
        // above, so this finds the flag itself.
        QVERIFY(text.indexOf("PictureUp") < text.indexOf("Down ="));

        TButtonHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* c = dynamic_cast<TImageButton*>(copy.FindComponent(QStringLiteral("IB_Essai")));
        QVERIFY(c);
        QCOMPARE(c->geometry(), QRect(3, 4, 40, 20));
        QVERIFY(c->Down());
        QCOMPARE(c->PictureUp()->Width(), 40);
        QVERIFY(c->PictureDown()->Empty());
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
        // Calls the handler that was read back. The count rises on the copy, so the name was bound
        // to the new host's slot.
        c->OnClick()(c);
        QCOMPARE(copy.clicks, 1);
    }

    void loadingPicturesThenAutoSizeTakesPictureUpSize()
    {
        RegisterPack();
        auto hex = [](const TPicture* p) { return QString::fromLatin1(p->Data().toHex()); };
        // PictureDown stands first and AutoSize last. Down is not given, so the up picture sets
        // the size: 5 by 5 becomes 20 by 8, not the down picture's 30 by 10, while the position
        // (1, 2) stays.
        const QString text = QStringLiteral("object Hote: TButtonHost\n"
                                            "  object IB_X: TImageButton\n"
                                            "    Left = 1\n    Top = 2\n    Width = 5\n    Height = 5\n"
                                            "    OnClick = ButtonClick\n"
                                            "    OnMouseDown = ButtonMouseDown\n"
                                            "    PictureDown = TBitmap {%1}\n"
                                            "    PictureUp = TBitmap {%2}\n"
                                            "    AutoSize = True\n"
                                            "  end\nend\n")
                                 .arg(hex(TestSupport::SolidPicture(30, 10, kDown).get()),
                                      hex(TestSupport::SolidPicture(20, 8, kUp).get()));
        TButtonHost form;
        TFormReader::ReadRootComponent(text, &form);
        auto* b = dynamic_cast<TImageButton*>(form.FindComponent(QStringLiteral("IB_X")));
        QVERIFY(b);
        QCOMPARE(b->geometry(), QRect(1, 2, 20, 8));
    }
};

ORVALUNE_TEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
