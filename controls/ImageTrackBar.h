#pragma once
// A horizontal track bar drawn from pictures and fonts: the rail Line at the left edge, the thumb
// Track at the current value, and under them a row of labels, BeforeText + value + AfterText, one
// for every step from Min to Max. Values move in steps of Pas and are kept as step counts, so
// Min, Max and Pos always read as multiples of Pas. A button release anywhere moves the thumb to
// the step nearest to it; no event reports the change, the owner reads Pos.
//
// Enabled and AutoSize are the control's own flags. Enabled only chooses the look (Line, Track,
// Font or LineDisabled, TrackDisabled, FontDisabled): the base stays enabled and a disabled-
// looking track bar still follows the mouse. A new track bar has the disabled look.
//
// Writers of Min, Max, Pos and Pas ignore a value that would break Min < Max, Min <= Pos <= Max
// (they never clamp it). While a form file is read they only note their values, and Loaded takes
// the four together, so that every saved state comes back whatever order the file sets them in.
//
// Where the range holds more steps than the control has pixels, only the first and the last
// label are drawn: the middle ones would all fall on one place.
#include "controls/TrackBarMath.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>
#include <optional>

class TImageTrackBar : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TPicture* Line READ Line WRITE SetLine)
    Q_PROPERTY(TPicture* Track READ Track WRITE SetTrack)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Pos READ Pos WRITE SetPos)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(int Pas READ Pas WRITE SetPas)
    Q_PROPERTY(QString BeforeText READ BeforeText WRITE SetBeforeText)
    Q_PROPERTY(QString AfterText READ AfterText WRITE SetAfterText)
    Q_PROPERTY(TFont* FontDisabled READ FontDisabled WRITE SetFontDisabled)
    Q_PROPERTY(TPicture* LineDisabled READ LineDisabled WRITE SetLineDisabled)
    Q_PROPERTY(TPicture* TrackDisabled READ TrackDisabled WRITE SetTrackDisabled)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    // Each default is the value of a new track bar, so that a value left out of a form file is
    // the one the loaded track bar already holds.
    Q_CLASSINFO("default:Min", "0")
    Q_CLASSINFO("default:Max", "4")
    Q_CLASSINFO("default:Pos", "2")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:Pas", "1")
    Q_CLASSINFO("default:BeforeText", "''")
    Q_CLASSINFO("default:AfterText", "''")
    Q_CLASSINFO("default:Enabled", "False")
public:
    explicit TImageTrackBar(TComponent* AOwner);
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

    TFont* Font() const { return FFont.get(); }
    TFont* FontDisabled() const { return FFontDisabled.get(); }
    void SetFont(TFont* Value);
    void SetFontDisabled(TFont* Value);
    QString BeforeText() const { return FBeforeText; }
    QString AfterText() const { return FAfterText; }
    void SetBeforeText(const QString& Value);
    void SetAfterText(const QString& Value);

    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    void Loaded() override;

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

    TPicture* LookLine() const { return FEnabled ? FLine.get() : FLineDisabled.get(); }
    TPicture* LookTrack() const { return FEnabled ? FTrack.get() : FTrackDisabled.get(); }
    TFont* LookFont() const { return FEnabled ? FFont.get() : FFontDisabled.get(); }
    void SizeWidthToLook();
    void SizeHeightToLook();
    void SetSteps(const TrackBarMath::TSteps& Steps);
    QString LabelOf(int Step) const;

    std::unique_ptr<TPicture> FLine;
    std::unique_ptr<TPicture> FTrack;
    std::unique_ptr<TPicture> FLineDisabled;
    std::unique_ptr<TPicture> FTrackDisabled;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TFont> FFontDisabled;
    int FMinStep = 0;
    int FMaxStep = 4;
    int FPosStep = 2;
    int FPas = 1;
    bool FAutoSize = false;
    bool FEnabled = false;
    QString FBeforeText;
    QString FAfterText;
    std::optional<TNotedRange> FNotedRange;
};

// The unit's registration on the form designer's palette; the program itself never calls it.
namespace ImageTrackBar {
void Register();
}
