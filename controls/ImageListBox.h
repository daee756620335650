#pragma once
// A list box drawn entirely from pictures and fonts. Each entry is one row: the Background
// picture, an icon from the image list Icons, a main and a sub text in two fonts, and a check
// box picture; the selected entry carries the ArrowSelectedItem picture. When the entries are
// higher than the control, the picture scroll bar is drawn over the rows at the right edge.
//
// It reacts to the mouse only. A press in the item area selects the row under it and toggles a
// check box hit by it; a press on the strip at the right edge (as wide as ElevatorUpPart) is a
// press on the scroll bar, drawn or not; dragging the elevator and turning the wheel scroll too. A
// wheel turned where the list cannot move (too few entries, or already at that end) goes on to
// the parent.
// The owner learns of presses through OnMouseDown (after the list box has acted), OnClick and
// OnMouseUp, and reads Selected and the entries.
//
// Rows: row pitch P = height of Background + VerticalSpacing; V = floor(Height / P) rows are
// drawn from the first visible entry TopIndex. A row pitch of 0 shows no row, selects nothing and
// leaves only the strip's presses, as a list box lower than one row does.
//
// Pictures and fonts are copied in when written; changing an owned one in place repaints nothing.
// Icons is only referred to: when that image list is destroyed the list box forgets it and draws
// no icons. The entries belong to the list box and are never written to a form file.
#include "controls/PictureScrollBar.h"
#include "controls/SystemColors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct TImageListBoxEntry {
    QString MainText;
    QString SubText;
    int IconIndex = -1; // none
    quint32 Spare = 0;  // the owner's own; the list box never reads or writes it
    bool Checked = false;
};

class TImageListBox : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick DESIGNABLE false)
    Q_PROPERTY(TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown DESIGNABLE false)
    Q_PROPERTY(TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp DESIGNABLE false)
    Q_PROPERTY(TPicture* Background READ Background WRITE SetBackground DESIGNABLE false)
    Q_PROPERTY(TPicture* UpArrow_Up READ UpArrow_Up WRITE SetUpArrow_Up DESIGNABLE false)
    Q_PROPERTY(TPicture* UpArrow_Down READ UpArrow_Down WRITE SetUpArrow_Down DESIGNABLE false)
    Q_PROPERTY(TPicture* DownArrow_Up READ DownArrow_Up WRITE SetDownArrow_Up DESIGNABLE false)
    Q_PROPERTY(TPicture* DownArrow_Down READ DownArrow_Down WRITE SetDownArrow_Down DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorUpPart READ ElevatorUpPart WRITE SetElevatorUpPart DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorMiddlePart READ ElevatorMiddlePart WRITE SetElevatorMiddlePart DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorDownPart READ ElevatorDownPart WRITE SetElevatorDownPart DESIGNABLE false)
    Q_PROPERTY(TImageList* Icons READ Icons WRITE SetIcons DESIGNABLE false)
    Q_PROPERTY(TPicture* ArrowSelectedItem READ ArrowSelectedItem WRITE SetArrowSelectedItem DESIGNABLE false)
    Q_PROPERTY(int VerticalSpacing READ VerticalSpacing WRITE SetVerticalSpacing DESIGNABLE false)
    Q_PROPERTY(int HorizontalBorder READ HorizontalBorder WRITE SetHorizontalBorder DESIGNABLE false)
    Q_PROPERTY(int MainTextPosX READ MainTextPosX WRITE SetMainTextPosX DESIGNABLE false)
    Q_PROPERTY(int MainTextPosY READ MainTextPosY WRITE SetMainTextPosY DESIGNABLE false)
    Q_PROPERTY(int SubTextPosX READ SubTextPosX WRITE SetSubTextPosX DESIGNABLE false)
    Q_PROPERTY(int SubTextPosY READ SubTextPosY WRITE SetSubTextPosY DESIGNABLE false)
    Q_PROPERTY(TFont* MainFont READ MainFont WRITE SetMainFont DESIGNABLE false)
    Q_PROPERTY(TFont* SubFont READ SubFont WRITE SetSubFont DESIGNABLE false)
    Q_PROPERTY(int IconSpacingBorder READ IconSpacingBorder WRITE SetIconSpacingBorder DESIGNABLE false)
    Q_PROPERTY(TPicture* ScrollBackground READ ScrollBackground WRITE SetScrollBackground DESIGNABLE false)
    Q_PROPERTY(int ArrowPosX READ ArrowPosX WRITE SetArrowPosX DESIGNABLE false)
    Q_PROPERTY(int ArrowPosY READ ArrowPosY WRITE SetArrowPosY DESIGNABLE false)
    Q_PROPERTY(int Selected READ Selected WRITE SetSelected DESIGNABLE false)
    Q_PROPERTY(TPicture* CaseChecked READ CaseChecked WRITE SetCaseChecked DESIGNABLE false)
    Q_PROPERTY(TPicture* CaseNotChecked READ CaseNotChecked WRITE SetCaseNotChecked DESIGNABLE false)
    Q_PROPERTY(int CasePosX READ CasePosX WRITE SetCasePosX DESIGNABLE false)
    Q_PROPERTY(int CasePosY READ CasePosY WRITE SetCasePosY DESIGNABLE false)
    Q_CLASSINFO("default:VerticalSpacing", "0")
    Q_CLASSINFO("default:HorizontalBorder", "0")
    Q_CLASSINFO("default:MainTextPosX", "0")
    Q_CLASSINFO("default:MainTextPosY", "0")
    Q_CLASSINFO("default:SubTextPosX", "0")
    Q_CLASSINFO("default:SubTextPosY", "0")
    Q_CLASSINFO("default:IconSpacingBorder", "0")
    Q_CLASSINFO("default:ArrowPosX", "0")
    Q_CLASSINFO("default:ArrowPosY", "0")
    Q_CLASSINFO("default:Selected", "0")
    Q_CLASSINFO("default:CasePosX", "0")
    Q_CLASSINFO("default:CasePosY", "0")
    // Qt-typed views of the published properties, for Qt Designer and uic; form files never see them.
    Q_PROPERTY(QPixmap background READ background WRITE setBackground)
    Q_PROPERTY(QPixmap upArrow_Up READ upArrow_Up WRITE setUpArrow_Up)
    Q_PROPERTY(QPixmap upArrow_Down READ upArrow_Down WRITE setUpArrow_Down)
    Q_PROPERTY(QPixmap downArrow_Up READ downArrow_Up WRITE setDownArrow_Up)
    Q_PROPERTY(QPixmap downArrow_Down READ downArrow_Down WRITE setDownArrow_Down)
    Q_PROPERTY(QPixmap elevatorUpPart READ elevatorUpPart WRITE setElevatorUpPart)
    Q_PROPERTY(QPixmap elevatorMiddlePart READ elevatorMiddlePart WRITE setElevatorMiddlePart)
    Q_PROPERTY(QPixmap elevatorDownPart READ elevatorDownPart WRITE setElevatorDownPart)
    Q_PROPERTY(QPixmap arrowSelectedItem READ arrowSelectedItem WRITE setArrowSelectedItem)
    Q_PROPERTY(QPixmap iconStrip READ iconStrip WRITE setIconStrip)
    Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)
    Q_PROPERTY(int horizontalBorder READ horizontalBorder WRITE setHorizontalBorder)
    Q_PROPERTY(int mainTextPosX READ mainTextPosX WRITE setMainTextPosX)
    Q_PROPERTY(int mainTextPosY READ mainTextPosY WRITE setMainTextPosY)
    Q_PROPERTY(int subTextPosX READ subTextPosX WRITE setSubTextPosX)
    Q_PROPERTY(int subTextPosY READ subTextPosY WRITE setSubTextPosY)
    Q_PROPERTY(QFont mainFont READ mainFont WRITE setMainFont)
    Q_PROPERTY(QColor mainFontColor READ mainFontColor WRITE setMainFontColor)
    Q_PROPERTY(SystemColors::TSystemColor mainFontSystemColor READ mainFontSystemColor WRITE setMainFontSystemColor)
    Q_PROPERTY(QFont subFont READ subFont WRITE setSubFont)
    Q_PROPERTY(QColor subFontColor READ subFontColor WRITE setSubFontColor)
    Q_PROPERTY(SystemColors::TSystemColor subFontSystemColor READ subFontSystemColor WRITE setSubFontSystemColor)
    Q_PROPERTY(int iconSpacingBorder READ iconSpacingBorder WRITE setIconSpacingBorder)
    Q_PROPERTY(QPixmap scrollBackground READ scrollBackground WRITE setScrollBackground)
    Q_PROPERTY(int arrowPosX READ arrowPosX WRITE setArrowPosX)
    Q_PROPERTY(int arrowPosY READ arrowPosY WRITE setArrowPosY)
    Q_PROPERTY(int selected READ selected WRITE setSelected)
    Q_PROPERTY(QPixmap caseChecked READ caseChecked WRITE setCaseChecked)
    Q_PROPERTY(QPixmap caseNotChecked READ caseNotChecked WRITE setCaseNotChecked)
    Q_PROPERTY(int casePosX READ casePosX WRITE setCasePosX)
    Q_PROPERTY(int casePosY READ casePosY WRITE setCasePosY)
public:
    explicit TImageListBox(TOwnerOrParent Creator);
    ~TImageListBox() override;

    // A new entry with empty texts, IconIndex -1 and Checked false, at the end. The first entry
    // becomes the selected one. Nothing is repainted: fill the entry in, then Invalidate.
    TImageListBoxEntry* AddItem();
    // Null when Index is out of range.
    TImageListBoxEntry* GetItem(int Index) const;
    // Removes and frees the entry (nothing when Index is out of range); Selected stays within
    // the entries and the first visible entry comes back to at most max(0, count - V), so that
    // entries added later show at once.
    void DeleteItem(int Index);
    int GetCount() const { return int(FItems.size()); }
    // Removes every entry, with DeleteItem's rules: Selected ends at -1.
    void Clear();
    // The entry shown in the first row, the scroll position.
    int TopIndex() const { return FTopIndex; }

    TPicture* Background() const { return FBackground.get(); }
    void SetBackground(TPicture* Value) { AssignPicture(*FBackground, Value); }
    TPicture* UpArrow_Up() const { return FUpArrow_Up.get(); }
    void SetUpArrow_Up(TPicture* Value) { AssignPicture(*FUpArrow_Up, Value); }
    TPicture* UpArrow_Down() const { return FUpArrow_Down.get(); }
    void SetUpArrow_Down(TPicture* Value) { AssignPicture(*FUpArrow_Down, Value); }
    TPicture* DownArrow_Up() const { return FDownArrow_Up.get(); }
    void SetDownArrow_Up(TPicture* Value) { AssignPicture(*FDownArrow_Up, Value); }
    TPicture* DownArrow_Down() const { return FDownArrow_Down.get(); }
    void SetDownArrow_Down(TPicture* Value) { AssignPicture(*FDownArrow_Down, Value); }
    TPicture* ElevatorUpPart() const { return FElevatorUpPart.get(); }
    void SetElevatorUpPart(TPicture* Value) { AssignPicture(*FElevatorUpPart, Value); }
    TPicture* ElevatorMiddlePart() const { return FElevatorMiddlePart.get(); }
    void SetElevatorMiddlePart(TPicture* Value) { AssignPicture(*FElevatorMiddlePart, Value); }
    TPicture* ElevatorDownPart() const { return FElevatorDownPart.get(); }
    void SetElevatorDownPart(TPicture* Value) { AssignPicture(*FElevatorDownPart, Value); }
    TPicture* ArrowSelectedItem() const { return FArrowSelectedItem.get(); }
    void SetArrowSelectedItem(TPicture* Value) { AssignPicture(*FArrowSelectedItem, Value); }
    TPicture* ScrollBackground() const { return FScrollBackground.get(); }
    void SetScrollBackground(TPicture* Value) { AssignPicture(*FScrollBackground, Value); }
    TPicture* CaseChecked() const { return FCaseChecked.get(); }
    void SetCaseChecked(TPicture* Value) { AssignPicture(*FCaseChecked, Value); }
    TPicture* CaseNotChecked() const { return FCaseNotChecked.get(); }
    void SetCaseNotChecked(TPicture* Value) { AssignPicture(*FCaseNotChecked, Value); }

    TFont* MainFont() const { return FMainFont.get(); }
    void SetMainFont(TFont* Value);
    TFont* SubFont() const { return FSubFont.get(); }
    void SetSubFont(TFont* Value);

    TImageList* Icons() const { return FIcons; }
    void SetIcons(TImageList* Value);

    // 0 or more, and a change; anything else is ignored.
    int VerticalSpacing() const { return FVerticalSpacing; }
    void SetVerticalSpacing(int Value);
    int HorizontalBorder() const { return FHorizontalBorder; }
    void SetHorizontalBorder(int Value);
    int IconSpacingBorder() const { return FIconSpacingBorder; }
    void SetIconSpacingBorder(int Value);
    // 0 or more; repainted also when unchanged.
    int MainTextPosX() const { return FMainTextPosX; }
    void SetMainTextPosX(int Value);
    int MainTextPosY() const { return FMainTextPosY; }
    void SetMainTextPosY(int Value);
    int SubTextPosX() const { return FSubTextPosX; }
    void SetSubTextPosX(int Value);
    int SubTextPosY() const { return FSubTextPosY; }
    void SetSubTextPosY(int Value);
    // Any change, negative values included.
    int ArrowPosX() const { return FArrowPosX; }
    void SetArrowPosX(int Value);
    int ArrowPosY() const { return FArrowPosY; }
    void SetArrowPosY(int Value);
    int CasePosX() const { return FCasePosX; }
    void SetCasePosX(int Value);
    int CasePosY() const { return FCasePosY; }
    void SetCasePosY(int Value);
    // From -1 (none) to the entry count - 1, and a change.
    int Selected() const { return FSelected; }
    void SetSelected(int Value);

    // The views' readers and writers, each going through the published property's own.
    // Icons as one picture of square images side by side, each as wide as the picture is high,
    // held in an image list of the list box's own; a null pixmap takes the icons away.
    QPixmap iconStrip() const { return FIconStrip ? PixmapOf(FIconStrip->Images()) : QPixmap(); }
    void setIconStrip(const QPixmap& Value);
    QPixmap background() const { return PixmapOf(Background()); }
    void setBackground(const QPixmap& Value) { SetBackground(PictureOf(Value).get()); }
    QPixmap upArrow_Up() const { return PixmapOf(UpArrow_Up()); }
    void setUpArrow_Up(const QPixmap& Value) { SetUpArrow_Up(PictureOf(Value).get()); }
    QPixmap upArrow_Down() const { return PixmapOf(UpArrow_Down()); }
    void setUpArrow_Down(const QPixmap& Value) { SetUpArrow_Down(PictureOf(Value).get()); }
    QPixmap downArrow_Up() const { return PixmapOf(DownArrow_Up()); }
    void setDownArrow_Up(const QPixmap& Value) { SetDownArrow_Up(PictureOf(Value).get()); }
    QPixmap downArrow_Down() const { return PixmapOf(DownArrow_Down()); }
    void setDownArrow_Down(const QPixmap& Value) { SetDownArrow_Down(PictureOf(Value).get()); }
    QPixmap elevatorUpPart() const { return PixmapOf(ElevatorUpPart()); }
    void setElevatorUpPart(const QPixmap& Value) { SetElevatorUpPart(PictureOf(Value).get()); }
    QPixmap elevatorMiddlePart() const { return PixmapOf(ElevatorMiddlePart()); }
    void setElevatorMiddlePart(const QPixmap& Value) { SetElevatorMiddlePart(PictureOf(Value).get()); }
    QPixmap elevatorDownPart() const { return PixmapOf(ElevatorDownPart()); }
    void setElevatorDownPart(const QPixmap& Value) { SetElevatorDownPart(PictureOf(Value).get()); }
    QPixmap arrowSelectedItem() const { return PixmapOf(ArrowSelectedItem()); }
    void setArrowSelectedItem(const QPixmap& Value) { SetArrowSelectedItem(PictureOf(Value).get()); }
    int verticalSpacing() const { return VerticalSpacing(); }
    void setVerticalSpacing(int Value) { SetVerticalSpacing(Value); }
    int horizontalBorder() const { return HorizontalBorder(); }
    void setHorizontalBorder(int Value) { SetHorizontalBorder(Value); }
    int mainTextPosX() const { return MainTextPosX(); }
    void setMainTextPosX(int Value) { SetMainTextPosX(Value); }
    int mainTextPosY() const { return MainTextPosY(); }
    void setMainTextPosY(int Value) { SetMainTextPosY(Value); }
    int subTextPosX() const { return SubTextPosX(); }
    void setSubTextPosX(int Value) { SetSubTextPosX(Value); }
    int subTextPosY() const { return SubTextPosY(); }
    void setSubTextPosY(int Value) { SetSubTextPosY(Value); }
    QFont mainFont() const { return QFontOf(MainFont()); }
    void setMainFont(const QFont& Value) { SetMainFont(FontOf(Value, MainFont()->Color()).get()); }
    QColor mainFontColor() const { return QColorOf(MainFont()->Color()); }
    void setMainFontColor(const QColor& Value) { SetMainFont(FontWithColor(MainFont(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor mainFontSystemColor() const { return SystemColors::NameOf(MainFont()->Color()); }
    void setMainFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetMainFont(FontWithColor(MainFont(), SystemColors::Choose(MainFont()->Color(), Value)).get());
    }
    QFont subFont() const { return QFontOf(SubFont()); }
    void setSubFont(const QFont& Value) { SetSubFont(FontOf(Value, SubFont()->Color()).get()); }
    QColor subFontColor() const { return QColorOf(SubFont()->Color()); }
    void setSubFontColor(const QColor& Value) { SetSubFont(FontWithColor(SubFont(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor subFontSystemColor() const { return SystemColors::NameOf(SubFont()->Color()); }
    void setSubFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetSubFont(FontWithColor(SubFont(), SystemColors::Choose(SubFont()->Color(), Value)).get());
    }
    int iconSpacingBorder() const { return IconSpacingBorder(); }
    void setIconSpacingBorder(int Value) { SetIconSpacingBorder(Value); }
    QPixmap scrollBackground() const { return PixmapOf(ScrollBackground()); }
    void setScrollBackground(const QPixmap& Value) { SetScrollBackground(PictureOf(Value).get()); }
    int arrowPosX() const { return ArrowPosX(); }
    void setArrowPosX(int Value) { SetArrowPosX(Value); }
    int arrowPosY() const { return ArrowPosY(); }
    void setArrowPosY(int Value) { SetArrowPosY(Value); }
    int selected() const { return Selected(); }
    void setSelected(int Value) { SetSelected(Value); }
    QPixmap caseChecked() const { return PixmapOf(CaseChecked()); }
    void setCaseChecked(const QPixmap& Value) { SetCaseChecked(PictureOf(Value).get()); }
    QPixmap caseNotChecked() const { return PixmapOf(CaseNotChecked()); }
    void setCaseNotChecked(const QPixmap& Value) { SetCaseNotChecked(PictureOf(Value).get()); }
    int casePosX() const { return CasePosX(); }
    void setCasePosX(int Value) { SetCasePosX(Value); }
    int casePosY() const { return CasePosY(); }
    void setCasePosY(int Value) { SetCasePosY(Value); }

    // Room for a few rows.
    QSize sizeHint() const override { return {160, 120}; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    bool MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    long long RowPitch() const;
    int VisibleRowCount() const;
    PictureScrollBar::TPictures ScrollBarPictures() const;
    void PaintRow(const TImageListBoxEntry& Entry, int Index, int Y);
    void PressItemArea(int X, int Y);
    void PressScrollBar(TMouseButton Button, int Y);
    void KeepTopInReach();

    std::unique_ptr<TPicture> FBackground;
    TImageList* FIcons = nullptr;
    std::unique_ptr<TPicture> FUpArrow_Up;
    std::unique_ptr<TPicture> FUpArrow_Down;
    std::unique_ptr<TPicture> FDownArrow_Up;
    std::unique_ptr<TPicture> FDownArrow_Down;
    std::unique_ptr<TPicture> FElevatorUpPart;
    std::unique_ptr<TPicture> FElevatorMiddlePart;
    std::unique_ptr<TPicture> FElevatorDownPart;
    std::unique_ptr<TPicture> FArrowSelectedItem;
    std::unique_ptr<TPicture> FScrollBackground;
    int FVerticalSpacing = 4;
    int FHorizontalBorder = 0;
    int FIconSpacingBorder = 0;
    int FMainTextPosX = 0;
    int FMainTextPosY = 0;
    int FSubTextPosX = 0;
    int FSubTextPosY = 0;
    std::unique_ptr<TFont> FMainFont;
    std::unique_ptr<TFont> FSubFont;
    int FSelected = -1;
    int FArrowPosX = 0;
    int FArrowPosY = 0;
    std::unique_ptr<TPicture> FCaseChecked;
    std::unique_ptr<TPicture> FCaseNotChecked;
    int FCasePosX = 0;
    int FCasePosY = 0;

    int FTopIndex = 0;
    std::vector<std::unique_ptr<TImageListBoxEntry>> FItems;
    // The part hit by the current press, as the scroll bar draws it.
    PictureScrollBar::THit FPressedPart = PictureScrollBar::THit::Nothing;
    bool FMouseHeld = false;

    // A press on the elevator: the button that holds it, and where the pointer and the
    // elevator's top were, so that the elevator follows the pointer.
    struct TElevatorDrag {
        TMouseButton Button;
        int PressY;
        int ElevatorTop;
    };
    std::optional<TElevatorDrag> FDrag;
    int FWheelDelta = 0; // what the wheel turned short of a notch
    std::unique_ptr<TImageList> FIconStrip;
};
