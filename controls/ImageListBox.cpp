#include "controls/ImageListBox.h"
#include "platform/widgets/Mouse.h"
#include <QPointer>
#include <algorithm>
#include <climits>

namespace {

TShiftState ShiftOf(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
    }
    return ssLeft;
}

constexpr int kWheelNotch = 120;

}

TImageListBox::TImageListBox(TOwnerOrParent Creator) : TGraphicControl(Creator)
{
}

TImageListBox::~TImageListBox()
{
    SetIcons(nullptr);
}

void TImageListBox::setIconStrip(const QPixmap& Value)
{
    std::unique_ptr<TImageList> strip;
    if (!Value.isNull()) {
        strip = std::make_unique<TImageList>(nullptr);
        strip->SetWidth(Value.height());
        strip->SetHeight(Value.height());
        strip->SetImages(PictureOf(Value).get());
    }
    if (strip || FIcons == FIconStrip.get())
        SetIcons(strip.get());
    // The old strip goes once nothing refers to it.
    FIconStrip = std::move(strip);
}

TImageListBoxEntry* TImageListBox::AddItem()
{
    FItems.push_back(std::make_unique<TImageListBoxEntry>());
    TImageListBoxEntry* entry = FItems.back().get();
    if (FItems.size() == 1)
        Select(0);
    return entry;
}

TImageListBoxEntry* TImageListBox::GetItem(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return FItems[size_t(Index)].get();
}

void TImageListBox::DeleteItem(int Index)
{
    if (Index < 0 || Index >= GetCount())
        return;
    FItems.erase(FItems.begin() + Index);
    KeepTopInReach();
    Invalidate();
    if (FSelected >= GetCount())
        Select(GetCount() - 1);
}

void TImageListBox::Clear()
{
    // Removing the entries one by one from the front, all at once here: the same end, without
    // moving the rest at every step.
    if (FItems.empty())
        return;
    FItems.clear();
    KeepTopInReach();
    Invalidate();
    Select(-1);
}

void TImageListBox::Select(int Index)
{
    if (Index == FSelected)
        return;
    FSelected = Index;
    emit selectedChanged(FSelected);
}

QString TImageListBox::ItemOf(const TImageListBoxEntry& Entry)
{
    QStringList fields {Entry.MainText, Entry.SubText, QString::number(Entry.IconIndex),
                        Entry.Checked ? QStringLiteral("1") : QString()};
    const QStringList fresh {QString(), QString(), QStringLiteral("-1"), QString()};
    while (fields.size() > 1 && fields.last() == fresh[fields.size() - 1])
        fields.removeLast();
    return fields.join(QLatin1Char('\t'));
}

TImageListBoxEntry TImageListBox::EntryOf(const QString& Item)
{
    const QStringList fields = Item.split(QLatin1Char('\t'));
    TImageListBoxEntry entry;
    entry.MainText = fields.value(0);
    entry.SubText = fields.value(1);
    bool number = false;
    const int icon = fields.value(2).toInt(&number);
    entry.IconIndex = number ? icon : -1;
    entry.Checked = fields.value(3) == QLatin1String("1");
    return entry;
}

QStringList TImageListBox::items() const
{
    QStringList items;
    for (const auto& entry : FItems)
        items << ItemOf(*entry);
    return items;
}

void TImageListBox::setItems(const QStringList& Value)
{
    const bool hadNone = FItems.empty();
    FItems.clear();
    for (const QString& item : Value)
        FItems.push_back(std::make_unique<TImageListBoxEntry>(EntryOf(item)));
    KeepTopInReach();
    Invalidate();
    Select(hadNone && !FItems.empty() ? 0 : std::min(FSelected, GetCount() - 1));
}

void TImageListBox::KeepTopInReach()
{
    const int last = std::max(0, GetCount() - VisibleRowCount());
    FTopIndex = std::min(FTopIndex, last);
}

void TImageListBox::SetIcons(TImageList* Value)
{
    if (FIcons && FIcons != Value)
        RemoveFreeNotification(FIcons);
    FIcons = Value;
    if (FIcons)
        FreeNotification(FIcons);
    Invalidate();
}

void TImageListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && FIcons && AComponent == FIcons) {
        FIcons = nullptr;
        Invalidate();
    }
}

void TImageListBox::SetVerticalSpacing(int Value)
{
    if (Value >= 0)
        StoreChanged(FVerticalSpacing, Value);
}

void TImageListBox::SetHorizontalBorder(int Value)
{
    if (Value >= 0)
        StoreChanged(FHorizontalBorder, Value);
}

void TImageListBox::SetIconSpacingBorder(int Value)
{
    if (Value >= 0)
        StoreChanged(FIconSpacingBorder, Value);
}

void TImageListBox::SetMainTextPosX(int Value)
{
    if (Value < 0)
        return;
    FMainTextPosX = Value;
    Invalidate();
}

void TImageListBox::SetMainTextPosY(int Value)
{
    if (Value < 0)
        return;
    FMainTextPosY = Value;
    Invalidate();
}

void TImageListBox::SetSubTextPosX(int Value)
{
    if (Value < 0)
        return;
    FSubTextPosX = Value;
    Invalidate();
}

void TImageListBox::SetSubTextPosY(int Value)
{
    if (Value < 0)
        return;
    FSubTextPosY = Value;
    Invalidate();
}

void TImageListBox::SetArrowPosX(int Value)
{
    StoreChanged(FArrowPosX, Value);
}

void TImageListBox::SetArrowPosY(int Value)
{
    StoreChanged(FArrowPosY, Value);
}

void TImageListBox::SetCasePosX(int Value)
{
    StoreChanged(FCasePosX, Value);
}

void TImageListBox::SetCasePosY(int Value)
{
    StoreChanged(FCasePosY, Value);
}

void TImageListBox::SetSelected(int Value)
{
    if (Value >= -1 && Value < GetCount())
        if (StoreChanged(FSelected, Value))
            emit selectedChanged(FSelected);
}

long long TImageListBox::RowPitch() const
{
    return (long long)FBackground->Height() + FVerticalSpacing;
}

int TImageListBox::VisibleRowCount() const
{
    return PictureScrollBar::VisibleRows(Height(), int(std::min<long long>(RowPitch(), INT_MAX)));
}

PictureScrollBar::TPictures TImageListBox::ScrollBarPictures() const
{
    return {FUpArrow_Up.get(),     FUpArrow_Down.get(),       FDownArrow_Up.get(),     FDownArrow_Down.get(),
            FElevatorUpPart.get(), FElevatorMiddlePart.get(), FElevatorDownPart.get(), FScrollBackground.get()};
}

void TImageListBox::Paint()
{
    TCanvas* canvas = Canvas();
    // Texts go on without a background box; the list box fills nothing of its own.
    canvas->Brush().Style = TBrushStyle::bsClear;
    canvas->Pen().Style = TPenStyle::psClear;

    const long long pitch = RowPitch();
    const int visible = VisibleRowCount();
    // Only the visible rows are visited, whatever the number of entries.
    const int end = int(std::min<long long>(GetCount(), (long long)FTopIndex + visible));
    long long y = FVerticalSpacing;
    for (int i = FTopIndex; i < end; ++i, y += pitch)
        PaintRow(*FItems[size_t(i)], i, int(y));

    if (pitch * GetCount() - FVerticalSpacing > Height())
        PictureScrollBar::Paint(canvas, ScrollBarPictures(), Width(), Height(), GetCount(), visible, FTopIndex,
                                FPressedPart);
}

void TImageListBox::PaintRow(const TImageListBoxEntry& Entry, int Index, int Y)
{
    TCanvas* canvas = Canvas();
    canvas->Draw(FHorizontalBorder, Y, FBackground->Graphic());
    if (FIcons && Entry.IconIndex < FIcons->Count())
        FIcons->Draw(canvas, ClampToInt((long long)FHorizontalBorder + FIconSpacingBorder),
                     ClampToInt((long long)Y + FIconSpacingBorder), Entry.IconIndex, true);
    canvas->Font()->Assign(FMainFont.get());
    canvas->TextOut(ClampToInt((long long)FHorizontalBorder + FMainTextPosX), ClampToInt((long long)Y + FMainTextPosY),
                    Entry.MainText);
    canvas->Font()->Assign(FSubFont.get());
    canvas->TextOut(ClampToInt((long long)FHorizontalBorder + FSubTextPosX), ClampToInt((long long)Y + FSubTextPosY),
                    Entry.SubText);
    if (Index == FSelected)
        canvas->Draw(FArrowPosX, ClampToInt((long long)Y + FArrowPosY), FArrowSelectedItem->Graphic());
    const TPicture& box = Entry.Checked ? *FCaseChecked : *FCaseNotChecked;
    canvas->Draw(FCasePosX, ClampToInt((long long)Y + FCasePosY), box.Graphic());
}

void TImageListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TImageListBox> alive(this);
    if (X < Width() - FElevatorUpPart->Width())
        PressItemArea(X, Y);
    else
        PressScrollBar(Button, Y);
    if (!alive)
        return;
    FMouseHeld = true;
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TImageListBox::PressItemArea(int X, int Y)
{
    FPressedPart = PictureScrollBar::THit::ItemArea;
    const long long pitch = RowPitch();
    if (pitch <= 0)
        return; // rows without height: there is no slot to hit
    const long long slot = Y / pitch;
    const long long index = FTopIndex + slot;
    if (index < 0 || index >= GetCount())
        return;
    TImageListBoxEntry& entry = *FItems[size_t(index)];
    // Both ends included: the box answers one pixel further right and lower than it is drawn.
    const long long boxLeft = FCasePosX;
    const long long boxTop = slot * pitch + FVerticalSpacing + FCasePosY;
    if (X >= boxLeft && X <= boxLeft + FCaseChecked->Width() && Y >= boxTop && Y <= boxTop + FCaseChecked->Height())
        entry.Checked = !entry.Checked;
    Invalidate();
    Select(int(index));
}

void TImageListBox::PressScrollBar(TMouseButton Button, int Y)
{
    using namespace PictureScrollBar;
    const TPictures pictures = ScrollBarPictures();
    const int arrow = ArrowHeight(pictures);
    const int visible = VisibleRowCount();
    const TElevator elevator = GetElevator(Height(), arrow, GetCount(), visible, FTopIndex);
    const THit hit = HitTest(Y, Height(), arrow, DownArrowHeight(pictures), elevator);
    // A page press leaves the pressed part as it was.
    if (hit != THit::PageUp && hit != THit::PageDown)
        FPressedPart = hit;
    if (hit == THit::Elevator)
        FDrag = TElevatorDrag {Button, Y, elevator.Top};
    const int top = TopIndexAfterPress(hit, GetCount(), visible, FTopIndex);
    const bool repaint = PressRepaints(hit, FTopIndex, top);
    FTopIndex = top;
    if (repaint)
        Invalidate();
}

void TImageListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    // The elevator follows the pointer while the button that pressed it is held.
    if (FDrag && FMouseHeld && FPressedPart == PictureScrollBar::THit::Elevator && (Shift & ShiftOf(FDrag->Button))) {
        const int elevatorTop = ClampToInt((long long)FDrag->ElevatorTop + Y - FDrag->PressY);
        const int arrow = PictureScrollBar::ArrowHeight(ScrollBarPictures());
        const int top
            = PictureScrollBar::TopIndexAtElevator(elevatorTop, Height(), arrow, GetCount(), VisibleRowCount());
        if (top != FTopIndex) {
            FTopIndex = top;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TImageListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FMouseHeld = false;
    FPressedPart = PictureScrollBar::THit::Nothing;
    FDrag.reset();
    Invalidate();
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

bool TImageListBox::MouseWheel(TShiftState, int WheelDelta, int, int)
{
    // Taken only when the list can move that way, so that a scrolling parent gets the wheel over
    // a list at its end or with nothing to scroll.
    const bool towardFirst = WheelDelta > 0;
    const bool canMove
        = towardFirst ? FTopIndex > 0
                      : PictureScrollBar::TopIndexAfterLines(GetCount(), VisibleRowCount(), FTopIndex, 1) != FTopIndex;
    if (!canMove) {
        FWheelDelta = 0;
        return false;
    }
    // Fine-grained wheels turn in parts of a notch; what falls short waits for the next turn.
    const long long turned = (long long)FWheelDelta + WheelDelta;
    const long long notches = turned / kWheelNotch;
    FWheelDelta = int(turned - notches * kWheelNotch);
    if (notches == 0)
        return true;
    // Turning away from the user scrolls toward the first entry.
    const int lines = ClampToInt(-notches * Mouse::WheelScrollLines());
    const int top = PictureScrollBar::TopIndexAfterLines(GetCount(), VisibleRowCount(), FTopIndex, lines);
    if (top != FTopIndex) {
        FTopIndex = top;
        Invalidate();
    }
    return true;
}
