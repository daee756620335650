#pragma once
// A horizontal track bar drawn from pictures and fonts: the rail Line at the left edge, the thumb
// Track at the current value, and under them a row of labels, BeforeText + value + AfterText, one
// for every step from Min to Max. Values move in steps of Pas and are kept as step counts, so
// Min, Max and Pos always read as multiples of Pas. A button release anywhere moves the thumb to
// the step nearest to it. No event of the pack reports the change; the Qt signal positionChanged
// does, for every change of Pos by the mouse or by code.
//
// Enabled and AutoSize are the control's own flags. Enabled only chooses the look (Line, Track,
// Font or LineDisabled, TrackDisabled, FontDisabled): the base stays enabled and a disabled-
// looking track bar still follows the mouse. A new track bar has the disabled look.
//
// Writers of Min, Max, Pos and Pas ignore a value that would break Min < Max, Min <= Pos <= Max
// (they never clamp it). While a form file is read they only note their values, and Loaded takes
// the four together, so that every saved state comes back whatever order the file sets them in.
//
// Every label is drawn, however narrow a step, up to TrackBarMath::kMaxMiddleLabels middle labels;
// beyond that bound on a paint's work only the first and the last label are drawn.
#include "controls/PublishedProperty.h"
#include "controls/TrackBarMath.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>
#include <optional>

class TImageTrackBar : public TGraphicControl {
    Q_OBJECT
    PACK_PICTURE(Line, line)
    PACK_PICTURE(Track, track)
    // Each default is the value of a new track bar, so that a value left out of a form file is
    // the one the loaded track bar already holds. The views of the range are the track bar's own.
    PACK_PUBLISHED(int, Min)
    PACK_DEFAULT(Min, "0")
    Q_PROPERTY(int min READ min WRITE setMin)
    PACK_PUBLISHED(int, Max)
    PACK_DEFAULT(Max, "4")
    Q_PROPERTY(int max READ max WRITE setMax)
    PACK_PUBLISHED(int, Pos, NOTIFY positionChanged)
    PACK_DEFAULT(Pos, "2")
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    PACK_PLAIN_FONT_AS(Font, labelFont, LabelFont)
    PACK_AUTO_SIZE()
    PACK_PUBLISHED(int, Pas)
    PACK_DEFAULT(Pas, "1")
    Q_PROPERTY(int pas READ pas WRITE setPas)
    PACK_VALUE(QString, BeforeText, beforeText, "''")
    PACK_VALUE(QString, AfterText, afterText, "''")
    PACK_PLAIN_FONT(FontDisabled, fontDisabled)
    PACK_PICTURE(LineDisabled, lineDisabled)
    PACK_PICTURE(TrackDisabled, trackDisabled)
    PACK_ENABLED("False")
public:
    explicit TImageTrackBar(TOwnerOrParent Creator);
    ~TImageTrackBar() override;

    TPicture* Line() const { return FLine.get(); }
    TPicture* Track() const { return FTrack.get(); }
    TPicture* LineDisabled() const { return FLineDisabled.get(); }
    TPicture* TrackDisabled() const { return FTrackDisabled.get(); }
    void SetLine(TPicture* Value);
    void SetTrack(TPicture* Value);
    void SetLineDisabled(TPicture* Value);
    void SetTrackDisabled(TPicture* Value);

    int Min() const { return TrackBarMath::ValueOf(FMinStep, FPas); }
    int Max() const { return TrackBarMath::ValueOf(FMaxStep, FPas); }
    int Pos() const { return TrackBarMath::ValueOf(FPosStep, FPas); }
    int Pas() const { return FPas; }
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPos(int Value);
    void SetPas(int Value);
    // Min, Max and Pos counted in steps of Pas.
    TrackBarMath::TSteps Steps() const { return {FMinStep, FMaxStep, FPosStep}; }

    QString BeforeText() const { return FBeforeText; }
    QString AfterText() const { return FAfterText; }
    void SetBeforeText(const QString& Value);
    void SetAfterText(const QString& Value);

    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    void Loaded() override;

    // The views' readers and writers, each going through the published property's own.
    // Min, Max, Pos and Pas are taken together, as from a form file: a value that breaks the range
    // with the others as they stand waits, and is read back, until a later one mends it.
    int min() const { return FViewRange ? FViewRange->Min : Min(); }
    void setMin(int Value) { SetRangeView(&TNotedRange::Min, Value); }
    int max() const { return FViewRange ? FViewRange->Max : Max(); }
    void setMax(int Value) { SetRangeView(&TNotedRange::Max, Value); }
    int position() const { return FViewRange ? FViewRange->Pos : Pos(); }
    void setPosition(int Value) { SetRangeView(&TNotedRange::Pos, Value); }
    int pas() const { return FViewRange ? FViewRange->Pas : Pas(); }
    void setPas(int Value) { SetRangeView(&TNotedRange::Pas, Value); }

    // The rail's width, or a usual one, by a thumb and a line of labels.
    QSize sizeHint() const override
    {
        return {FLine->Empty() ? 150 : FLine->Width(), TrackBarMath::AutoHeight(14, FTrack->Height())};
    }

signals:
    // Pos changed: by a release, by its writer, or by a writer of Min, Max or Pas that moved it.
    void positionChanged(int Position);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The four range values as a form file sets them, taken together by Loaded.
    struct TNotedRange {
        int Min;
        int Max;
        int Pos;
        int Pas;
    };
    TNotedRange& NotedRange();
    void SetRangeView(int TNotedRange::*Field, int Value);

    TPicture* LookLine() const { return FEnabled ? FLine.get() : FLineDisabled.get(); }
    TPicture* LookTrack() const { return FEnabled ? FTrack.get() : FTrackDisabled.get(); }
    TFont* LookFont() const { return FEnabled ? FFont.get() : FFontDisabled.get(); }
    void SizeWidthToLook();
    void SizeHeightToLook();
    void SetSteps(const TrackBarMath::TSteps& Steps);
    // Raises positionChanged when Pos reads otherwise than Before.
    void TellPosition(int Before);
    QString LabelOf(int Step) const;

    std::unique_ptr<TPicture> FLine;
    std::unique_ptr<TPicture> FTrack;
    std::unique_ptr<TPicture> FLineDisabled;
    std::unique_ptr<TPicture> FTrackDisabled;
    int FMinStep = 0;
    int FMaxStep = 4;
    int FPosStep = 2;
    int FPas = 1;
    bool FAutoSize = false;
    bool FEnabled = false;
    QString FBeforeText;
    QString FAfterText;
    std::optional<TNotedRange> FNotedRange;
    std::optional<TNotedRange> FViewRange;
};
