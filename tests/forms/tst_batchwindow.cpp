// The batch window as its pixels show it, for the number of cores a machine may have: the track
// bar's numbers readable and its thumb under the number it holds, a release meaning the number
// under the pointer, and the list's elevator meeting the down arrow once the list is scrolled to
// its end. With ORVALUNE_SCREENSHOTS naming a folder, the window at 2, 15 and 64 cores is saved
// there as batch-<cores>.png.
#include "controls/PictureScrollBar.h"
#include "forms/BatchForm.h"
#include "forms/MainForm.h"
#include "forms/RailLabels.h"
#include "platform/core/TestHooks.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

namespace {

// Columns of the label row holding ink, grouped where at least three blank columns part them:
// the first and last column of each group, in window coordinates.
QList<QPair<int, int>> InkGroups(const QImage& Shown, const QRect& Row)
{
    QList<QPair<int, int>> groups;
    int blank = 3;
    for (int x = Row.left(); x <= Row.right(); ++x) {
        bool ink = false;
        for (int y = Row.top(); y <= Row.bottom() && !ink; ++y)
            ink = qGray(Shown.pixel(x, y)) < 160;
        if (!ink) {
            ++blank;
            continue;
        }
        if (blank >= 3)
            groups.append({x, x});
        groups.last().second = x;
        blank = 0;
    }
    return groups;
}

int Middle(const QPair<int, int>& Group)
{
    return (Group.first + Group.second + 1) / 2;
}

// The centre column of the thumb, blue on a grey rail, in window coordinates.
int ThumbColumn(const QImage& Shown, const TImageTrackBar* Bar)
{
    const int y = Bar->Top() + Bar->Height() / 2 - 6;
    int first = -1, last = -1;
    for (int x = Bar->Left(); x < Bar->Left() + Bar->Width(); ++x) {
        const QColor c = Shown.pixelColor(x, y);
        if (c.blue() - c.red() > 80) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? -1 : (first + last + 1) / 2;
}

// A real click where the window shows Point: on the control Qt finds there.
void ClickOn(QWidget* Window, QPoint Point)
{
    QWidget* under = Window->childAt(Point);
    QWidget* target = under ? under : Window;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(Window, Point));
}

}

class TestBatchWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<TMainForm> main;

    // Maps whose decompiler never ends while the test looks; the batch is abandoned after it.
    TBatchForm* StartBatch(int Cores, int Maps)
    {
        TestHooks::Cores = Cores;
        QStringList maps;
        for (int i = 0; i < Maps; ++i) {
            maps << QDir::toNativeSeparators(work->filePath(QStringLiteral("m%1.bsp").arg(i)));
            if (!TestSupport::WriteFile(maps.last(), "HANG\n"))
                return nullptr;
        }
        main->OpenSources(maps);
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        return main->Batch();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestSupport::StoreStandInVmex(), "ORVALUNE_STANDIN_JAR names no decompiler that could be stored");
    }

    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        // The program's main form, which the other windows keep clear of.
        TMainForm* form = nullptr;
        Application->CreateForm(form);
        main.reset(form);
        QCOMPARE(Application->MainForm(), main.get());
        main->Show();
    }

    void cleanup()
    {
        if (TBatchForm* batch = main->Batch(); batch && batch->Running()) {
            batch->Abandon();
            QVERIFY(QTest::qWaitFor([batch] { return !batch->Running(); }, 30000));
        }
        TestHooks::Cores = 0;
        main.reset();
        work.reset();
    }

    // On the batch window's rail, 150 pixels wide with an 11-pixel thumb, digits 6 pixels wide
    // and a digit's width between labels.
    void labelsForEveryCoreCount_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<QList<int>>("values");
        // One core: the greyed range the window keeps, 1 and 2.
        QTest::newRow("1 core") << 2 << QList<int> {1, 2};
        QTest::newRow("2 cores") << 2 << QList<int> {1, 2};
        QTest::newRow("4 cores") << 4 << QList<int> {1, 2, 3, 4};
        QTest::newRow("8 cores") << 8 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8};
        // Every other one; 11 would touch 12.
        QTest::newRow("12 cores") << 12 << QList<int> {1, 3, 5, 7, 9, 12};
        QTest::newRow("15 cores") << 15 << QList<int> {1, 3, 5, 7, 9, 11, 13, 15};
        // Every second would leave 15 against 16: every third, which ends evenly.
        QTest::newRow("16 cores") << 16 << QList<int> {1, 4, 7, 10, 13, 16};
        QTest::newRow("32 cores") << 32 << QList<int> {1, 6, 11, 16, 21, 26, 32};
        // Every eighth would do; every ninth ends evenly.
        QTest::newRow("64 cores") << 64 << QList<int> {1, 10, 19, 28, 37, 46, 55, 64};
    }
    void labelsForEveryCoreCount()
    {
        QFETCH(int, max);
        const int width = 150, thumb = 11, gap = 6;
        const auto measure = [](int Value) { return 6 * int(QString::number(Value).size()); };
        const std::vector<TRailLabel> labels = ChooseRailLabels(1, max, width, thumb, measure, gap);
        QList<int> values;
        for (const TRailLabel& label : labels)
            values << label.Value;
        QTEST(values, "values");
        for (size_t i = 0; i < labels.size(); ++i) {
            const int w = measure(labels[i].Value);
            QVERIFY(labels[i].Left >= 0 && labels[i].Left + w <= width);
            QVERIFY2(std::abs(labels[i].Left + w / 2 - ThumbCentre(1, max, labels[i].Value, width, thumb)) <= 1,
                     qPrintable(QString::number(labels[i].Value)));
            if (i > 0)
                QVERIFY(labels[i].Left - (labels[i - 1].Left + measure(labels[i - 1].Value)) >= gap);
        }
    }

    // The values a release means: the one whose thumb stands nearest, at the ends too, where the
    // track bar's own mapping over its whole width would give 56 under the thumb's place for 64.
    void releaseMeansTheNearestThumb_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("value");
        QTest::newRow("64: left of the rail") << 64 << -20 << 1;
        QTest::newRow("64: the thumb's place for 64") << 64 << 2 * 63 + 5 << 64;
        QTest::newRow("64: right of the rail") << 64 << 300 << 64;
        QTest::newRow("64: a tie takes the lower") << 64 << 6 << 1;
        QTest::newRow("15: the thumb's place for 15") << 15 << 9 * 14 + 5 << 15;
        QTest::newRow("15: between 8 and 9, nearer 9") << 15 << 9 * 7 + 5 + 5 << 9;
        QTest::newRow("2: the middle") << 2 << 75 << 2;
    }
    void releaseMeansTheNearestThumb()
    {
        QFETCH(int, max);
        QFETCH(int, x);
        QTEST(ValueNearest(1, max, x, 150, 11), "value");
    }

    // Through the real window: its numbers apart, each over its thumb's place, and the thumb
    // under the number it holds, at the start (one per core) and after a click on the first
    // number and on the last.
    void thumbStandsUnderItsNumber_data()
    {
        QTest::addColumn<int>("cores");
        QTest::newRow("2 cores") << 2;
        QTest::newRow("15 cores") << 15;
        QTest::newRow("64 cores") << 64;
    }
    void thumbStandsUnderItsNumber()
    {
        QFETCH(int, cores);
        TBatchForm* batch = StartBatch(cores, 8);
        QVERIFY(batch);
        QCOMPARE(TBatchForm::Cores(), cores);
        TImageTrackBar* bar = batch->TB_Simultanes;
        QCOMPARE(bar->Max(), cores);
        QCOMPARE(bar->Pos(), cores);
        const QRect row = batch->RL_Simultanes->geometry();
        const auto check = [&](const QImage& Shown, int Held) {
            const QList<QPair<int, int>> groups = InkGroups(Shown, row);
            const std::vector<TRailLabel>& labels = batch->RL_Simultanes->Labels();
            if (groups.size() != int(labels.size()))
                return QStringLiteral("%1 groups of ink for %2 labels").arg(groups.size()).arg(labels.size());
            int heldGroup = -1;
            for (int i = 0; i < groups.size(); ++i) {
                const int centre
                    = bar->Left() + ThumbCentre(1, cores, labels[size_t(i)].Value, bar->Width(), bar->Track()->Width());
                if (std::abs(Middle(groups[i]) - centre) > 2)
                    return QStringLiteral("label %1 at %2, its thumb at %3")
                        .arg(labels[size_t(i)].Value)
                        .arg(Middle(groups[i]))
                        .arg(centre);
                if (labels[size_t(i)].Value == Held)
                    heldGroup = i;
            }
            const int thumb = ThumbColumn(Shown, bar);
            if (heldGroup < 0 || std::abs(thumb - Middle(groups[heldGroup])) > 2)
                return QStringLiteral("thumb at %1, not under %2").arg(thumb).arg(Held);
            return QString();
        };
        const QImage atStart = TestSupport::Grab(batch);
        if (const QString shots = qEnvironmentVariable("ORVALUNE_SCREENSHOTS"); !shots.isEmpty())
            QVERIFY(atStart.save(QDir(shots).filePath(QStringLiteral("batch-%1.png").arg(cores))));
        QCOMPARE(check(atStart, cores), QString());

        const QList<QPair<int, int>> groups = InkGroups(atStart, row);
        ClickOn(batch, QPoint(Middle(groups.first()), row.center().y()));
        QCOMPARE(bar->Pos(), 1);
        QCOMPARE(batch->Queue()->Limit(), 1);
        QCOMPARE(check(TestSupport::Grab(batch), 1), QString());
        // On the rail, where the thumb stands for the last number.
        ClickOn(batch, QPoint(bar->Left() + ThumbCentre(1, cores, cores, bar->Width(), bar->Track()->Width()),
                              bar->Top() + bar->Height() / 2 - 6));
        QCOMPARE(bar->Pos(), cores);
        QCOMPARE(batch->Queue()->Limit(), cores);
        QCOMPARE(check(TestSupport::Grab(batch), cores), QString());
    }

    // The batch window stands beside the main window, never over its fields and buttons; the
    // summary box at its end, as every box, is centred on the screen.
    void batchWindowLeavesTheMainWindowsFieldsClear()
    {
        TestHooks::Cores = 2;
        QStringList maps;
        for (const char* name : {"a", "b"}) {
            maps << QDir::toNativeSeparators(work->filePath(QStringLiteral("%1.bsp").arg(QLatin1String(name))));
            QVERIFY(TestSupport::WriteFile(maps.last(), "BSP\n"));
        }
        main->OpenSources(maps);
        const QRect screen = main->screen()->availableGeometry();
        QRect box;
        TestSupport::WhenModal([&box](QWidget* Box) {
            box = Box->frameGeometry();
            TestSupport::ClickButton(Box, QStringLiteral("OK"));
        });
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        TBatchForm* batch = main->Batch();
        QVERIFY(batch);
        QVERIFY(TestSupport::AllAnswered(60000));
        const QRect keep = main->KeptOnScreen();
        QCOMPARE(keep, QRect(main->geometry().topLeft() + QPoint(16, 8), QSize(298, 157)));
        QVERIFY(screen.contains(batch->frameGeometry()));
        QVERIFY(!batch->frameGeometry().intersects(keep));
        QVERIFY(!box.isEmpty());
        QVERIFY2(std::abs(box.center().x() - screen.center().x()) <= 1
                     && std::abs(box.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(box.center().x()).arg(box.center().y())));
    }

    // Scrolled to its end by presses on the down arrow, the list shows its elevator from its
    // share of the track down to the down arrow; at the start, from the up arrow.
    void elevatorMeetsTheDownArrowAtTheEnd()
    {
        TBatchForm* batch = StartBatch(2, 20);
        QVERIFY(batch);
        TImageListBox* list = batch->LB_Cartes;
        const int arrow = list->UpArrow_Up()->Height(), downArrow = list->DownArrow_Up()->Height();
        const int visible = PictureScrollBar::VisibleRows(list->Height(), list->Background()->Height());
        QVERIFY(visible < 20);
        const int x = list->Left() + list->Width() - list->UpArrow_Up()->Width() / 2;
        // The elevator's own blue, between the arrows: its first and last row.
        const auto elevatorRows = [&] {
            const QImage shown = TestSupport::Grab(batch);
            int first = -1, last = -1;
            for (int y = list->Top() + arrow; y < list->Top() + list->Height() - downArrow; ++y) {
                const QColor c = shown.pixelColor(x, y);
                if (std::abs(c.red() - 112) < 12 && std::abs(c.green() - 146) < 12 && std::abs(c.blue() - 214) < 12) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
            return QPair<int, int>(first - list->Top(), last - list->Top());
        };
        const int length = PictureScrollBar::GetElevator(list->Height(), arrow, 20, visible, 0).Length;
        // Within the elevator's two end rows, which part it from the track.
        QCOMPARE(elevatorRows(), (QPair<int, int>(arrow + 1, arrow + length - 2)));
        for (int i = 0; i < 20 - visible; ++i)
            QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(x - list->Left(), list->Height() - 4));
        QCOMPARE(elevatorRows(),
                 (QPair<int, int>(list->Height() - downArrow - length + 1, list->Height() - downArrow - 2)));
    }
};

ORVALUNE_TEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"
