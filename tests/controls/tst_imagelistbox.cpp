#include "controls/ImageListBox.h"
#include "controls/Pack.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormReader.h"
#include "platform/formfiles/FormWriter.h"
#include "platform/formfiles/PublishedProperties.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QRegularExpression>
#include <QWheelEvent>

using TestSupport::PaintCounter;
using TestSupport::SolidPicture;

namespace {

const QColor kBeneath(200, 200, 200);
const QColor kRow(250, 240, 200);
const QColor kBoxOn(0, 128, 0);
const QColor kBoxOff(128, 0, 0);
const QColor kMark(255, 0, 255);
const QColor kUp(255, 0, 0);
const QColor kUpPressed(255, 128, 128);
const QColor kDown(0, 0, 255);
const QColor kDownPressed(128, 128, 255);
const QColor kTopPiece(0, 255, 0);
const QColor kMiddlePiece(0, 200, 0);
const QColor kBottomPiece(0, 150, 0);
const QColor kTile(255, 255, 0);
const QColor kIconA(0, 255, 255);
const QColor kIconB(255, 128, 0);

}

// A window for the list box, with handlers a form file can bind by name.
class TListHost : public TForm {
    Q_OBJECT
public:
    explicit TListHost(TComponent* AOwner = nullptr) : TForm(AOwner)
    {
        SetClientWidth(300);
        SetClientHeight(260);
        SetColor(RGBColor(kBeneath.red(), kBeneath.green(), kBeneath.blue()));
    }
public slots:
    void ListClick(TObject*) {}
    void ListMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
    void ListMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
};

class TestImageListBox : public QObject {
    Q_OBJECT
    std::unique_ptr<TListHost> host;
    TImageListBox* list = nullptr;
    QStringList log;

    void Settle() { QTest::qWait(30); }
    QImage Shot() { return TestSupport::Grab(list); }
    QColor PixelAt(int x, int y) { return Shot().pixelColor(x, y); }

    // Rows of 20 + 4: P 24, check boxes at X 5, 3 below each row's top, selection mark at 90, 6.
    void DressRows()
    {
        list->SetBackground(SolidPicture(100, 20, kRow).get());
        list->SetCaseChecked(SolidPicture(12, 12, kBoxOn).get());
        list->SetCaseNotChecked(SolidPicture(12, 12, kBoxOff).get());
        list->SetCasePosX(5);
        list->SetCasePosY(3);
        list->SetArrowSelectedItem(SolidPicture(8, 8, kMark).get());
        list->SetArrowPosX(90);
        list->SetArrowPosY(6);
    }

    // A 16-pixel-wide bar: arrows 16 high, elevator pieces 8 high, track tiles 10 high.
    void DressBar()
    {
        list->SetUpArrow_Up(SolidPicture(16, 16, kUp).get());
        list->SetUpArrow_Down(SolidPicture(16, 16, kUpPressed).get());
        list->SetDownArrow_Up(SolidPicture(16, 16, kDown).get());
        list->SetDownArrow_Down(SolidPicture(16, 16, kDownPressed).get());
        list->SetElevatorUpPart(SolidPicture(16, 8, kTopPiece).get());
        list->SetElevatorMiddlePart(SolidPicture(16, 8, kMiddlePiece).get());
        list->SetElevatorDownPart(SolidPicture(16, 8, kBottomPiece).get());
        list->SetScrollBackground(SolidPicture(16, 10, kTile).get());
    }

    void AddEntries(int count)
    {
        for (int i = 0; i < count; ++i)
            list->AddItem()->MainText = QString();
        list->Invalidate();
    }

    // The worked bar: Height 200, P 24 (V 8), arrows 16, pieces 8, N 20.
    void MakeTwentyRows()
    {
        list->SetBounds(10, 10, 120, 200);
        DressRows();
        DressBar();
        AddEntries(20);
    }

    void ClickAt(Qt::MouseButton button, QPoint p)
    {
        QTest::mousePress(list, button, {}, p);
        QTest::mouseRelease(list, button, {}, p);
    }

    // Whether the list box took the wheel.
    bool Wheel(int delta)
    {
        const QPointF at(50, 50);
        QWheelEvent event(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &event);
        return event.isAccepted();
    }

private slots:
    void init()
    {
        host = std::make_unique<TListHost>();
        list = new TImageListBox(host.get());
        list->SetParent(host.get());
        list->SetBounds(10, 10, 120, 100);
        log.clear();
        list->SetOnMouseDown([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            QVERIFY(s == list);
            log << QStringLiteral("down b%1 dbl%2 @%3,%4 sel=%5")
                       .arg(int(b))
                       .arg((sh & ssDouble) ? 1 : 0)
                       .arg(x)
                       .arg(y)
                       .arg(list->Selected());
        });
        list->SetOnClick([this](TObject*) { log << QStringLiteral("click"); });
        list->SetOnMouseUp(
            [this](TObject*, TMouseButton b, TShiftState, int, int) { log << QStringLiteral("up b%1").arg(int(b)); });
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup()
    {
        host.reset();
        QApplication::setWheelScrollLines(3);
    }

    void newListBoxStartsEmpty()
    {
        TImageListBox fresh(nullptr);
        QCOMPARE(fresh.size(), QSize(0, 0));
        QCOMPARE(fresh.GetCount(), 0);
        QCOMPARE(fresh.Selected(), -1);
        QCOMPARE(fresh.VerticalSpacing(), 4);
        QCOMPARE(fresh.TopIndex(), 0);
        QVERIFY(!fresh.Icons());
        for (int v : {fresh.HorizontalBorder(), fresh.IconSpacingBorder(), fresh.MainTextPosX(), fresh.MainTextPosY(),
                      fresh.SubTextPosX(), fresh.SubTextPosY(), fresh.ArrowPosX(), fresh.ArrowPosY(), fresh.CasePosX(),
                      fresh.CasePosY()})
            QCOMPARE(v, 0);
        for (TPicture* p :
             {fresh.Background(), fresh.UpArrow_Up(), fresh.UpArrow_Down(), fresh.DownArrow_Up(),
              fresh.DownArrow_Down(), fresh.ElevatorUpPart(), fresh.ElevatorMiddlePart(), fresh.ElevatorDownPart(),
              fresh.ArrowSelectedItem(), fresh.ScrollBackground(), fresh.CaseChecked(), fresh.CaseNotChecked()})
            QVERIFY(p->Empty());
        QCOMPARE(fresh.MainFont()->Height(), TFont().Height());
        QCOMPARE(fresh.SubFont()->Name(), TFont().Name());
    }

    void emptyListDrawsNothingNotEvenTheBar()
    {
        DressRows();
        DressBar();
        Settle();
        const QImage shot = Shot();
        for (QPoint p : {QPoint(50, 10), QPoint(110, 5), QPoint(110, 95), QPoint(110, 50)})
            QCOMPARE(shot.pixelColor(p), kBeneath);
    }

    void addItemSelectsTheFirstAndRepaintsNothing()
    {
        Settle();
        PaintCounter paints(list);
        TImageListBoxEntry* first = list->AddItem();
        QCOMPARE(list->Selected(), 0);
        QVERIFY(first->MainText.isEmpty() && first->SubText.isEmpty());
        QCOMPARE(first->IconIndex, -1);
        QCOMPARE(first->Checked, false);
        list->SetSelected(-1);
        Settle();
        const int before = paints.count;
        list->AddItem();
        QCOMPARE(list->Selected(), -1);
        QCOMPARE(list->GetCount(), 2);
        QCOMPARE(list->GetItem(0), first);
        QVERIFY(!list->GetItem(2));
        QVERIFY(!list->GetItem(-1));
        Settle();
        QCOMPARE(paints.count, before);
    }

    void deleteItemKeepsSelectedWithinTheEntries()
    {
        for (const char* text : {"A", "B", "C", "D"})
            list->AddItem()->MainText = QString::fromLatin1(text);
        list->SetSelected(3);
        list->DeleteItem(3);
        QCOMPARE(list->Selected(), 2);
        list->AddItem()->MainText = QStringLiteral("D");
        // The index stays when an earlier entry goes, and now names the next one.
        list->DeleteItem(0);
        QCOMPARE(list->Selected(), 2);
        QCOMPARE(list->GetItem(2)->MainText, QStringLiteral("D"));
        Settle();
        PaintCounter paints(list);
        list->DeleteItem(-1);
        list->DeleteItem(list->GetCount());
        Settle();
        QCOMPARE(paints.count, 0);
        QCOMPARE(list->GetCount(), 3);
        list->DeleteItem(1);
        Settle();
        QCOMPARE(paints.count, 1);
        list->Clear();
        QCOMPARE(list->GetCount(), 0);
        QCOMPARE(list->Selected(), -1);
    }

    // Every change of Selected raises selectedChanged, a press's before OnMouseDown; rows are
    // 24 pixels apart.
    void selectedChangedTellsEveryChange_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("first entry added") << QStringList {"add", "add"} << QStringList {"selected 0"};
        QTest::newRow("press on an entry") << QStringList {"add", "add", "add", "press 50"}
                                           << QStringList {"selected 0", "selected 2", "down sel=2", "click", "up b0"};
        QTest::newRow("press on the selected entry")
            << QStringList {"add", "press 5"} << QStringList {"selected 0", "down sel=0", "click", "up b0"};
        QTest::newRow("press below the entries")
            << QStringList {"add", "press 50"} << QStringList {"selected 0", "down sel=0", "click", "up b0"};
        QTest::newRow("writer, the same, out of range")
            << QStringList {"add", "add", "set 1", "set 1", "set 5", "set -1"}
            << QStringList {"selected 0", "selected 1", "selected -1"};
        QTest::newRow("Qt's view") << QStringList {"add", "add", "view 1"} << QStringList {"selected 0", "selected 1"};
        QTest::newRow("last entry removed") << QStringList {"add", "add", "set 1", "delete 1", "delete 0"}
                                            << QStringList {"selected 0", "selected 1", "selected 0", "selected -1"};
        QTest::newRow("earlier entry removed") << QStringList {"add", "add", "add", "add", "set 2", "delete 0"}
                                               << QStringList {"selected 0", "selected 2"};
        QTest::newRow("cleared") << QStringList {"add", "clear", "clear"} << QStringList {"selected 0", "selected -1"};
    }

    void selectedChangedTellsEveryChange()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, told);
        DressRows();
        connect(list, &TImageListBox::selectedChanged, this, [&](int selected) {
            QCOMPARE(list->Selected(), selected);
            log << QStringLiteral("selected %1").arg(selected);
        });
        for (const QString& action : actions) {
            const int n = action.section(' ', 1).toInt();
            if (action == QLatin1String("add"))
                list->AddItem();
            else if (action == QLatin1String("clear"))
                list->Clear();
            else if (action.startsWith(QLatin1String("press ")))
                ClickAt(Qt::LeftButton, QPoint(50, n));
            else if (action.startsWith(QLatin1String("set ")))
                list->SetSelected(n);
            else if (action.startsWith(QLatin1String("view ")))
                QVERIFY(list->setProperty("selected", n));
            else if (action.startsWith(QLatin1String("delete ")))
                list->DeleteItem(n);
        }
        // The press's own coordinates and flags are the concern of other tests.
        log.replaceInStrings(QRegularExpression(QStringLiteral("^down .* sel=")), QStringLiteral("down sel="));
        QCOMPARE(log, told);
    }

    // Qt's view of the entries: each string is an entry's fields, tab-separated, those holding a
    // new entry's values left out when read back.
    void itemsView_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("entry"); // MainText, SubText, IconIndex, Checked
        QTest::addColumn<QString>("readBack");
        QTest::newRow("main text") << "Carte" << QStringList {"Carte", "", "-1", "0"} << "Carte";
        QTest::newRow("sub text") << "Carte\tsous" << QStringList {"Carte", "sous", "-1", "0"} << "Carte\tsous";
        QTest::newRow("icon") << "Carte\t\t2" << QStringList {"Carte", "", "2", "0"} << "Carte\t\t2";
        QTest::newRow("checked") << "Carte\t\t-1\t1" << QStringList {"Carte", "", "-1", "1"} << "Carte\t\t-1\t1";
        QTest::newRow("all four") << "a\tb\t0\t1" << QStringList {"a", "b", "0", "1"} << "a\tb\t0\t1";
        QTest::newRow("icon that is no number") << "a\tb\tx" << QStringList {"a", "b", "-1", "0"} << "a\tb";
        QTest::newRow("empty fields") << "a\t\t\t" << QStringList {"a", "", "-1", "0"} << "a";
        QTest::newRow("a check mark other than 1") << "a\t\t\toui" << QStringList {"a", "", "-1", "0"} << "a";
        QTest::newRow("empty entry") << "" << QStringList {"", "", "-1", "0"} << "";
    }

    void itemsView()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, entry);
        QFETCH(QString, readBack);
        AddEntries(3);
        list->GetItem(0)->Spare = 7;
        QVERIFY(list->setProperty("items", QStringList {item}));
        QCOMPARE(list->GetCount(), 1);
        const TImageListBoxEntry* read = list->GetItem(0);
        QCOMPARE((QStringList {read->MainText, read->SubText, QString::number(read->IconIndex),
                               QString::number(int(read->Checked))}),
                 entry);
        QCOMPARE(read->Spare, 0u);
        QCOMPARE(list->property("items").toStringList(), QStringList {readBack});
    }

    void itemsViewKeepsTheSelectionWhereItCan_data()
    {
        QTest::addColumn<int>("before"); // entries
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("after"); // entries written
        QTest::addColumn<int>("expected");
        QTest::newRow("first entries") << 0 << -1 << 2 << 0;
        QTest::newRow("still there") << 3 << 1 << 2 << 1;
        QTest::newRow("gone: the last one") << 4 << 3 << 2 << 1;
        QTest::newRow("none stays none") << 3 << -1 << 2 << -1;
        QTest::newRow("emptied") << 2 << 1 << 0 << -1;
    }

    void itemsViewKeepsTheSelectionWhereItCan()
    {
        QFETCH(int, before);
        QFETCH(int, selected);
        QFETCH(int, after);
        QFETCH(int, expected);
        DressRows();
        AddEntries(before);
        list->SetSelected(selected);
        QCOMPARE(list->Selected(), selected);
        QList<int> told;
        connect(list, &TImageListBox::selectedChanged, this, [&](int s) { told << s; });
        Settle();
        QStringList items;
        for (int i = 0; i < after; ++i)
            items << QStringLiteral("entrée %1").arg(i);
        list->setItems(items);
        QCOMPARE(list->GetCount(), after);
        QCOMPARE(list->Selected(), expected);
        QCOMPARE(told, expected == selected ? QList<int> {} : QList<int> {expected});
        // The rows written are drawn: a background for each.
        Settle();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(PixelAt(50, 4 + 24 * i + 10), i < after ? kRow : kBeneath);
    }

    void writersAcceptOrIgnore_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("VerticalSpacing 0") << QByteArray("VerticalSpacing") << 0 << 0 << true;
        QTest::newRow("VerticalSpacing unchanged") << QByteArray("VerticalSpacing") << 4 << 4 << false;
        QTest::newRow("VerticalSpacing -1") << QByteArray("VerticalSpacing") << -1 << 4 << false;
        QTest::newRow("HorizontalBorder 7") << QByteArray("HorizontalBorder") << 7 << 7 << true;
        QTest::newRow("HorizontalBorder unchanged") << QByteArray("HorizontalBorder") << 0 << 0 << false;
        QTest::newRow("HorizontalBorder -2") << QByteArray("HorizontalBorder") << -2 << 0 << false;
        QTest::newRow("IconSpacingBorder 3") << QByteArray("IconSpacingBorder") << 3 << 3 << true;
        QTest::newRow("IconSpacingBorder -3") << QByteArray("IconSpacingBorder") << -3 << 0 << false;
        QTest::newRow("MainTextPosX 6") << QByteArray("MainTextPosX") << 6 << 6 << true;
        QTest::newRow("MainTextPosX unchanged repaints") << QByteArray("MainTextPosX") << 0 << 0 << true;
        QTest::newRow("MainTextPosX -10") << QByteArray("MainTextPosX") << -10 << 0 << false;
        QTest::newRow("MainTextPosY unchanged repaints") << QByteArray("MainTextPosY") << 0 << 0 << true;
        QTest::newRow("SubTextPosX -1") << QByteArray("SubTextPosX") << -1 << 0 << false;
        QTest::newRow("SubTextPosY 9") << QByteArray("SubTextPosY") << 9 << 9 << true;
        QTest::newRow("ArrowPosX -10") << QByteArray("ArrowPosX") << -10 << -10 << true;
        QTest::newRow("ArrowPosY unchanged") << QByteArray("ArrowPosY") << 0 << 0 << false;
        QTest::newRow("CasePosX -4") << QByteArray("CasePosX") << -4 << -4 << true;
        QTest::newRow("CasePosY unchanged") << QByteArray("CasePosY") << 0 << 0 << false;
        // Three entries, the first selected.
        QTest::newRow("Selected 2") << QByteArray("Selected") << 2 << 2 << true;
        QTest::newRow("Selected -1") << QByteArray("Selected") << -1 << -1 << true;
        QTest::newRow("Selected unchanged") << QByteArray("Selected") << 0 << 0 << false;
        QTest::newRow("Selected = count") << QByteArray("Selected") << 3 << 0 << false;
        QTest::newRow("Selected -2") << QByteArray("Selected") << -2 << 0 << false;
    }

    void writersAcceptOrIgnore()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, value);
        QFETCH(int, held);
        QFETCH(bool, repaints);
        AddEntries(3);
        Settle();
        PaintCounter paints(list);
        QVERIFY(list->setProperty(property.constData(), value));
        QCOMPARE(list->property(property.constData()).toInt(), held);
        Settle();
        QCOMPARE(paints.count > 0, repaints);
    }

    void objectWritersCopyAndRepaint()
    {
        Settle();
        PaintCounter paints(list);
        auto picture = SolidPicture(10, 10, kRow);
        list->SetBackground(picture.get());
        QVERIFY(list->Background() != picture.get());
        QCOMPARE(list->Background()->Width(), 10);
        TFont font;
        font.SetHeight(-20);
        list->SetSubFont(&font);
        QVERIFY(list->SubFont() != &font);
        QCOMPARE(list->SubFont()->Height(), -20);
        Settle();
        QVERIFY(paints.count > 0);
        // Changing an owned picture in place repaints nothing.
        const int before = paints.count;
        list->Background()->Assign(SolidPicture(30, 30, kMark).get());
        Settle();
        QCOMPARE(paints.count, before);
    }

    // Height 100, P 24: V 4, backgrounds at 4, 28, 52, 76.
    void rowsAreDrawnFromTheTop()
    {
        DressRows();
        DressBar();
        AddEntries(4);
        list->GetItem(1)->Checked = true;
        list->SetSelected(2);
        Settle();
        const QImage shot = Shot();
        for (int top : {4, 28, 52, 76}) {
            QCOMPARE(shot.pixelColor(50, top - 1), kBeneath);
            QCOMPARE(shot.pixelColor(50, top), kRow);
            QCOMPARE(shot.pixelColor(50, top + 19), kRow);
        }
        QCOMPARE(shot.pixelColor(50, 96), kBeneath);
        // Slot 1's check box covers X 5 to 16, Y 31 to 42.
        QCOMPARE(shot.pixelColor(5, 31), kBoxOn);
        QCOMPARE(shot.pixelColor(16, 42), kBoxOn);
        QCOMPARE(shot.pixelColor(17, 42), kRow);
        QCOMPARE(shot.pixelColor(5, 7), kBoxOff);
        // The selection mark from the left edge, on slot 2.
        QCOMPARE(shot.pixelColor(90, 58), kMark);
        QCOMPARE(shot.pixelColor(90, 10), kRow);
        // Four entries are 92 high: no bar.
        QCOMPARE(shot.pixelColor(110, 5), kBeneath);
    }

    void theBarShowsWhenTheEntriesAreHigher()
    {
        DressRows();
        DressBar();
        AddEntries(5);
        Settle();
        QCOMPARE(PixelAt(110, 5), kUp);
        QCOMPARE(PixelAt(110, 95), kDown);
        // Drawn over the rows.
        list->SetBackground(SolidPicture(120, 20, kRow).get());
        Settle();
        QCOMPARE(PixelAt(110, 5), kUp);
        QCOMPARE(PixelAt(100, 5), kRow);
        // 116 high: five entries are exactly as high, no bar, four rows.
        list->SetHeight(116);
        Settle();
        const QImage shot = Shot();
        QCOMPARE(shot.pixelColor(110, 5), kRow);
        QCOMPARE(shot.pixelColor(50, 100), kBeneath);
    }

    void textsInTheirFontsWithoutBackground()
    {
        DressRows();
        list->SetHorizontalBorder(10);
        TFont main;
        main.SetColor(RGBColor(255, 0, 0));
        main.SetHeight(-14);
        list->SetMainFont(&main);
        TFont sub;
        sub.SetColor(RGBColor(0, 0, 255));
        sub.SetHeight(-14);
        list->SetSubFont(&sub);
        list->SetMainTextPosX(20);
        list->SetSubTextPosX(80);
        TImageListBoxEntry* entry = list->AddItem();
        entry->MainText = QStringLiteral("MMM");
        entry->SubText = QStringLiteral("WWW");
        list->Invalidate();
        Settle();
        const QImage shot = Shot();
        int red = 0, blue = 0, redOutside = 0, blueOutside = 0, rowColour = 0;
        for (int y = 4; y < 24; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = shot.pixelColor(x, y);
                const bool reddish = c.red() > 150 && c.green() < 100 && c.blue() < 100;
                const bool bluish = c.blue() > 150 && c.red() < 100 && c.green() < 100;
                red += reddish && x >= 30 && x < 90;
                redOutside += reddish && (x < 30 || x >= 90);
                blue += bluish && x >= 90;
                blueOutside += bluish && x < 90;
                rowColour += c == kRow && x >= 30 && x < 60;
            }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
        QCOMPARE(redOutside, 0);
        QCOMPARE(blueOutside, 0);
        // No box behind the text: the row shows between the letters.
        QVERIFY(rowColour > 100);
    }

    void iconsFromTheImageList()
    {
        DressRows();
        list->SetCasePosX(60);
        list->SetHorizontalBorder(10);
        list->SetIconSpacingBorder(2);
        auto* icons = new TImageList(host.get());
        icons->SetWidth(10);
        icons->SetHeight(10);
        icons->Add(SolidPicture(10, 10, kIconA).get());
        icons->Add(SolidPicture(10, 10, kIconB).get());
        list->SetIcons(icons);
        AddEntries(4);
        list->GetItem(0)->IconIndex = 1;
        list->GetItem(1)->IconIndex = -1;
        list->GetItem(2)->IconIndex = 2; // not below the count
        list->GetItem(3)->IconIndex = 0;
        list->Invalidate();
        Settle();
        QImage shot = Shot();
        // At (HorizontalBorder + IconSpacingBorder, row top + IconSpacingBorder).
        QCOMPARE(shot.pixelColor(12, 6), kIconB);
        QCOMPARE(shot.pixelColor(21, 15), kIconB);
        QCOMPARE(shot.pixelColor(11, 6), kRow);
        QCOMPARE(shot.pixelColor(12, 30), kRow);
        QCOMPARE(shot.pixelColor(12, 54), kRow);
        QCOMPARE(shot.pixelColor(12, 78), kIconA);
        // Without an image list, no row has an icon.
        list->SetIcons(nullptr);
        Settle();
        shot = Shot();
        QCOMPARE(shot.pixelColor(12, 6), kRow);
        QCOMPARE(shot.pixelColor(12, 78), kRow);
    }

    void destroyedImageListIsForgotten()
    {
        DressRows();
        auto icons = std::make_unique<TImageList>(nullptr);
        icons->Add(SolidPicture(16, 16, kIconA).get());
        auto other = std::make_unique<TImageList>(nullptr);
        other->Add(SolidPicture(16, 16, kIconB).get());
        list->SetIcons(other.get());
        list->SetIcons(icons.get());
        AddEntries(1);
        list->GetItem(0)->IconIndex = 0;
        list->Invalidate();
        Settle();
        QCOMPARE(PixelAt(2, 6), kIconA);
        // The list box no longer hears of a list it let go.
        other.reset();
        QCOMPARE(list->Icons(), icons.get());
        icons.reset();
        QVERIFY(!list->Icons());
        Settle();
        QCOMPARE(PixelAt(2, 6), kRow);
        // A list box that goes first leaves nothing behind in the image list.
        auto third = std::make_unique<TImageList>(nullptr);
        auto box = std::make_unique<TImageListBox>(nullptr);
        box->SetIcons(third.get());
        box.reset();
        third.reset();
    }

    void pressSelectsTheSlotUnderIt()
    {
        DressRows();
        AddEntries(5);
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(list->Selected(), 2);
        Settle();
        QCOMPARE(PixelAt(90, 58), kMark);
        // Slot 4 is not drawn but exists: entry 4 is selected.
        ClickAt(Qt::LeftButton, QPoint(50, 98));
        QCOMPARE(list->Selected(), 4);
        // The gap above a row belongs to its slot.
        ClickAt(Qt::LeftButton, QPoint(50, 24));
        QCOMPARE(list->Selected(), 1);
    }

    void pressBelowTheLastEntryChangesNothing()
    {
        DressRows();
        AddEntries(2);
        list->SetSelected(1);
        ClickAt(Qt::LeftButton, QPoint(8, 55));
        QCOMPARE(list->Selected(), 1);
        QVERIFY(!list->GetItem(0)->Checked && !list->GetItem(1)->Checked);
        QCOMPARE(log, QStringList({"down b0 dbl0 @8,55 sel=1", "click", "up b0"}));
    }

    // CasePosX 5, CasePosY 3, 12 x 12: slot 1's box answers from X 5 to 17, Y 31 to 43.
    void checkBoxHitBoxIncludesBothEnds_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("top-left corner") << QPoint(5, 31) << true;
        QTest::newRow("bottom-right, one past the picture") << QPoint(17, 43) << true;
        QTest::newRow("inside") << QPoint(10, 36) << true;
        QTest::newRow("left of it") << QPoint(4, 31) << false;
        QTest::newRow("right of it") << QPoint(18, 36) << false;
        QTest::newRow("above it") << QPoint(10, 30) << false;
        QTest::newRow("below it") << QPoint(10, 44) << false;
    }

    void checkBoxHitBoxIncludesBothEnds()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, toggles);
        DressRows();
        AddEntries(3);
        ClickAt(Qt::LeftButton, at);
        QCOMPARE(list->GetItem(1)->Checked, toggles);
        QCOMPARE(list->Selected(), 1);
        Settle();
        QCOMPARE(PixelAt(10, 36), toggles ? kBoxOn : kBoxOff);
    }

    void emptyCheckBoxPictureAnswersAtOnePoint()
    {
        DressRows();
        list->SetCaseChecked(nullptr);
        AddEntries(2);
        ClickAt(Qt::LeftButton, QPoint(6, 7));
        QVERIFY(!list->GetItem(0)->Checked);
        ClickAt(Qt::LeftButton, QPoint(5, 7));
        QVERIFY(list->GetItem(0)->Checked);
    }

    void leftClickOrderSeesTheNewSelection()
    {
        DressRows();
        AddEntries(3);
        ClickAt(Qt::LeftButton, QPoint(10, 36));
        QCOMPARE(log, QStringList({"down b0 dbl0 @10,36 sel=1", "click", "up b0"}));
        QVERIFY(list->GetItem(1)->Checked);
    }

    void rightButtonActsButNeverClicks()
    {
        DressRows();
        DressBar();
        AddEntries(10);
        ClickAt(Qt::RightButton, QPoint(10, 36));
        QVERIFY(list->GetItem(1)->Checked);
        QCOMPARE(list->Selected(), 1);
        ClickAt(Qt::RightButton, QPoint(110, 90));
        QCOMPARE(list->TopIndex(), 1);
        QCOMPARE(log, QStringList({"down b1 dbl0 @10,36 sel=1", "up b1", "down b1 dbl0 @110,90 sel=1", "up b1"}));
    }

    void doubleClickOnACheckBoxTogglesTwice()
    {
        DressRows();
        AddEntries(3);
        QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, list->mapTo(host.get(), QPoint(10, 36)));
        QVERIFY(!list->GetItem(1)->Checked);
        QCOMPARE(list->Selected(), 1);
        QCOMPARE(log.filter("click").size(), 1);
        QCOMPARE(log.filter("dbl1").size(), 1);
        QCOMPARE(log.filter("up").size(), 2);
    }

    void releaseOutsideEndsThePressWithoutClick()
    {
        DressRows();
        DressBar();
        AddEntries(10);
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(110, 95));
        Settle();
        QCOMPARE(list->TopIndex(), 1);
        QCOMPARE(PixelAt(110, 95), kDownPressed);
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(250, 200));
        Settle();
        QCOMPARE(PixelAt(110, 95), kDown);
        QCOMPARE(log, QStringList({"down b0 dbl0 @110,95 sel=0", "up b0"}));
    }

    void arrowThatCannotScrollIsNotDrawnPressed()
    {
        DressRows();
        DressBar();
        AddEntries(10);
        Settle();
        PaintCounter paints(list);
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(110, 5));
        Settle();
        QCOMPARE(paints.count, 0);
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(110, 5));
        Settle();
        QCOMPARE(paints.count, 1);
    }

    // The worked bar through the mouse: pages 0 -> 8 -> 12 -> 4 -> 0, arrows by one.
    void stripPressesScroll()
    {
        MakeTwentyRows();
        QList<int> seen {list->TopIndex()};
        for (int y : {170, 170, 30, 30}) {
            ClickAt(Qt::LeftButton, QPoint(110, y));
            seen << list->TopIndex();
        }
        QCOMPARE(seen, QList<int>({0, 8, 12, 4, 0}));
        ClickAt(Qt::LeftButton, QPoint(110, 190));
        QCOMPARE(list->TopIndex(), 1);
        ClickAt(Qt::LeftButton, QPoint(110, 10));
        QCOMPARE(list->TopIndex(), 0);
        // A press on the elevator scrolls nothing; the strip press keeps the selection.
        list->SetSelected(3);
        ClickAt(Qt::LeftButton, QPoint(110, 40));
        QCOMPARE(list->TopIndex(), 0);
        QCOMPARE(list->Selected(), 3);
        // The rows follow: scrolled to 8, the first row shows entry 8.
        list->GetItem(8)->Checked = true;
        ClickAt(Qt::LeftButton, QPoint(110, 170));
        Settle();
        QCOMPARE(PixelAt(10, 10), kBoxOn);
        // Elevator at 83 after the scroll: drawn there.
        QCOMPARE(PixelAt(110, 83), kTopPiece);
    }

    void stripTakesPressesWithoutABar()
    {
        DressRows();
        DressBar();
        AddEntries(5);
        list->SetHeight(116);
        list->GetItem(1)->Checked = true;
        ClickAt(Qt::LeftButton, QPoint(110, 100));
        QCOMPARE(list->TopIndex(), 1);
        Settle();
        QCOMPARE(PixelAt(10, 10), kBoxOn);
        QCOMPARE(PixelAt(110, 5), kBeneath);
    }

    void emptyElevatorPieceLeavesNoStrip()
    {
        DressRows();
        DressBar();
        list->SetElevatorUpPart(nullptr);
        AddEntries(10);
        ClickAt(Qt::LeftButton, QPoint(119, 98));
        QCOMPARE(list->TopIndex(), 0);
        QCOMPARE(list->Selected(), 4);
    }

    // Entries removed after a scroll leave nothing hidden with nothing to scroll to.
    void removalsBringTheFirstRowBack()
    {
        DressRows();
        DressBar();
        AddEntries(10);
        for (int i = 0; i < 6; ++i)
            ClickAt(Qt::LeftButton, QPoint(110, 95));
        QCOMPARE(list->TopIndex(), 6);
        list->DeleteItem(9);
        list->DeleteItem(8);
        QCOMPARE(list->TopIndex(), 4);
        list->DeleteItem(0);
        QCOMPARE(list->TopIndex(), 3);
        list->Clear();
        QCOMPARE(list->TopIndex(), 0);
        AddEntries(3);
        Settle();
        for (int top : {4, 28, 52})
            QCOMPARE(PixelAt(50, top), kRow);
    }

    // A row pitch of 0: no row is shown or hit; the strip's presses still scroll without fault.
    void rowPitchZeroShowsAndHitsNoRow()
    {
        list->SetVerticalSpacing(0);
        list->SetCaseNotChecked(SolidPicture(12, 12, kBoxOff).get());
        DressBar();
        AddEntries(3);
        Settle();
        const QImage shot = Shot();
        QCOMPARE(shot.pixelColor(6, 1), kBeneath);
        QCOMPARE(shot.pixelColor(110, 5), kBeneath);
        ClickAt(Qt::LeftButton, QPoint(6, 1));
        QVERIFY(!list->GetItem(0)->Checked);
        QCOMPARE(list->Selected(), 0);
        ClickAt(Qt::LeftButton, QPoint(110, 95));
        QCOMPARE(list->TopIndex(), 1);
        ClickAt(Qt::LeftButton, QPoint(110, 50));
        QCOMPARE(list->TopIndex(), 1);
        Wheel(120);
        QCOMPARE(list->TopIndex(), 0);
        list->Clear();
        QCOMPARE(list->TopIndex(), 0);
    }

    void draggingTheElevatorScrolls()
    {
        MakeTwentyRows();
        // The elevator lies at 16 to 83; pressed at 20.
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(110, 20));
        QTest::mouseMove(list, QPoint(60, 20));
        QCOMPARE(list->TopIndex(), 0);
        QTest::mouseMove(list, QPoint(110, 70)); // the elevator's top at 66: row 6
        QCOMPARE(list->TopIndex(), 6);
        Settle();
        QCOMPARE(PixelAt(110, 66), kTopPiece);
        QCOMPARE(PixelAt(110, 65), kTile);
        QTest::mouseMove(list, QPoint(110, 69));
        QCOMPARE(list->TopIndex(), 5);
        QTest::mouseMove(list, QPoint(250, 400)); // far below, outside: the end
        QCOMPARE(list->TopIndex(), 12);
        QTest::mouseMove(list, QPoint(110, -50));
        QCOMPARE(list->TopIndex(), 0);
        QTest::mouseMove(list, QPoint(110, 20 + 101));
        QCOMPARE(list->TopIndex(), 12);
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(110, 121));
        // Released: moves no longer scroll.
        QTest::mouseMove(list, QPoint(110, 30));
        QCOMPARE(list->TopIndex(), 12);
        QCOMPARE(log, QStringList({"down b0 dbl0 @110,20 sel=0", "click", "up b0"}));
    }

    void movesAfterOtherPressesDoNotScroll()
    {
        MakeTwentyRows();
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(110, 170)); // page down
        QCOMPARE(list->TopIndex(), 8);
        QTest::mouseMove(list, QPoint(110, 20));
        QCOMPARE(list->TopIndex(), 8);
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(110, 20));
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(50, 20)); // item area
        QTest::mouseMove(list, QPoint(110, 190));
        QCOMPARE(list->TopIndex(), 8);
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(110, 190));
    }

    void wheelScrollsBySystemLines()
    {
        MakeTwentyRows();
        Settle();
        PaintCounter paints(list);
        QVERIFY(!Wheel(120)); // away from the user at the top: nothing to scroll, no repaint
        Settle();
        QCOMPARE(list->TopIndex(), 0);
        QCOMPARE(paints.count, 0);
        QVERIFY(Wheel(-120));
        QCOMPARE(list->TopIndex(), 3);
        QApplication::setWheelScrollLines(5);
        Wheel(-120);
        QCOMPARE(list->TopIndex(), 8);
        Wheel(-240);
        QCOMPARE(list->TopIndex(), 12);
        // Half notches add up.
        Wheel(60);
        QCOMPARE(list->TopIndex(), 12);
        Wheel(60);
        QCOMPARE(list->TopIndex(), 7);
        Settle();
        const int before = paints.count;
        QVERIFY(before > 0);
        QVERIFY(Wheel(-600));
        QVERIFY(!Wheel(-120));
        Settle();
        QCOMPARE(list->TopIndex(), 12);
        QCOMPARE(paints.count, before + 1);
    }

    // A wheel the list cannot use is left to the window beneath, which a scrolling parent needs.
    void wheelGoesToTheParentOnlyWhenTheListCannotMove_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("parentGetsIt");
        QTest::newRow("fewer entries than rows, down") << 3 << 0 << -120 << true;
        QTest::newRow("fewer entries than rows, up") << 3 << 0 << 120 << true;
        QTest::newRow("at the first entry, up") << 20 << 0 << 120 << true;
        QTest::newRow("at the first entry, down") << 20 << 0 << -120 << false;
        QTest::newRow("at the end, down") << 20 << 12 << -120 << true;
        QTest::newRow("at the end, up") << 20 << 12 << 120 << false;
        QTest::newRow("half a notch down, can move") << 20 << 0 << -60 << false;
        QTest::newRow("half a notch down at the end") << 20 << 12 << -60 << true;
    }

    void wheelGoesToTheParentOnlyWhenTheListCannotMove()
    {
        QFETCH(int, entries);
        QFETCH(int, top);
        QFETCH(bool, parentGetsIt);
        QFETCH(int, delta);
        MakeTwentyRows();
        while (list->GetCount() > entries)
            list->DeleteItem(list->GetCount() - 1);
        for (int i = 0; i < top; ++i)
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(110, 190));
        QCOMPARE(list->TopIndex(), top);
        // An event the list box leaves unaccepted is what Qt hands on to the parent of a real wheel.
        QCOMPARE(!Wheel(delta), parentGetsIt);
    }

    void registersOnThePalettePagePerso()
    {
        RegisterPack();
        QCOMPARE(TComponentRegistry::PageOf(QStringLiteral("TImageListBox")), QStringLiteral("Perso"));
    }

    void publishedInOrder()
    {
        QStringList names;
        for (const QMetaProperty& p : PublishedProperties(&TImageListBox::staticMetaObject))
            names << QString::fromLatin1(p.name());
        const QStringList own = {"OnClick",           "OnMouseDown",
                                 "OnMouseUp",         "Background",
                                 "UpArrow_Up",        "UpArrow_Down",
                                 "DownArrow_Up",      "DownArrow_Down",
                                 "ElevatorUpPart",    "ElevatorMiddlePart",
                                 "ElevatorDownPart",  "Icons",
                                 "ArrowSelectedItem", "VerticalSpacing",
                                 "HorizontalBorder",  "MainTextPosX",
                                 "MainTextPosY",      "SubTextPosX",
                                 "SubTextPosY",       "MainFont",
                                 "SubFont",           "IconSpacingBorder",
                                 "ScrollBackground",  "ArrowPosX",
                                 "ArrowPosY",         "Selected",
                                 "CaseChecked",       "CaseNotChecked",
                                 "CasePosX",          "CasePosY"};
        QCOMPARE(names.mid(names.size() - own.size()), own);
        QCOMPARE(names.first(), QStringLiteral("Name"));
    }

    void formFileRoundTrip()
    {
        RegisterPack();
        TListHost source;
        source.SetName(QStringLiteral("Hote"));
        auto* l = new TImageListBox(&source);
        l->SetName(QStringLiteral("LB_Essai"));
        l->SetParent(&source);
        l->SetBounds(3, 4, 120, 100);
        l->SetOnClick(TNotifyEvent([](TObject*) {}, QStringLiteral("ListClick")));
        l->SetOnMouseDown(
            TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) {}, QStringLiteral("ListMouseDown")));
        l->SetBackground(SolidPicture(100, 20, kRow).get());
        l->SetElevatorUpPart(SolidPicture(16, 8, kTopPiece).get());
        l->SetCaseChecked(SolidPicture(12, 12, kBoxOn).get());
        l->SetHorizontalBorder(2);
        l->SetMainTextPosX(30);
        l->SetSubTextPosY(12);
        l->SetArrowPosX(-10);
        l->SetCasePosY(3);
        TFont font;
        font.SetHeight(-14);
        font.SetColor(RGBColor(255, 0, 0));
        font.SetStyle(TFont::fsBold);
        l->SetMainFont(&font);
        l->AddItem()->MainText = QStringLiteral("jamais écrite");
        // Selected 0 is the stream default; an empty list reads back -1, which is written.
        QVERIFY(!TFormWriter::WriteComponent(&source).contains("Selected"));
        l->SetSelected(-1);
        const QString text = TFormWriter::WriteComponent(&source);
        QVERIFY(text.contains("Selected = -1"));
        QVERIFY2(text.contains("Background = TBitmap {"), qPrintable(text));
        QVERIFY(text.contains("OnClick = ListClick"));
        QVERIFY(text.contains("OnMouseDown = ListMouseDown"));
        QVERIFY(!text.contains("OnMouseUp"));
        QVERIFY(text.contains("VerticalSpacing = 4"));
        QVERIFY(text.contains("ArrowPosX = -10"));
        QVERIFY(text.contains("MainFont.Height = -14"));
        QVERIFY(!text.contains("ArrowPosY"));
        QVERIFY(!text.contains("UpArrow_Up"));
        QVERIFY(!text.contains("jamais"));
        // Written in the published order.
        QVERIFY(text.indexOf("OnClick") < text.indexOf("Background"));
        QVERIFY(text.indexOf("Background") < text.indexOf("ElevatorUpPart"));
        QVERIFY(text.indexOf("VerticalSpacing") < text.indexOf("HorizontalBorder"));
        QVERIFY(text.indexOf("MainFont") < text.indexOf("ArrowPosX"));
        QVERIFY(text.indexOf("ArrowPosX") < text.indexOf("CaseChecked"));
        QVERIFY(text.indexOf("CaseChecked") < text.indexOf("CasePosY"));

        TListHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* c = dynamic_cast<TImageListBox*>(copy.FindComponent(QStringLiteral("LB_Essai")));
        QVERIFY(c);
        QCOMPARE(c->geometry(), QRect(3, 4, 120, 100));
        QCOMPARE(c->GetCount(), 0);
        QCOMPARE(c->Selected(), -1);
        QCOMPARE(c->Background()->Height(), 20);
        QCOMPARE(c->ArrowPosX(), -10);
        QCOMPARE(c->MainFont()->Height(), -14);
        QCOMPARE(c->MainFont()->Style(), TFont::TFontStyles(TFont::fsBold));
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
    }

    void zeroSpacingIsNotWrittenAndReadsBackAsFour()
    {
        RegisterPack();
        TListHost source;
        source.SetName(QStringLiteral("Hote"));
        auto* l = new TImageListBox(&source);
        l->SetName(QStringLiteral("LB"));
        l->SetVerticalSpacing(0);
        l->SetSelected(-1);
        const QString text = TFormWriter::WriteComponent(&source);
        QVERIFY(!text.contains("VerticalSpacing"));
        QVERIFY(text.contains("Selected = -1"));
        TListHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* c = dynamic_cast<TImageListBox*>(copy.FindComponent(QStringLiteral("LB")));
        QVERIFY(c);
        QCOMPARE(c->VerticalSpacing(), 4);
        QCOMPARE(c->Selected(), -1);
    }

    void storedSelectionIsRefusedOnAnEmptyList()
    {
        RegisterPack();
        TListHost form;
        TFormReader::ReadRootComponent(QStringLiteral("object Hote: TListHost\n"
                                                      "  object LB: TImageListBox\n"
                                                      "    VerticalSpacing = 6\n"
                                                      "    MainTextPosX = -3\n"
                                                      "    Selected = 2\n"
                                                      "  end\nend\n"),
                                       &form);
        auto* c = dynamic_cast<TImageListBox*>(form.FindComponent(QStringLiteral("LB")));
        QVERIFY(c);
        QCOMPARE(c->VerticalSpacing(), 6);
        QCOMPARE(c->MainTextPosX(), 0);
        QCOMPARE(c->Selected(), -1);
    }
};

ORVALUNE_TEST_MAIN(TestImageListBox)
#include "tst_imagelistbox.moc"
