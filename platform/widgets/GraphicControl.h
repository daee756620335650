#pragma once
// A control without a window of its own, painted on its canvas inside its parent, transparent
// (what lies beneath is painted first) and never focused. Its mouse behaviour is the window
// library's: a left press captures the mouse, and while the capture lasts every mouse message,
// whatever its button, goes to the capturing control; only the left button clicks; without a
// capture a message goes to the control under the pointer. Qt grabs the mouse for the first
// button pressed, whichever it is, so the layer routes each mouse event itself (RouteMouse).
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/Control.h"
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

// Whom a new control belongs to: an owner component, the window library's way (form files, our
// windows), or a parent widget, Qt's way (uic writes new TImageButton(parentWidget)). A class
// that is both, such as a form, is taken as the owner, and the control's parent is set apart.
class TOwnerOrParent {
public:
    TOwnerOrParent(std::nullptr_t) {}
    template <typename T>
    TOwnerOrParent(T* Object)
    {
        if constexpr (std::is_base_of_v<TComponent, T>) {
            Owner = Object;
        } else {
            static_assert(std::is_base_of_v<QWidget, T>, "a control belongs to a component or a widget");
            Parent = Object;
        }
    }
    TComponent* Owner = nullptr;
    QWidget* Parent = nullptr;
};

class TGraphicControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(QString helpKeyword READ helpKeyword WRITE setHelpKeyword)
    Q_PROPERTY(int helpContext READ helpContext WRITE setHelpContext)
public:
    explicit TGraphicControl(TOwnerOrParent Creator);
    ~TGraphicControl() override;

    // A sum or product of published values held to int: pixel places far out of range all mean
    // "off the control", and nothing converts out of range.
    static int ClampToInt(std::int64_t Value);

    TCanvas* Canvas() const { return FCanvas.get(); }
    // A deferred repaint: nothing is drawn before the next paint cycle.
    void Invalidate() { update(); }

    // Hands a mouse event that Qt gave Receiver (a graphic control or the window holding
    // some) to the graphic control the window library would give it; false when that is none.
    // A window of ours (the form) calls it from its own handlers, after its own checks; any
    // other parent of a graphic control gets an event filter that calls it.
    static bool RouteMouse(QWidget* Receiver, QMouseEvent* Event);

    // Shown in a form designer's form (not in its preview): a control that draws nothing gets a
    // dashed outline, and its automatic size never makes it 0 wide or high, so that it can still
    // be seen and picked.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value);

    // Properties in Qt's own types and names (lower-case first, with set... writers, as uic writes
    // them) are views of the published ones for Qt's tools; form files never see them.
    int tag() const { return Tag(); }
    void setTag(int Value) { SetTag(Value); }
    QString hint() const { return Hint(); }
    void setHint(const QString& Value) { SetHint(Value); }
    QString helpKeyword() const { return HelpKeyword(); }
    void setHelpKeyword(const QString& Value) { SetHelpKeyword(Value); }
    int helpContext() const { return HelpContext(); }
    void setHelpContext(int Value) { SetHelpContext(Value); }
    // The views of the control's own AutoSize and Enabled flags, for the controls that publish
    // them. controlEnabled is the control's look and behaviour; QWidget's enabled, false, only
    // keeps the mouse away from it. While designed, turning autoSize off gives back the size the
    // control had before it was turned on, so that undoing it in the designer restores the size.
    bool autoSize() const { return AutoSize(); }
    void setAutoSize(bool Value);
    bool controlEnabled() const { return Enabled(); }
    void setControlEnabled(bool Value) { SetEnabled(Value); }

    // While designed, a 0 that an automatic size writes takes the sizeHint's extent instead.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;

signals:
    // The pack's events as Qt signals, raised beside OnClick, OnMouseDown and OnMouseUp.
    void clicked();
    void mousePressed(Qt::MouseButton Button, int X, int Y);
    void mouseReleased(Qt::MouseButton Button, int X, int Y);

protected:
    // The pack's property writers. A picture or font is copied in (null empties it) and the
    // control repainted; a value is stored, and the control repainted, only when it changes,
    // StoreChanged answering whether it did.
    void AssignPicture(TPicture& Owned, const TPicture* Value);
    void AssignFont(TFont& Owned, const TFont* Value);
    template <typename T>
    bool StoreChanged(T& Field, const T& Value)
    {
        if (Field == Value)
            return false;
        Field = Value;
        Invalidate();
        return true;
    }

    // Conversions for the Qt-typed views: a null pixmap empties a picture; a font keeps its
    // colour apart, as Qt's fonts have none; a font's size is its character height in points at 96 dpi.
    static QPixmap PixmapOf(const TPicture* Picture);
    static std::unique_ptr<TPicture> PictureOf(const QPixmap& Pixmap);
    static QFont QFontOf(const TFont* Font);
    static std::unique_ptr<TFont> FontOf(const QFont& Font, TColor Color);
    static std::unique_ptr<TFont> FontWithColor(const TFont* Font, TColor Color);
    static QColor QColorOf(TColor Color) { return ColorToQColor(Color); }
    static TColor ColorOf(const QColor& Color) { return RGBColor(Color.red(), Color.green(), Color.blue()); }

    virtual void Paint() {}
    // The window library's handlers: each raises its event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    // The wheel turned by WheelDelta (120 a notch, positive away from the user) over the control
    // at X, Y; answers whether the control used it, otherwise it goes on to the parent.
    virtual bool MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Press(TMouseButton Button, TShiftState Shift, QPoint Pos, bool DoubleClick);
    void PaintOn(QPainter& Painter);
    int DesignedExtent(int Value, int Hint) const;
    void Release(TMouseButton Button, TShiftState Shift, QPoint Pos);

    std::unique_ptr<TCanvas> FCanvas;
    bool FClickPending = false;
    bool FDesigning = false;
    std::optional<QSize> FSizeBeforeAutoSize;
};

// Translation of Qt's mouse state into the window library's.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button);
Qt::MouseButton QtButtonOf(TMouseButton Button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
