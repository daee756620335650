#include "controls/ImageTrackBar.h"
#include "controls/Pack.h"
#include "controls/TrackBarMath.h"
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

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr qint64 kSpanMax = qint64(kIntMax) - kIntMin;

const QColor kBackground(200, 200, 200);
const QColor kRail(160, 0, 160);
const QColor kRailDisabled(90, 90, 90);
const QColor kThumb(0, 160, 0);
const QColor kThumbDisabled(0, 90, 0);
const TColor kLabel = RGBColor(0, 0, 255);
const TColor kLabelDisabled = RGBColor(255, 0, 0);

std::unique_ptr<TFont> ColouredFont(TColor color, int height = -11)
{
    auto font = std::make_unique<TFont>();
    font->SetColor(color);
    font->SetHeight(height);
    return font;
}

struct TText {
    QPoint At;
    QString Text;
};

// What the control should show: the texts written at their places by a canvas of our own, on the
// window's background.
QImage Expected(QSize size, const TFont* font, const std::vector<TText>& texts)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    TCanvas canvas(nullptr);
    canvas.Font()->Assign(font);
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.BeginPaint(&painter);
    for (const TText& text : texts)
        canvas.TextOut(text.At.x(), text.At.y(), text.Text);
    canvas.EndPaint();
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

int TextWidthIn(const TFont* font, const QString& text)
{
    TCanvas canvas(nullptr);
    canvas.Font()->Assign(font);
    return canvas.TextWidth(text);
}

// The columns of row Y holding Color, as first and last X; (-1, -1) when none.
QPair<int, int> ColumnsOf(const QImage& image, int Y, QColor color)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, Y)) == color) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// The rows of column X holding Color, as first and last Y.
QPair<int, int> RowsOf(const QImage& image, int X, QColor color)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (QColor(image.pixel(X, y)) == color) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

// Sets a range of values from those of a new track bar, in an order the writers accept.
void SetRange(TImageTrackBar* bar, int min, int max, int pos, int pas)
{
    if (min >= bar->Max()) {
        bar->SetMax(max);
        bar->SetMin(min);
    } else {
        bar->SetMin(min);
        bar->SetMax(max);
    }
    bar->SetPos(pos);
    bar->SetPas(pas);
}

}

Q_DECLARE_METATYPE(TrackBarMath::TSteps)
Q_DECLARE_METATYPE(std::optional<TrackBarMath::TSteps>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

// A window for the track bars.
class TTrackHost : public TForm {
    Q_OBJECT
public:
    explicit TTrackHost(TComponent* AOwner = nullptr) : TForm(AOwner)
    {
        SetClientWidth(400);
        SetClientHeight(160);
        SetColor(RGBColor(kBackground.red(), kBackground.green(), kBackground.blue()));
    }
};

class TestImageTrackBar : public QObject {
    Q_OBJECT
    std::unique_ptr<TTrackHost> host;
    TImageTrackBar* bar = nullptr;

    QImage Shown() { return TestSupport::Grab(bar); }
    void Settle() { QTest::qWait(30); }

private slots:
    void init()
    {
        host = std::make_unique<TTrackHost>();
        bar = new TImageTrackBar(host.get());
        bar->SetName(QStringLiteral("TB_Essai"));
        bar->SetParent(host.get());
        bar->SetBounds(10, 10, 200, 40);
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup() { host.reset(); }

    // The arithmetic, by tables.

    void rescaledSteps_data()
    {
        QTest::addColumn<TrackBarMath::TSteps>("steps");
        QTest::addColumn<int>("oldPas");
        QTest::addColumn<int>("newPas");
        QTest::addColumn<std::optional<TrackBarMath::TSteps>>("expected");
        using S = TrackBarMath::TSteps;
        const std::optional<S> refused;
        QTest::newRow("0..100 at 55, step 10") << S {0, 100, 55} << 1 << 10 << std::optional(S {0, 10, 5});
        QTest::newRow("stored 100 and 50, step 5") << S {0, 100, 50} << 1 << 5 << std::optional(S {0, 20, 10});
        QTest::newRow("truncated toward zero") << S {-7, 7, -3} << 1 << 2 << std::optional(S {-3, 3, -1});
        QTest::newRow("back to a finer step") << S {0, 10, 4} << 5 << 2 << std::optional(S {0, 25, 10});
        QTest::newRow("whole 32-bit range halved")
            << S {kIntMin, kIntMax, 0} << 1 << 2 << std::optional(S {-1073741824, 1073741823, 0});
        QTest::newRow("largest step") << S {kIntMin, kIntMax, 5} << 1 << kIntMax << std::optional(S {-1, 1, 0});
        QTest::newRow("step of 0") << S {0, 4, 2} << 1 << 0 << refused;
        QTest::newRow("negative step") << S {0, 4, 2} << 1 << -5 << refused;
        QTest::newRow("same step") << S {0, 4, 2} << 1 << 1 << refused;
        QTest::newRow("fewer steps than the current step") << S {0, 4, 0} << 5 << 2 << refused;
        QTest::newRow("Min and Max brought together") << S {0, 3, 1} << 1 << 4 << refused;
        QTest::newRow("Pos may meet Min") << S {0, 8, 1} << 1 << 4 << std::optional(S {0, 2, 0});
        QTest::newRow("values beyond 32 bits") << S {0, 2000000000, 0} << 2 << 1 << refused;
    }

    void rescaledSteps()
    {
        QFETCH(TrackBarMath::TSteps, steps);
        QFETCH(int, oldPas);
        QFETCH(int, newPas);
        QFETCH(std::optional<TrackBarMath::TSteps>, expected);
        QCOMPARE(TrackBarMath::Rescaled(steps, oldPas, newPas), expected);
    }

    void stepsOfSavedValues_data()
    {
        QTest::addColumn<QList<int>>("values"); // Min, Max, Pos, Pas
        QTest::addColumn<std::optional<TrackBarMath::TSteps>>("expected");
        using S = TrackBarMath::TSteps;
        QTest::newRow("step 5") << QList<int> {0, 100, 50, 5} << std::optional(S {0, 20, 10});
        QTest::newRow("Min above the new track bar's Max") << QList<int> {4, 10, 6, 1} << std::optional(S {4, 10, 6});
        QTest::newRow("negative range") << QList<int> {-100, -50, -75, 5} << std::optional(S {-20, -10, -15});
        QTest::newRow("Max of 0") << QList<int> {-3, 0, 0, 1} << std::optional(S {-3, 0, 0});
        QTest::newRow("no step between Min and Max") << QList<int> {0, 0, 0, 1} << std::optional<S>();
        QTest::newRow("Pos outside") << QList<int> {0, 10, 11, 1} << std::optional<S>();
        QTest::newRow("step of 0") << QList<int> {0, 10, 5, 0} << std::optional<S>();
    }

    void stepsOfSavedValues()
    {
        QFETCH(QList<int>, values);
        QFETCH(std::optional<TrackBarMath::TSteps>, expected);
        QCOMPARE(TrackBarMath::StepsOfValues(values[0], values[1], values[2], values[3]), expected);
    }

    void stepAtRelease_data()
    {
        QTest::addColumn<qint64>("span");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<std::optional<std::int64_t>>("expected");
        const auto step = [](std::int64_t s) { return std::optional<std::int64_t>(s); };
        QTest::newRow("2.5 does not round up") << qint64(4) << 200 << 125 << step(2);
        QTest::newRow("2.52 rounds up") << qint64(4) << 200 << 126 << step(3);
        QTest::newRow("left edge") << qint64(4) << 200 << 0 << step(0);
        QTest::newRow("right edge") << qint64(4) << 200 << 200 << step(4);
        QTest::newRow("right of the control") << qint64(4) << 200 << 300 << step(4);
        QTest::newRow("left of the control, within half a step") << qint64(4) << 200 << -15 << step(0);
        QTest::newRow("left of the control, far") << qint64(4) << 200 << -1000 << step(0);
        QTest::newRow("1.5 does not round up") << qint64(2) << 4 << 3 << step(1);
        QTest::newRow("no width") << qint64(4) << 0 << 10 << std::optional<std::int64_t>();
        QTest::newRow("4e9 steps, middle") << qint64(4000000000) << 200 << 100 << step(2000000000);
        QTest::newRow("whole 32-bit range, right edge") << kSpanMax << 200 << 200 << step(kSpanMax);
        QTest::newRow("whole 32-bit range, far right") << kSpanMax << 1 << kIntMax << step(kSpanMax);
        QTest::newRow("whole 32-bit range, far left") << kSpanMax << 1 << kIntMin << step(0);
    }

    void stepAtRelease()
    {
        QFETCH(qint64, span);
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(std::optional<std::int64_t>, expected);
        QCOMPARE(TrackBarMath::StepAtRelease(span, width, x), expected);
    }

    void placements_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QList<qint64>>("arguments");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("step of 45 pixels") << "StepPixels" << QList<qint64> {200, 20, 4} << qint64(45);
        QTest::newRow("thumb wider than the control") << "StepPixels" << QList<qint64> {10, 20, 4} << qint64(-2);
        QTest::newRow("4e9 steps") << "StepPixels" << QList<qint64> {200, 20, 4000000000} << qint64(0);
        QTest::newRow("thumb at 90") << "ThumbLeft" << QList<qint64> {45, 2} << qint64(90);
        QTest::newRow("thumb far off") << "ThumbLeft" << QList<qint64> {-3, kSpanMax} << qint64(kIntMin);
        QTest::newRow("wider label centred") << "LabelLeft" << QList<qint64> {45, 1, 30, 20} << qint64(40);
        QTest::newRow("narrower label moved left") << "LabelLeft" << QList<qint64> {45, 1, 10, 20} << qint64(40);
        QTest::newRow("odd difference") << "LabelLeft" << QList<qint64> {50, 2, 7, 0} << qint64(97);
        QTest::newRow("last label right-aligned") << "LastLabelLeft" << QList<qint64> {200, 7} << qint64(193);
        QTest::newRow("rail centred above the labels") << "CentredTop" << QList<qint64> {30, 13, 5} << qint64(6);
        QTest::newRow("a negative half truncates up") << "CentredTop" << QList<qint64> {6, 13, 0} << qint64(-3);
        QTest::newRow("automatic height") << "AutoHeight" << QList<qint64> {13, 20} << qint64(37);
        QTest::newRow("one step, no middle label") << "LabelsForEveryStep" << QList<qint64> {1} << qint64(1);
        QTest::newRow("labels at the bound")
            << "LabelsForEveryStep" << QList<qint64> {TrackBarMath::kMaxMiddleLabels + 1} << qint64(1);
        QTest::newRow("one label past the bound")
            << "LabelsForEveryStep" << QList<qint64> {TrackBarMath::kMaxMiddleLabels + 2} << qint64(0);
        QTest::newRow("2^32 - 1 steps") << "LabelsForEveryStep" << QList<qint64> {4294967295LL} << qint64(0);
    }

    void placements()
    {
        QFETCH(QString, what);
        QFETCH(QList<qint64>, arguments);
        QFETCH(qint64, expected);
        using namespace TrackBarMath;
        const auto a = [&](int i) { return arguments.at(i); };
        qint64 result = 0;
        if (what == "StepPixels")
            result = StepPixels(int(a(0)), int(a(1)), a(2));
        else if (what == "ThumbLeft")
            result = ThumbLeft(a(0), a(1));
        else if (what == "LabelLeft")
            result = LabelLeft(a(0), a(1), int(a(2)), int(a(3)));
        else if (what == "LastLabelLeft")
            result = LastLabelLeft(int(a(0)), int(a(1)));
        else if (what == "CentredTop")
            result = CentredTop(int(a(0)), int(a(1)), int(a(2)));
        else if (what == "AutoHeight")
            result = AutoHeight(int(a(0)), int(a(1)));
        else if (what == "LabelsForEveryStep")
            result = LabelsForEveryStep(a(0));
        else
            QFAIL("unknown function");
        QCOMPARE(result, expected);
    }

    // The writers, on a real track bar.

    void newTrackBar()
    {
        TImageTrackBar fresh(nullptr);
        QCOMPARE(fresh.Min(), 0);
        QCOMPARE(fresh.Max(), 4);
        QCOMPARE(fresh.Pos(), 2);
        QCOMPARE(fresh.Pas(), 1);
        QVERIFY(!fresh.Enabled());
        QVERIFY(!fresh.AutoSize());
        QCOMPARE(fresh.size(), QSize(0, 0));
        QVERIFY(fresh.Line()->Empty() && fresh.Track()->Empty());
        QVERIFY(fresh.LineDisabled()->Empty() && fresh.TrackDisabled()->Empty());
        QVERIFY(fresh.BeforeText().isEmpty() && fresh.AfterText().isEmpty());
        // The base stays enabled, so that the mouse still reaches the control.
        QVERIFY(fresh.isEnabled());
    }

    // With each row, the positions that positionChanged told: every change of Pos, also one that
    // a writer of Min, Max or Pas makes, and nothing else.
    void writers_data()
    {
        using L = QList<int>;
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QList<int>>("expected"); // Min, Max, Pos, Pas
        QTest::addColumn<QList<int>>("told");
        QTest::newRow("Min at or above Max is ignored") << QStringList {"Min=10"} << L {0, 4, 2, 1} << L {};
        QTest::newRow("Max first, then Min") << QStringList {"Max=10", "Min=6"} << L {6, 10, 6, 1} << L {6};
        QTest::newRow("Min pulls Pos up") << QStringList {"Max=10", "Pos=5", "Min=7"} << L {7, 10, 7, 1} << L {5, 7};
        QTest::newRow("Max pulls Pos down") << QStringList {"Max=10", "Pos=5", "Max=3"} << L {0, 3, 3, 1} << L {5, 3};
        QTest::newRow("Max at or below Min is ignored") << QStringList {"Max=0"} << L {0, 4, 2, 1} << L {};
        QTest::newRow("Pos outside is ignored, not clamped")
            << QStringList {"Pos=5", "Pos=-1"} << L {0, 4, 2, 1} << L {};
        QTest::newRow("the same Pos again") << QStringList {"Pos=3", "Pos=3"} << L {0, 4, 3, 1} << L {3};
        QTest::newRow("Max 23 at step 5 reads 20")
            << QStringList {"Max=100", "Pas=5", "Max=23"} << L {0, 20, 0, 5} << L {0};
        QTest::newRow("Pos -7 at step 5 is -1 step")
            << QStringList {"Min=-20", "Pas=5", "Pos=-7"} << L {-20, 0, -5, 5} << L {0, -5};
        QTest::newRow("step 10 rescales")
            << QStringList {"Max=100", "Pos=55", "Pas=10"} << L {0, 100, 50, 10} << L {55, 50};
        QTest::newRow("step of 0 or less is ignored") << QStringList {"Pas=0", "Pas=-3"} << L {0, 4, 2, 1} << L {};
        QTest::newRow("step leaving Min and Max together is ignored")
            << QStringList {"Pas=5"} << L {0, 4, 2, 1} << L {};
        QTest::newRow("fewer steps than the current step: ignored")
            << QStringList {"Max=20", "Pas=5", "Pas=2"} << L {0, 20, 0, 5} << L {0};
        QTest::newRow("whole 32-bit range")
            << QStringList {QStringLiteral("Min=%1").arg(kIntMin), QStringLiteral("Max=%1").arg(kIntMax),
                            QStringLiteral("Pos=%1").arg(kIntMax)}
            << L {kIntMin, kIntMax, kIntMax, 1} << L {kIntMax};
        QTest::newRow("whole 32-bit range, largest step")
            << QStringList {QStringLiteral("Min=%1").arg(kIntMin), QStringLiteral("Max=%1").arg(kIntMax),
                            QStringLiteral("Pas=%1").arg(kIntMax)}
            << L {-kIntMax, kIntMax, 0, kIntMax} << L {0};
        // Qt's views take the four together: a position waits for the range that takes it.
        QTest::newRow("views") << QStringList {"position=8", "max=10"} << L {0, 10, 8, 1} << L {8};
    }

    void writers()
    {
        QFETCH(QStringList, writes);
        QFETCH(QList<int>, expected);
        QFETCH(QList<int>, told);
        QList<int> heard;
        connect(bar, &TImageTrackBar::positionChanged, this, [&](int position) {
            QCOMPARE(bar->Pos(), position);
            heard << position;
        });
        for (const QString& write : writes) {
            const QStringList parts = write.split(QLatin1Char('='));
            QVERIFY(bar->setProperty(qPrintable(parts[0]), parts[1].toInt()));
        }
        QCOMPARE((QList<int> {bar->Min(), bar->Max(), bar->Pos(), bar->Pas()}), expected);
        QVERIFY(TrackBarMath::Valid(bar->Steps()));
        QCOMPARE(heard, told);
    }

    void repaintOnlyOnRealChanges()
    {
        Settle();
        PaintCounter paints(bar);
        bar->SetMin(10);
        bar->SetMax(0);
        bar->SetPos(9);
        bar->SetPos(2);
        bar->SetPas(0);
        bar->SetPas(1);
        bar->SetPas(5);
        bar->SetBeforeText(QString());
        bar->SetEnabled(false);
        bar->SetAutoSize(false);
        // A picture of the other look is stored without a repaint.
        bar->SetLine(SolidPicture(200, 4, kRail).get());
        bar->SetTrack(SolidPicture(20, 10, kThumb).get());
        Settle();
        QCOMPARE(paints.count, 0);
        QCOMPARE(bar->Line()->Width(), 200);
        bar->SetPos(3);
        Settle();
        QCOMPARE(paints.count, 1);
        bar->SetAfterText(QStringLiteral(" %"));
        Settle();
        QCOMPARE(paints.count, 2);
        bar->SetTrackDisabled(SolidPicture(20, 10, kThumbDisabled).get());
        Settle();
        QCOMPARE(paints.count, 3);
    }

    // What it draws.

    void newTrackBarWritesItsLabelsInFontDisabled()
    {
        bar->SetFont(ColouredFont(kLabel).get());
        bar->SetFontDisabled(ColouredFont(kLabelDisabled).get());
        const TFont* font = bar->FontDisabled();
        const int top = 40 - bar->Canvas()->TextHeight(QStringLiteral("8"));
        // A step is 200 / 4 pixels; the empty thumb picture is 0 wide.
        std::vector<TText> labels {{QPoint(0, top), QStringLiteral("0")}};
        for (int i = 1; i <= 3; ++i) {
            const QString text = QString::number(i);
            labels.push_back({QPoint(50 * i - TextWidthIn(font, text) / 2, top), text});
        }
        labels.push_back({QPoint(200 - TextWidthIn(font, QStringLiteral("4")), top), QStringLiteral("4")});
        QCOMPARE(Shown(), Expected(bar->size(), font, labels));
    }

    void labels_data()
    {
        QTest::addColumn<QList<int>>("range"); // Min, Max, Pas
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("everyStep");
        QTest::newRow("one step: first and last only") << QList<int> {0, 1, 1} << 200 << ""
                                                       << "" << true;
        QTest::newRow("texts around the value") << QList<int> {0, 20, 5} << 240 << "x="
                                                << " %" << true;
        QTest::newRow("negative range") << QList<int> {-10, -6, 1} << 200 << ""
                                        << "" << true;
        QTest::newRow("as many steps as pixels") << QList<int> {0, 60, 1} << 60 << ""
                                                 << "" << true;
        QTest::newRow("more steps than pixels") << QList<int> {0, 61, 1} << 60 << ""
                                                << "" << true;
        QTest::newRow("middle labels at the bound")
            << QList<int> {0, int(TrackBarMath::kMaxMiddleLabels) + 1, 1} << 60 << ""
            << "" << true;
        QTest::newRow("one middle label past the bound")
            << QList<int> {0, int(TrackBarMath::kMaxMiddleLabels) + 2, 1} << 60 << ""
            << "" << false;
        QTest::newRow("4e9 steps") << QList<int> {-2000000000, 2000000000, 1} << 200 << ""
                                   << "" << false;
    }

    // Every middle label up to the bound on their number, however narrow a step; beyond it the
    // first and last only.
    void labels()
    {
        QFETCH(QList<int>, range);
        QFETCH(int, width);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, everyStep);
        bar->SetWidth(width);
        bar->SetBeforeText(before);
        bar->SetAfterText(after);
        bar->SetTrack(SolidPicture(6, 6, kThumb).get()); // placed by its size, drawn in the other look
        SetRange(bar, range[0], range[1], range[0], range[2]);
        QCOMPARE((QList<int> {bar->Min(), bar->Max(), bar->Pas()}), range);
        const TFont* font = bar->FontDisabled();
        const int top = 40 - bar->Canvas()->TextHeight(QStringLiteral("8"));
        const auto label = [&](int value) { return before + QString::number(value) + after; };
        const int minStep = range[0] / range[2], maxStep = range[1] / range[2];
        const std::int64_t stepPixels = (width - 6) / (std::int64_t(maxStep) - minStep);
        std::vector<TText> labels {{QPoint(0, top), label(range[0])}};
        if (everyStep)
            for (int i = minStep + 1; i < maxStep; ++i) {
                const QString text = label(i * range[2]);
                labels.push_back(
                    {QPoint(int(stepPixels * (i - minStep) - std::abs(TextWidthIn(font, text) - 6) / 2), top), text});
            }
        labels.push_back({QPoint(width - TextWidthIn(font, label(range[1])), top), label(range[1])});
        QCOMPARE(Shown(), Expected(bar->size(), font, labels));
    }

    void thumb_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("disabledWidth");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("left");
        QTest::newRow("S = 45, thumb at 90") << true << 0 << 2 << 90;
        QTest::newRow("at Min") << true << 0 << 0 << 0;
        QTest::newRow("at Max") << true << 0 << 4 << 180;
        QTest::newRow("disabled look placed by Track's width") << false << 30 << 2 << 90;
    }

    void thumb()
    {
        QFETCH(bool, enabled);
        QFETCH(int, disabledWidth);
        QFETCH(int, pos);
        QFETCH(int, left);
        bar->SetTrack(SolidPicture(20, 10, kThumb).get());
        bar->SetTrackDisabled(SolidPicture(disabledWidth ? disabledWidth : 20, 16, kThumbDisabled).get());
        bar->SetEnabled(enabled);
        bar->SetPos(pos);
        const QColor colour = enabled ? kThumb : kThumbDisabled;
        const int width = enabled ? 20 : disabledWidth;
        // Centred in the height above a line of digits, by Track's height in both looks.
        const int top = (40 - bar->Canvas()->TextHeight(QStringLiteral("8"))) / 2 - 10 / 2;
        const QImage shown = Shown();
        QCOMPARE(ColumnsOf(shown, top + 1, colour), qMakePair(left, left + width - 1));
        QCOMPARE(RowsOf(shown, left + 1, colour).first, top);
    }

    void rail_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("before");
        QTest::newRow("enabled") << true << "";
        QTest::newRow("disabled, placed by Line's height") << false << "";
        QTest::newRow("texts around the value") << true << "x=";
    }

    void rail()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, before);
        bar->SetLine(SolidPicture(150, 6, kRail).get());
        bar->SetLineDisabled(SolidPicture(120, 12, kRailDisabled).get());
        bar->SetBeforeText(before);
        bar->SetEnabled(enabled);
        const int textHeight = bar->Canvas()->TextHeight(before + QStringLiteral("8"));
        const int top = (40 - textHeight) / 2 - 6 / 2;
        const QImage shown = Shown();
        QCOMPARE(RowsOf(shown, 100, enabled ? kRail : kRailDisabled), qMakePair(top, top + (enabled ? 6 : 12) - 1));
        QCOMPARE(ColumnsOf(shown, top, enabled ? kRail : kRailDisabled), qMakePair(0, (enabled ? 150 : 120) - 1));
    }

    // The mouse, through real events.

    void releaseMovesToTheNearestStep_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("pos");
        QTest::newRow("exactly 2.5 does not round up") << 125 << Qt::LeftButton << false << 2;
        QTest::newRow("2.52 rounds up") << 126 << Qt::LeftButton << false << 3;
        QTest::newRow("left edge") << 0 << Qt::LeftButton << false << 0;
        QTest::newRow("right edge") << 200 << Qt::LeftButton << false << 4;
        QTest::newRow("right of the control") << 300 << Qt::LeftButton << false << 4;
        QTest::newRow("left of the control") << -15 << Qt::LeftButton << false << 0;
        QTest::newRow("right button") << 126 << Qt::RightButton << false << 3;
        QTest::newRow("middle button") << 100 << Qt::MiddleButton << false << 2;
        QTest::newRow("enabled look") << 126 << Qt::LeftButton << true << 3;
    }

    void releaseMovesToTheNearestStep()
    {
        QFETCH(int, x);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, enabled);
        QFETCH(int, pos);
        bar->SetTrack(SolidPicture(20, 10, kThumb).get());
        bar->SetTrackDisabled(SolidPicture(20, 10, kThumbDisabled).get());
        bar->SetEnabled(enabled);
        bar->SetPos(1);
        QStringList heard;
        connect(bar, &TImageTrackBar::positionChanged, this,
                [&](int p) { heard << QStringLiteral("position %1").arg(p); });
        bar->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { heard << QStringLiteral("OnMouseUp"); });
        QTest::mousePress(bar, button, {}, QPoint(20, 5));
        QCOMPARE(bar->Pos(), 1);
        QTest::mouseRelease(bar, button, {}, QPoint(x, 5));
        QCOMPARE(bar->Pos(), pos);
        QCOMPARE(heard, (QStringList {QStringLiteral("position %1").arg(pos), QStringLiteral("OnMouseUp")}));
        Settle();
        // The thumb shows the new value: 45 pixels a step.
        const int top = (40 - bar->Canvas()->TextHeight(QStringLiteral("8"))) / 2 - 5;
        QCOMPARE(ColumnsOf(Shown(), top + 1, enabled ? kThumb : kThumbDisabled).first, 45 * pos);
    }

    void pressAndMoveChangeNothing()
    {
        int moves = 0;
        bar->SetOnMouseMove([&](TObject*, TShiftState, int, int) { ++moves; });
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(150, 5));
        QTest::mouseMove(bar, QPoint(180, 5));
        QVERIFY(moves > 0);
        QCOMPARE(bar->Pos(), 2);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(180, 5));
        QCOMPARE(bar->Pos(), 4);
    }

    void releaseOnNoWidthChangesNothing()
    {
        // A control without width takes no press: it loses its width while the left button
        // holds it captured.
        bar->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { bar->SetWidth(0); });
        int releases = 0;
        bar->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { ++releases; });
        for (const int x : {0, 5, -5}) {
            bar->SetWidth(200);
            QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(0, 5));
            QCOMPARE(bar->Width(), 0);
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, 5));
        }
        QCOMPARE(releases, 3);
        QCOMPARE((QList<int> {bar->Min(), bar->Max(), bar->Pos()}), (QList<int> {0, 4, 2}));
    }

    void releaseOverFourBillionSteps_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("pos");
        QTest::newRow("left") << -5 << -2000000000;
        QTest::newRow("quarter") << 50 << -1000000000;
        QTest::newRow("middle") << 100 << 0;
        QTest::newRow("right") << 200 << 2000000000;
        QTest::newRow("far right") << 100000 << 2000000000;
    }

    void releaseOverFourBillionSteps()
    {
        QFETCH(int, x);
        QFETCH(int, pos);
        SetRange(bar, -2000000000, 2000000000, 0, 1);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(bar->Pos(), pos);
        (void)Shown();
    }

    // Automatic size.

    void autoSizeFollowsTheLook()
    {
        bar->SetLine(SolidPicture(150, 6, kRail).get());
        bar->SetTrack(SolidPicture(12, 18, kThumb).get());
        bar->SetLineDisabled(SolidPicture(90, 4, kRailDisabled).get());
        bar->SetTrackDisabled(SolidPicture(10, 8, kThumbDisabled).get());
        bar->SetFont(ColouredFont(kLabel, -24).get());
        bar->SetFontDisabled(ColouredFont(kLabelDisabled, -9).get());
        bar->SetEnabled(true);
        bar->SetAutoSize(true);
        const int big = bar->Font()->CellHeight(), small = bar->FontDisabled()->CellHeight();
        QVERIFY(big > small);
        QCOMPARE(bar->size(), QSize(150, big + 18 + 4));
        bar->SetEnabled(false);
        QCOMPARE(bar->size(), QSize(90, small + 8 + 4));
        bar->SetEnabled(true);
        QCOMPARE(bar->size(), QSize(150, big + 18 + 4));
        // A thumb written later is measured with the font the canvas holds, not with Font.
        bar->SetFont(ColouredFont(kLabel, -9).get());
        bar->SetTrack(SolidPicture(12, 30, kThumb).get());
        QCOMPARE(bar->size(), QSize(150, big + 30 + 4));
        bar->SetLine(SolidPicture(170, 6, kRail).get());
        QCOMPARE(bar->size(), QSize(170, big + 30 + 4));
        // Pictures of the other look, and AutoSize false, leave the size.
        bar->SetLineDisabled(SolidPicture(50, 4, kRailDisabled).get());
        bar->SetTrackDisabled(SolidPicture(50, 50, kRailDisabled).get());
        bar->SetAutoSize(false);
        bar->SetLine(SolidPicture(30, 6, kRail).get());
        QCOMPARE(bar->size(), QSize(170, big + 30 + 4));
    }

    void sizeWithoutParentRaisesTheWindowLibrarysError()
    {
        TImageTrackBar lone(nullptr);
        lone.SetName(QStringLiteral("TB_Seul"));
        try {
            lone.SetAutoSize(true);
            QFAIL("no error");
        } catch (const EInvalidOperation& e) {
            QCOMPARE(e.Message(), QStringLiteral("Le contrôle 'TB_Seul' n'a pas de fenêtre parente"));
        }
        QVERIFY(lone.AutoSize());
    }

    void registersOnThePalettePagePerso()
    {
        RegisterPack();
        QCOMPARE(TComponentRegistry::PageOf(QStringLiteral("TImageTrackBar")), QStringLiteral("Perso"));
    }

    // Form files.

    void formFileRoundTrip_data()
    {
        QTest::addColumn<QList<int>>("state"); // Min, Max, Pos, Pas
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new track bar") << QList<int> {0, 4, 2, 1} << false;
        QTest::newRow("Max of 0") << QList<int> {-10, 0, -3, 1} << true;
        QTest::newRow("Pos of 0") << QList<int> {0, 10, 0, 1} << false;
        QTest::newRow("Max and Pos of 0") << QList<int> {-5, 0, 0, 1} << false;
        QTest::newRow("Min of 4") << QList<int> {4, 10, 6, 1} << true;
        QTest::newRow("Min above Max of a new track bar") << QList<int> {100, 200, 150, 1} << false;
        QTest::newRow("negative range") << QList<int> {-20, -5, -7, 1} << false;
        QTest::newRow("negative range, step 5") << QList<int> {-100, -50, -75, 5} << true;
        QTest::newRow("step 5") << QList<int> {0, 100, 50, 5} << false;
        QTest::newRow("Max 4 at step 2") << QList<int> {0, 4, 2, 2} << false;
        QTest::newRow("Min of 20 at step 20") << QList<int> {20, 40, 20, 20} << false;
        QTest::newRow("large step") << QList<int> {0, 2000000000, 1000000000, 1000000000} << false;
        QTest::newRow("4e9 steps") << QList<int> {-2000000000, 2000000000, 0, 1} << true;
        QTest::newRow("whole 32-bit range") << QList<int> {kIntMin, kIntMax, kIntMin, 1} << false;
    }

    void formFileRoundTrip()
    {
        QFETCH(QList<int>, state);
        QFETCH(bool, enabled);
        RegisterPack();
        SetRange(bar, state[0], state[1], state[2], state[3]);
        QCOMPARE((QList<int> {bar->Min(), bar->Max(), bar->Pos(), bar->Pas()}), state);
        bar->SetEnabled(enabled);
        bar->SetLine(SolidPicture(200, 4, kRail).get());
        bar->SetTrack(SolidPicture(20, 10, kThumb).get());
        bar->SetFontDisabled(ColouredFont(kLabelDisabled, -9).get());
        bar->SetBeforeText(QStringLiteral("n°"));
        host->SetName(QStringLiteral("Hote"));
        const QString text = TFormWriter::WriteComponent(host.get());
        // A value holding the new track bar's is left out.
        QCOMPARE(text.contains("Min = "), state[0] != 0);
        QCOMPARE(text.contains("Max = "), state[1] != 4);
        QCOMPARE(text.contains("Pos = "), state[2] != 2);
        QCOMPARE(text.contains("Pas = "), state[3] != 1);
        QCOMPARE(text.contains("Enabled = True"), enabled);
        QVERIFY(!text.contains("AfterText"));
        QVERIFY(!text.contains("AutoSize"));
        QVERIFY(!text.contains("LineDisabled"));

        TTrackHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* loaded = dynamic_cast<TImageTrackBar*>(copy.FindComponent(QStringLiteral("TB_Essai")));
        QVERIFY(loaded);
        QCOMPARE((QList<int> {loaded->Min(), loaded->Max(), loaded->Pos(), loaded->Pas()}), state);
        QCOMPARE(loaded->Steps(), bar->Steps());
        QCOMPARE(loaded->Enabled(), enabled);
        QCOMPARE(loaded->geometry(), bar->geometry());
        QCOMPARE(loaded->BeforeText(), QStringLiteral("n°"));
        QCOMPARE(loaded->FontDisabled()->Height(), -9);
        QCOMPARE(loaded->FontDisabled()->Color(), kLabelDisabled);
        QCOMPARE(loaded->Line()->Width(), 200);
        QVERIFY(loaded->LineDisabled()->Empty());
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
    }

    void formFileOrderDoesNotMatter_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("step first") << "Pas = 5\nPos = 25\nMax = 40\nMin = 20\n" << QList<int> {20, 40, 25, 5};
        QTest::newRow("Max below the new track bar's Min first") << "Max = -10\nMin = -30\nPos = -20\n"
                                                                 << QList<int> {-30, -10, -20, 1};
        // A range no track bar could have saved goes through the writers one by one.
        QTest::newRow("Min above Max") << "Min = 10\nMax = 5\n" << QList<int> {0, 5, 2, 1};
        QTest::newRow("step of 0") << "Max = 10\nPas = 0\n" << QList<int> {0, 10, 2, 1};
    }

    void formFileOrderDoesNotMatter()
    {
        QFETCH(QString, properties);
        QFETCH(QList<int>, expected);
        RegisterPack();
        QString text = QStringLiteral("object Hote: TTrackHost\n  object TB: TImageTrackBar\n");
        for (const QString& line : properties.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            text += QStringLiteral("    ") + line + QLatin1Char('\n');
        text += QStringLiteral("  end\nend\n");
        TTrackHost form;
        TFormReader::ReadRootComponent(text, &form);
        auto* loaded = dynamic_cast<TImageTrackBar*>(form.FindComponent(QStringLiteral("TB")));
        QVERIFY(loaded);
        QCOMPARE((QList<int> {loaded->Min(), loaded->Max(), loaded->Pos(), loaded->Pas()}), expected);
    }

    void loadingWithAutoSizeTakesTheSavedLook()
    {
        RegisterPack();
        bar->SetLine(SolidPicture(150, 6, kRail).get());
        bar->SetTrack(SolidPicture(12, 18, kThumb).get());
        bar->SetFont(ColouredFont(kLabel, -24).get());
        bar->SetEnabled(true);
        bar->SetAutoSize(true);
        host->SetName(QStringLiteral("Hote"));
        const QString text = TFormWriter::WriteComponent(host.get());
        TTrackHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* loaded = dynamic_cast<TImageTrackBar*>(copy.FindComponent(QStringLiteral("TB_Essai")));
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), bar->size());
        QCOMPARE(loaded->size(), QSize(150, bar->Font()->CellHeight() + 18 + 4));
    }
};

ORVALUNE_TEST_MAIN(TestImageTrackBar)
#include "tst_imagetrackbar.moc"
