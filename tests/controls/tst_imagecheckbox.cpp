#include "controls/ImageCheckBox.h"
#include "controls/Pack.h"
#include "platform/core/Exception.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormReader.h"
#include "platform/formfiles/FormWriter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QPainter>
#include <limits>

using TestSupport::PaintCounter;
using TestSupport::SolidPicture;

namespace {

const QColor kBackground(200, 200, 200);
const QColor kNotChecked(255, 255, 0);
const QColor kChecked(0, 160, 0);
const QColor kDisabled(120, 120, 120);
const TColor kText = RGBColor(0, 0, 255);
const TColor kTextDisabled = RGBColor(255, 0, 0);

// In a face drawn at every size (the window library's MS Sans Serif comes in a few sizes only).
std::unique_ptr<TFont> ColouredFont(TColor color, int height = -11)
{
    auto font = std::make_unique<TFont>();
    font->SetName(QStringLiteral("Tahoma"));
    font->SetColor(color);
    font->SetHeight(height);
    return font;
}

int TextWidthIn(const TFont* font, const QString& text)
{
    TCanvas canvas(nullptr);
    canvas.Font()->Assign(font);
    return canvas.TextWidth(text);
}

// What the check box should show: the box picture at 0, 0 and the text written at TextX, 0 by a
// canvas of our own, on the window's background and cut to Size.
QImage Expected(QSize size, const TPicture* box, const TFont* font, const QString& text, int textX)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    TCanvas canvas(nullptr);
    canvas.BeginPaint(&painter);
    canvas.Draw(0, 0, box->Graphic());
    canvas.Font()->Assign(font);
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.TextOut(textX, 0, text);
    canvas.EndPaint();
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}

// A window for the check boxes, with a handler a form file can bind by name.
class TCheckHost : public TForm {
    Q_OBJECT
public:
    explicit TCheckHost(TComponent* AOwner = nullptr) : TForm(AOwner)
    {
        SetClientWidth(300);
        SetClientHeight(100);
        SetColor(RGBColor(kBackground.red(), kBackground.green(), kBackground.blue()));
    }
    int clicks = 0;
public slots:
    void BoxClick(TObject*) { ++clicks; }
};

class TestImageCheckBox : public QObject {
    Q_OBJECT
    std::unique_ptr<TCheckHost> host;
    TImageCheckBox* box = nullptr;
    QList<bool> clicks; // Checked as each OnClick saw it

    QImage Shown() { return TestSupport::Grab(box); }
    void Settle() { QTest::qWait(30); }

private slots:
    void init()
    {
        host = std::make_unique<TCheckHost>();
        box = new TImageCheckBox(host.get());
        box->SetName(QStringLiteral("CB_Essai"));
        box->SetParent(host.get());
        box->SetBounds(10, 10, 120, 20);
        box->SetNotCheckedPicture(SolidPicture(13, 13, kNotChecked).get());
        box->SetCheckedPicture(SolidPicture(13, 13, kChecked).get());
        box->SetDisabledPicture(SolidPicture(13, 13, kDisabled).get());
        box->SetFont(ColouredFont(kText).get());
        box->SetDisabledFont(ColouredFont(kTextDisabled).get());
        box->SetText(QStringLiteral("Essai"));
        clicks.clear();
        box->SetOnClick([this](TObject* sender) {
            QVERIFY(sender == box);
            clicks << box->Checked();
        });
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup()
    {
        TestSupport::ClearAnswers();
        host.reset();
    }

    void arithmetic_data()
    {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("autoWidth");
        QTest::addColumn<int>("textLeft");
        QTest::newRow("text 50 wide, box 13 wide") << 50 << 13 << 67 << 17;
        QTest::newRow("nothing") << 0 << 0 << 4 << 4;
        QTest::newRow("held to 32 bits") << std::numeric_limits<int>::max() << 13 << std::numeric_limits<int>::max()
                                         << 17;
    }

    void arithmetic()
    {
        QFETCH(int, textWidth);
        QFETCH(int, boxWidth);
        QFETCH(int, autoWidth);
        QFETCH(int, textLeft);
        QCOMPARE(TImageCheckBox::AutoWidth(textWidth, boxWidth), autoWidth);
        QCOMPARE(TImageCheckBox::TextLeft(boxWidth), textLeft);
    }

    void newCheckBoxIsDisabledAndInert()
    {
        TImageCheckBox fresh(nullptr);
        QCOMPARE(fresh.size(), QSize(0, 0));
        QVERIFY(!fresh.Enabled());
        QVERIFY(!fresh.Checked());
        QVERIFY(!fresh.AutoSize());
        QVERIFY(fresh.Text().isEmpty());
        QVERIFY(fresh.NotCheckedPicture()->Empty() && fresh.CheckedPicture()->Empty());
        QVERIFY(fresh.DisabledPicture()->Empty());
        QVERIFY(fresh.isEnabled());

        // The fixture's box has never been enabled.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!box->Checked());
        QVERIFY(clicks.isEmpty());
        QCOMPARE(Shown(), Expected(box->size(), box->NotCheckedPicture(), box->DisabledFont(), "Essai", 17));
    }

    void leftClickFlipsCheckedBeforeOnClick()
    {
        box->SetEnabled(true);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks, QList<bool> {true});
        Settle();
        QCOMPARE(QColor(Shown().pixel(6, 6)), kChecked);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(60, 5));
        QCOMPARE(clicks, (QList<bool> {true, false}));
        Settle();
        QCOMPARE(QColor(Shown().pixel(6, 6)), kNotChecked);
    }

    // Every change of Checked, by the mouse or by code, raises toggled, a click's before OnClick.
    void toggledTellsEveryChange_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("click") << QStringList {"enable", "click"} << QStringList {"toggled 1", "OnClick 1"};
        QTest::newRow("second click") << QStringList {"enable", "click", "click"}
                                      << QStringList {"toggled 1", "OnClick 1", "toggled 0", "OnClick 0"};
        QTest::newRow("writer, then the same value") << QStringList {"set 1", "set 1"} << QStringList {"toggled 1"};
        QTest::newRow("writer back") << QStringList {"set 1", "set 0"} << QStringList {"toggled 1", "toggled 0"};
        QTest::newRow("Qt's view") << QStringList {"view 1", "view 1"} << QStringList {"toggled 1"};
        QTest::newRow("click while disabled") << QStringList {"click"} << QStringList {};
        QTest::newRow("right click") << QStringList {"enable", "right"} << QStringList {};
        QTest::newRow("released outside") << QStringList {"enable", "outside"} << QStringList {};
    }

    void toggledTellsEveryChange()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, told);
        QStringList heard;
        connect(box, &TImageCheckBox::toggled, this, [&](bool checked) {
            QCOMPARE(box->Checked(), checked);
            heard << QStringLiteral("toggled %1").arg(int(checked));
        });
        box->SetOnClick([&](TObject*) { heard << QStringLiteral("OnClick %1").arg(int(box->Checked())); });
        for (const QString& action : actions) {
            if (action == QLatin1String("enable"))
                box->SetEnabled(true);
            else if (action == QLatin1String("click"))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
            else if (action == QLatin1String("right"))
                QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 5));
            else if (action == QLatin1String("outside")) {
                QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 60));
            } else if (action.startsWith(QLatin1String("set ")))
                box->SetChecked(action.endsWith('1'));
            else if (action.startsWith(QLatin1String("view ")))
                QVERIFY(box->setProperty("checked", action.endsWith('1')));
        }
        QCOMPARE(heard, told);
    }

    void looks_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("picture");
        QTest::newRow("enabled, unchecked") << true << false << "NotChecked";
        QTest::newRow("enabled, checked") << true << true << "Checked";
        QTest::newRow("disabled, unchecked") << false << false << "NotChecked";
        QTest::newRow("disabled, checked") << false << true << "Disabled";
    }

    void looks()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(QString, picture);
        box->SetEnabled(enabled);
        box->SetChecked(checked);
        const TPicture* expected = picture == "NotChecked" ? box->NotCheckedPicture()
                                   : picture == "Checked"  ? box->CheckedPicture()
                                                           : box->DisabledPicture();
        const TFont* font = enabled ? box->Font() : box->DisabledFont();
        QCOMPARE(Shown(), Expected(box->size(), expected, font, "Essai", 17));
    }

    void textPlace_data()
    {
        QTest::addColumn<int>("notCheckedWidth");
        QTest::addColumn<int>("checkedWidth");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("textX");
        QTest::newRow("right of the box") << 13 << 13 << false << 17;
        QTest::newRow("empty NotCheckedPicture") << 0 << 13 << false << 4;
        QTest::newRow("wider CheckedPicture is overlapped") << 13 << 40 << true << 17;
        QTest::newRow("checked, empty NotCheckedPicture") << 0 << 40 << true << 4;
    }

    void textPlace()
    {
        QFETCH(int, notCheckedWidth);
        QFETCH(int, checkedWidth);
        QFETCH(bool, checked);
        QFETCH(int, textX);
        box->SetEnabled(true);
        box->SetNotCheckedPicture(notCheckedWidth ? SolidPicture(notCheckedWidth, 13, kNotChecked).get() : nullptr);
        box->SetCheckedPicture(SolidPicture(checkedWidth, 13, kChecked).get());
        box->SetChecked(checked);
        const TPicture* drawn = checked ? box->CheckedPicture() : box->NotCheckedPicture();
        QCOMPARE(Shown(), Expected(box->size(), drawn, box->Font(), "Essai", textX));
    }

    void boundsCutTheText()
    {
        box->SetEnabled(true);
        box->SetFont(ColouredFont(kText, -30).get());
        box->SetText(QStringLiteral("Un texte trop grand pour la case"));
        box->SetAutoSize(true); // measured with the font of the last paint
        box->SetWidth(80);
        QCOMPARE(box->size(), QSize(80, 13));
        QCOMPARE(Shown(), Expected(box->size(), box->NotCheckedPicture(), box->Font(), box->Text(), 17));
        // What lies below and right of the box is the window's.
        const QImage window = TestSupport::Grab(host.get());
        for (int x = 10; x < 200; ++x)
            for (const int y : {23, 30, 40})
                QCOMPARE(QColor(window.pixel(x, y)), kBackground);
        for (int y = 10; y < 23; ++y)
            QCOMPARE(QColor(window.pixel(90, y)), kBackground);
    }

    // Automatic size.

    void autoSizeMeasuresWithTheCanvassCurrentFont()
    {
        box->SetFont(ColouredFont(kText, -24).get());
        box->SetDisabledFont(ColouredFont(kTextDisabled, -11).get());
        // A check box never painted measures with the canvas's initial font.
        auto* fresh = new TImageCheckBox(host.get());
        fresh->SetParent(host.get());
        fresh->SetNotCheckedPicture(SolidPicture(13, 13, kNotChecked).get());
        fresh->SetText(QStringLiteral("Essai de texte"));
        fresh->SetFont(box->Font());
        fresh->SetEnabled(true);
        fresh->SetAutoSize(true);
        const TFont initial;
        QCOMPARE(fresh->size(), QSize(TextWidthIn(&initial, fresh->Text()) + 17, 13));

        // After a paint in Font, the text is measured in Font.
        box->SetEnabled(true);
        Settle();
        (void)Shown();
        box->SetAutoSize(true);
        QCOMPARE(box->size(), QSize(TextWidthIn(box->Font(), "Essai") + 17, 13));
        // Turning AutoSize off measures once more, now in DisabledFont after a disabled paint.
        box->SetEnabled(false);
        (void)Shown();
        box->SetAutoSize(false);
        QCOMPARE(box->size(), QSize(TextWidthIn(box->DisabledFont(), "Essai") + 17, 13));
        QVERIFY(TextWidthIn(box->Font(), "Essai") > TextWidthIn(box->DisabledFont(), "Essai"));
    }

    void autoSizeOfNothingIsFourByZero()
    {
        box->SetNotCheckedPicture(nullptr);
        box->SetText(QString());
        box->SetAutoSize(true);
        QCOMPARE(box->size(), QSize(4, 0));
    }

    void onlyTheSizingWritersResize()
    {
        box->SetAutoSize(true);
        const auto unsized = [&] { box->SetBounds(10, 10, 300, 50); };
        unsized();
        box->SetFont(ColouredFont(kText, -30).get());
        box->SetDisabledFont(ColouredFont(kText, -30).get());
        box->SetDisabledPicture(SolidPicture(60, 60, kDisabled).get());
        box->SetEnabled(true);
        box->SetChecked(true);
        box->SetText(QStringLiteral("Essai"));
        QCOMPARE(box->size(), QSize(300, 50));
        // The other picture sizes by NotCheckedPicture, as always.
        box->SetCheckedPicture(SolidPicture(60, 60, kChecked).get());
        QCOMPARE(box->height(), 13);
        unsized();
        box->SetNotCheckedPicture(SolidPicture(20, 20, kNotChecked).get());
        QCOMPARE(box->height(), 20);
        unsized();
        box->SetText(QStringLiteral("essai"));
        QCOMPARE(box->height(), 20);
        QVERIFY(box->width() != 300);
    }

    void repaintRules_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("repaints");
        for (const bool enabled : {true, false}) {
            const char* look = enabled ? "enabled" : "disabled";
            const auto row = [&](const char* writer, bool repaints) {
                QTest::addRow("%s while %s", writer, look) << QString::fromLatin1(writer) << enabled << repaints;
            };
            row("NotCheckedPicture", enabled);
            row("CheckedPicture", enabled);
            row("Font", enabled);
            row("DisabledPicture", !enabled);
            row("DisabledFont", !enabled);
            row("Checked changed", true);
            row("Checked unchanged", false);
            row("Enabled changed", true);
            row("Enabled unchanged", false);
            row("Text changed in case only", true);
            row("Text unchanged", false);
            row("AutoSize unchanged", false);
        }
    }

    void repaintRules()
    {
        QFETCH(QString, writer);
        QFETCH(bool, enabled);
        QFETCH(bool, repaints);
        box->SetEnabled(enabled);
        Settle();
        PaintCounter paints(box);
        if (writer == "NotCheckedPicture")
            box->SetNotCheckedPicture(SolidPicture(13, 13, kChecked).get());
        else if (writer == "CheckedPicture")
            box->SetCheckedPicture(SolidPicture(13, 13, kNotChecked).get());
        else if (writer == "Font")
            box->SetFont(ColouredFont(kTextDisabled).get());
        else if (writer == "DisabledPicture")
            box->SetDisabledPicture(SolidPicture(13, 13, kChecked).get());
        else if (writer == "DisabledFont")
            box->SetDisabledFont(ColouredFont(kText).get());
        else if (writer == "Checked changed")
            box->SetChecked(true);
        else if (writer == "Checked unchanged")
            box->SetChecked(false);
        else if (writer == "Enabled changed")
            box->SetEnabled(!enabled);
        else if (writer == "Enabled unchanged")
            box->SetEnabled(enabled);
        else if (writer == "Text changed in case only")
            box->SetText(QStringLiteral("ESSAI"));
        else if (writer == "Text unchanged")
            box->SetText(QStringLiteral("Essai"));
        else if (writer == "AutoSize unchanged")
            box->SetAutoSize(false);
        else
            QFAIL("unknown writer");
        Settle();
        QCOMPARE(paints.count > 0, repaints);
    }

    void ownedObjectsChangedInPlaceNeitherRepaintNorResize()
    {
        box->SetEnabled(true);
        box->SetAutoSize(true);
        Settle();
        const QSize before = box->size();
        PaintCounter paints(box);
        box->NotCheckedPicture()->Assign(SolidPicture(40, 40, kChecked).get());
        box->Font()->SetColor(kTextDisabled);
        Settle();
        QCOMPARE(paints.count, 0);
        QCOMPARE(box->size(), before);
    }

    // The mouse, through real events.

    void noClickLeavesCheckedAsItWas()
    {
        box->SetEnabled(true);
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 60));
        QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(5, 5));
        QVERIFY(!box->Checked());
        QVERIFY(clicks.isEmpty());
    }

    void quickDoubleClickFlipsOnce()
    {
        box->SetEnabled(true);
        // Through the window, so that Qt itself recognises the second press as a double click.
        QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, box->mapTo(host.get(), QPoint(5, 5)));
        QCOMPARE(clicks, QList<bool> {true});
        QVERIFY(box->Checked());
    }

    void handlerThatRaisesStillSeesTheBoxRepainted()
    {
        box->SetEnabled(true);
        box->SetOnClick([](TObject*) { throw Exception(QStringLiteral("Échec du gestionnaire")); });
        TestSupport::BoxSeen seen;
        TestSupport::WhenModal([&](QWidget* error) {
            seen = TestSupport::Describe(error);
            TestSupport::ClickButton(error, QStringLiteral("OK"));
        });
        Settle();
        PaintCounter paints(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Text, QStringLiteral("Échec du gestionnaire"));
        QVERIFY(box->Checked());
        Settle();
        QVERIFY(paints.count > 0);
        QCOMPARE(QColor(Shown().pixel(6, 6)), kChecked);
    }

    void sizeWithoutParentRaisesAfterStoring()
    {
        TImageCheckBox lone(nullptr);
        lone.SetName(QStringLiteral("CB_Seul"));
        const auto raises = [](const std::function<void()>& write) {
            try {
                write();
            } catch (const EInvalidOperation& e) {
                return e.Message();
            }
            return QString();
        };
        const QString message = QStringLiteral("Le contrôle 'CB_Seul' n'a pas de fenêtre parente");
        QCOMPARE(raises([&] { lone.SetAutoSize(true); }), message);
        QVERIFY(lone.AutoSize());
        QCOMPARE(raises([&] { lone.SetText(QStringLiteral("Texte")); }), message);
        QCOMPARE(lone.Text(), QStringLiteral("Texte"));
        QCOMPARE(raises([&] { lone.SetNotCheckedPicture(SolidPicture(13, 13, kNotChecked).get()); }), message);
        QCOMPARE(lone.NotCheckedPicture()->Width(), 13);
        // Writers that do not size need no parent.
        QCOMPARE(raises([&] { lone.SetFont(ColouredFont(kText).get()); }), QString());
        QCOMPARE(raises([&] { lone.SetEnabled(true); }), QString());
    }

    void registersOnThePalettePagePerso()
    {
        RegisterPack();
        QCOMPARE(TComponentRegistry::PageOf(QStringLiteral("TImageCheckBox")), QStringLiteral("Perso"));
    }

    // Form files.

    void formFileRoundTrip()
    {
        RegisterPack();
        box->SetEnabled(true);
        box->SetChecked(true);
        box->SetText(QStringLiteral("Case à cocher"));
        box->SetFont(ColouredFont(kText, -13).get());
        box->SetDisabledPicture(nullptr);
        box->SetOnClick(TNotifyEvent([this](TObject* s) { host->BoxClick(s); }, QStringLiteral("BoxClick")));
        host->SetName(QStringLiteral("Hote"));
        const QString text = TFormWriter::WriteComponent(host.get());
        QVERIFY2(text.contains("Checked = True"), qPrintable(text));
        QVERIFY(text.contains("Enabled = True"));
        QVERIFY(text.contains("Text = 'Case à cocher'"));
        QVERIFY(text.contains("OnClick = BoxClick"));
        QVERIFY(!text.contains("AutoSize"));
        QVERIFY(!text.contains("DisabledPicture"));
        // Published order.
        const QStringList order {"NotCheckedPicture =", "CheckedPicture =", "Checked =",          "Text =",
                                 "Font.Color",          "Enabled =",        "DisabledFont.Color", "OnClick ="};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(text.indexOf(order[i - 1]) < text.indexOf(order[i]), qPrintable(order[i]));

        TCheckHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* loaded = dynamic_cast<TImageCheckBox*>(copy.FindComponent(QStringLiteral("CB_Essai")));
        QVERIFY(loaded);
        QVERIFY(loaded->Enabled());
        QVERIFY(loaded->Checked());
        QCOMPARE(loaded->Text(), QStringLiteral("Case à cocher"));
        QCOMPARE(loaded->Font()->Height(), -13);
        QCOMPARE(loaded->Font()->Color(), kText);
        QCOMPARE(loaded->DisabledFont()->Color(), kTextDisabled);
        QCOMPARE(loaded->NotCheckedPicture()->Width(), 13);
        QVERIFY(loaded->DisabledPicture()->Empty());
        QCOMPARE(loaded->geometry(), box->geometry());
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
        loaded->OnClick()(loaded);
        QCOMPARE(copy.clicks, 1);
    }

    void newCheckBoxWritesNoneOfItsFlags()
    {
        TCheckHost form;
        form.SetName(QStringLiteral("Hote"));
        auto* fresh = new TImageCheckBox(&form);
        fresh->SetName(QStringLiteral("CB_Neuve"));
        fresh->SetParent(&form);
        const QString text = TFormWriter::WriteComponent(&form);
        for (const char* name : {"Checked", "AutoSize", "Text", "Enabled", "Picture", "OnClick"})
            QVERIFY2(!text.contains(QLatin1String(name)), name);
    }

    // AutoSize is read before Text and Font: the stored text is measured with the canvas's
    // initial font, whatever font the saved check box last painted with.
    void loadingAutoSizeMeasuresWithTheInitialFont()
    {
        RegisterPack();
        box->SetFont(ColouredFont(kText, -24).get());
        box->SetEnabled(true);
        (void)Shown();
        box->SetAutoSize(true);
        QCOMPARE(box->width(), TextWidthIn(box->Font(), "Essai") + 17);
        host->SetName(QStringLiteral("Hote"));
        const QString text = TFormWriter::WriteComponent(host.get());
        TCheckHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* loaded = dynamic_cast<TImageCheckBox*>(copy.FindComponent(QStringLiteral("CB_Essai")));
        QVERIFY(loaded);
        const TFont initial;
        QCOMPARE(loaded->size(), QSize(TextWidthIn(&initial, "Essai") + 17, 13));
    }
};

ORVALUNE_TEST_MAIN(TestImageCheckBox)
#include "tst_imagecheckbox.moc"
