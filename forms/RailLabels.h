#pragma once
// The numbers under the batch window's track bar. The track bar writes one label for every value,
// which run together once there are more than about ten, and places its last one at its right
// edge, away from the thumb. The window covers that row with this one: every k-th value from Min,
// and Max, each centred under the thumb's place for it, none touching the next; a release on them
// or on the track bar means the value whose thumb stands nearest.
#include "controls/ImageTrackBar.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <QPointer>
#include <functional>
#include <vector>

struct TRailLabel {
    int Value = 0;
    int Left = 0; // in the track bar's own coordinates
    friend bool operator==(const TRailLabel&, const TRailLabel&) = default;
};

// The column of the thumb's centre for Value, by the track bar's own arithmetic.
int ThumbCentre(int Min, int Max, int Value, int Width, int TrackWidth);
// The value, from Min to Max, whose thumb centre lies nearest X; the lower one on a tie.
int ValueNearest(int Min, int Max, int X, int Width, int TrackWidth);
// The labels: Min, Min + k, Min + 2k ... and Max, with the least k that leaves at least Gap pixels
// between neighbours; a divisor of Max - Min below 2k is taken instead when there is one, so that
// the labels end evenly. A middle label that would come nearer than Gap to Max's is left out. Each
// is centred on its thumb, kept within 0 ... Width. LabelWidth measures the text of a value.
std::vector<TRailLabel> ChooseRailLabels(int Min, int Max, int Width, int TrackWidth,
                                         const std::function<int(int Value)>& LabelWidth, int Gap);

// The row of labels, laid over the track bar's own: it draws the window's background beneath it,
// then the chosen labels in the track bar's font of its look.
class TRailLabels : public TGraphicControl {
    Q_OBJECT
public:
    explicit TRailLabels(TComponent* AOwner);
    // Laid over TrackBar's label row, on its parent; Background is the picture drawn at the
    // parent's origin. Placed again by Relayout once the track bar's range, font or look changed.
    void SetTrackBar(TImageTrackBar* TrackBar, const TPicture* Background);
    void Relayout();
    const std::vector<TRailLabel>& Labels() const { return FLabels; }

protected:
    void Paint() override;

private:
    QPointer<TImageTrackBar> FTrackBar;
    const TPicture* FBackground = nullptr;
    std::vector<TRailLabel> FLabels;
};
