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
// Every label is drawn, however narrow a step, up to TrackBarMath::kMaxMiddleLabels middle labels;
// beyond that bound on a paint's work only the first and the last label are drawn.
#include "controls/SystemColors.h"
#include "controls/TrackBarMath.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>
#include <optional>

class TImageTrackBar : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TPicture* Line READ Line WRITE SetLine DESIGNABLE false)
    Q_PROPERTY(TPicture* Track READ Track WRITE SetTrack DESIGNABLE false)
    Q_PROPERTY(int Min READ Min WRITE SetMin DESIGNABLE false)
    Q_PROPERTY(int Max READ Max WRITE SetMax DESIGNABLE false)
    Q_PROPERTY(int Pos READ Pos WRITE SetPos DESIGNABLE false)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont DESIGNABLE false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize DESIGNABLE false)
    Q_PROPERTY(int Pas READ Pas WRITE SetPas DESIGNABLE false)
    Q_PROPERTY(QString BeforeText READ BeforeText WRITE SetBeforeText DESIGNABLE false)
    Q_PROPERTY(QString AfterText READ AfterText WRITE SetAfterText DESIGNABLE false)
    Q_PROPERTY(TFont* FontDisabled READ FontDisabled WRITE SetFontDisabled DESIGNABLE false)
    Q_PROPERTY(TPicture* LineDisabled READ LineDisabled WRITE SetLineDisabled DESIGNABLE false)
    Q_PROPERTY(TPicture* TrackDisabled READ TrackDisabled WRITE SetTrackDisabled DESIGNABLE false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled DESIGNABLE false)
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
    // Qt-typed views of the published properties, for Qt Designer and uic; form files never see them.
    Q_PROPERTY(QPixmap line READ line WRITE setLine)
    Q_PROPERTY(QPixmap track READ track WRITE setTrack)
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(int pas READ pas WRITE setPas)
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont)
    Q_PROPERTY(QColor labelFontColor READ labelFontColor WRITE setLabelFontColor)
    Q_PROPERTY(SystemColors::TSystemColor labelFontSystemColor READ labelFontSystemColor WRITE setLabelFontSystemColor)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QString beforeText READ beforeText WRITE setBeforeText)
    Q_PROPERTY(QString afterText READ afterText WRITE setAfterText)
    Q_PROPERTY(QFont fontDisabled READ fontDisabled WRITE setFontDisabled)
    Q_PROPERTY(QColor fontDisabledColor READ fontDisabledColor WRITE setFontDisabledColor)
    Q_PROPERTY(SystemColors::TSystemColor fontDisabledSystemColor READ fontDisabledSystemColor WRITE
                   setFontDisabledSystemColor)
    Q_PROPERTY(QPixmap lineDisabled READ lineDisabled WRITE setLineDisabled)
    Q_PROPERTY(QPixmap trackDisabled READ trackDisabled WRITE setTrackDisabled)
    Q_PROPERTY(bool controlEnabled READ controlEnabled WRITE setControlEnabled)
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
    QPixmap line() const { return PixmapOf(Line()); }
    void setLine(const QPixmap& Value) { SetLine(PictureOf(Value).get()); }
    QPixmap track() const { return PixmapOf(Track()); }
    void setTrack(const QPixmap& Value) { SetTrack(PictureOf(Value).get()); }
    QFont labelFont() const { return QFontOf(Font()); }
    void setLabelFont(const QFont& Value) { SetFont(FontOf(Value, Font()->Color()).get()); }
    QColor labelFontColor() const { return QColorOf(Font()->Color()); }
    void setLabelFontColor(const QColor& Value) { SetFont(FontWithColor(Font(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor labelFontSystemColor() const { return SystemColors::NameOf(Font()->Color()); }
    void setLabelFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetFont(FontWithColor(Font(), SystemColors::Choose(Font()->Color(), Value)).get());
    }
    bool autoSize() const { return AutoSize(); }
    void setAutoSize(bool Value) { SetAutoSize(Value); }
    QString beforeText() const { return BeforeText(); }
    void setBeforeText(const QString& Value) { SetBeforeText(Value); }
    QString afterText() const { return AfterText(); }
    void setAfterText(const QString& Value) { SetAfterText(Value); }
    QFont fontDisabled() const { return QFontOf(FontDisabled()); }
    void setFontDisabled(const QFont& Value) { SetFontDisabled(FontOf(Value, FontDisabled()->Color()).get()); }
    QColor fontDisabledColor() const { return QColorOf(FontDisabled()->Color()); }
    void setFontDisabledColor(const QColor& Value)
    {
        SetFontDisabled(FontWithColor(FontDisabled(), ColorOf(Value)).get());
    }
    SystemColors::TSystemColor fontDisabledSystemColor() const { return SystemColors::NameOf(FontDisabled()->Color()); }
    void setFontDisabledSystemColor(SystemColors::TSystemColor Value)
    {
        SetFontDisabled(FontWithColor(FontDisabled(), SystemColors::Choose(FontDisabled()->Color(), Value)).get());
    }
    QPixmap lineDisabled() const { return PixmapOf(LineDisabled()); }
    void setLineDisabled(const QPixmap& Value) { SetLineDisabled(PictureOf(Value).get()); }
    QPixmap trackDisabled() const { return PixmapOf(TrackDisabled()); }
    void setTrackDisabled(const QPixmap& Value) { SetTrackDisabled(PictureOf(Value).get()); }
    bool controlEnabled() const { return Enabled(); }
    void setControlEnabled(bool Value) { SetEnabled(Value); }

    // The rail's width, or a usual one, by a thumb and a line of labels.
    QSize sizeHint() const override
    {
        return {FLine->Empty() ? 150 : FLine->Width(), TrackBarMath::AutoHeight(14, FTrack->Height())};
    }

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
    std::optional<TNotedRange> FViewRange;
};
