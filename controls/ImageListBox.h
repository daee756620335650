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
// OnMouseUp, and reads Selected and the entries; the Qt signal selectedChanged tells of every
// change of Selected.
//
// Rows: row pitch P = height of Background + VerticalSpacing; V = floor(Height / P) rows are
// drawn from the first visible entry TopIndex. A row pitch of 0 shows no row, selects nothing and
// leaves only the strip's presses, as a list box lower than one row does.
//
// Pictures and fonts are copied in when written; changing an owned one in place repaints nothing.
// Icons is only referred to: when that image list is destroyed the list box forgets it and draws
// no icons. The entries belong to the list box and are never written to a form file.
#include "controls/PictureScrollBar.h"
#include "controls/PublishedProperty.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <QStringList>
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
    PACK_PUBLISHED(TNotifyEvent, OnClick)
    PACK_PUBLISHED(TMouseEvent, OnMouseDown)
    PACK_PUBLISHED(TMouseEvent, OnMouseUp)
    // Before selected, so that uic's code chooses among the entries it has written.
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    PACK_PLAIN_PICTURE(Background, background)
    PACK_PLAIN_PICTURE(UpArrow_Up, upArrow_Up)
    PACK_PLAIN_PICTURE(UpArrow_Down, upArrow_Down)
    PACK_PLAIN_PICTURE(DownArrow_Up, downArrow_Up)
    PACK_PLAIN_PICTURE(DownArrow_Down, downArrow_Down)
    PACK_PLAIN_PICTURE(ElevatorUpPart, elevatorUpPart)
    PACK_PLAIN_PICTURE(ElevatorMiddlePart, elevatorMiddlePart)
    PACK_PLAIN_PICTURE(ElevatorDownPart, elevatorDownPart)
    // Viewed as one picture of square images side by side, see iconStrip.
    PACK_PUBLISHED(TImageList*, Icons)
    Q_PROPERTY(QPixmap iconStrip READ iconStrip WRITE setIconStrip)
    PACK_PLAIN_PICTURE(ArrowSelectedItem, arrowSelectedItem)
    PACK_VALUE(int, VerticalSpacing, verticalSpacing, "0")
    PACK_VALUE(int, HorizontalBorder, horizontalBorder, "0")
    PACK_VALUE(int, MainTextPosX, mainTextPosX, "0")
    PACK_VALUE(int, MainTextPosY, mainTextPosY, "0")
    PACK_VALUE(int, SubTextPosX, subTextPosX, "0")
    PACK_VALUE(int, SubTextPosY, subTextPosY, "0")
    PACK_PLAIN_FONT(MainFont, mainFont)
    PACK_PLAIN_FONT(SubFont, subFont)
    PACK_VALUE(int, IconSpacingBorder, iconSpacingBorder, "0")
    PACK_PLAIN_PICTURE(ScrollBackground, scrollBackground)
    PACK_VALUE(int, ArrowPosX, arrowPosX, "0")
    PACK_VALUE(int, ArrowPosY, arrowPosY, "0")
    PACK_VALUE(int, Selected, selected, "0", NOTIFY selectedChanged)
    PACK_PLAIN_PICTURE(CaseChecked, caseChecked)
    PACK_PLAIN_PICTURE(CaseNotChecked, caseNotChecked)
    PACK_VALUE(int, CasePosX, casePosX, "0")
    PACK_VALUE(int, CasePosY, casePosY, "0")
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

    // The entries as Qt's tools see them, one string an entry: its main text, then, after tabs,
    // its sub text, its icon index and 1 when it is checked. Fields left out take a new entry's
    // values (no sub text, icon -1, unchecked), as does an icon index that is no number; a tab
    // inside a text starts the next field. Writing them replaces every entry (Spare starts at 0),
    // keeps Selected while it names an entry, and otherwise follows DeleteItem and AddItem.
    QStringList items() const;
    void setItems(const QStringList& Value);
    // One entry as items writes it, and the entry such a string stands for.
    static QString ItemOf(const TImageListBoxEntry& Entry);
    static TImageListBoxEntry EntryOf(const QString& Item);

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

    // Room for a few rows.
    QSize sizeHint() const override { return {160, 120}; }

signals:
    // Selected changed: by a press, by its writer, or by adding the first entry or removing
    // entries; raised before OnMouseDown.
    void selectedChanged(int Selected);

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
    // Selected set directly, not through its writer, telling of a change.
    void Select(int Index);

    TImageList* FIcons = nullptr;
    int FVerticalSpacing = 4;
    int FHorizontalBorder = 0;
    int FIconSpacingBorder = 0;
    int FMainTextPosX = 0;
    int FMainTextPosY = 0;
    int FSubTextPosX = 0;
    int FSubTextPosY = 0;
    int FSelected = -1;
    int FArrowPosX = 0;
    int FArrowPosY = 0;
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
