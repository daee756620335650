#pragma once
// A control of the window library over a Qt widget: bounds, owner and the published properties
// every control shares, in the window library's order.
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/graphics/Font.h"
#include <QWidget>

class TControl : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName DESIGNABLE false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag DESIGNABLE false)
    Q_PROPERTY(int Left READ Left WRITE SetLeft DESIGNABLE false)
    Q_PROPERTY(int Top READ Top WRITE SetTop DESIGNABLE false)
    Q_PROPERTY(int Width READ Width WRITE SetWidth DESIGNABLE false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight DESIGNABLE false)
    Q_PROPERTY(TCursor Cursor READ Cursor WRITE SetCursor DESIGNABLE false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint DESIGNABLE false)
    Q_PROPERTY(THelpType HelpType READ HelpType WRITE SetHelpType DESIGNABLE false)
    Q_PROPERTY(QString HelpKeyword READ HelpKeyword WRITE SetHelpKeyword DESIGNABLE false)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext DESIGNABLE false)
    Q_CLASSINFO("default:Tag", "0")
    Q_CLASSINFO("default:Cursor", "crDefault")
    Q_CLASSINFO("default:Hint", "")
    Q_CLASSINFO("default:HelpType", "htContext")
    Q_CLASSINFO("default:HelpKeyword", "")
    Q_CLASSINFO("default:HelpContext", "0")
public:
    enum TCursor { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHandPoint = -21 };
    Q_ENUM(TCursor)
    enum THelpType { htKeyword, htContext };
    Q_ENUM(THelpType)

    explicit TControl(TComponent* AOwner);
    QObject* AsQObject() override { return this; }

    // The window the control lies in; setting it shows the control there, as the window library does.
    QWidget* Parent() const { return parentWidget(); }
    void SetParent(QWidget* Value);
    void SetParentComponent(QObject* Parent) override;
    // Above its siblings, as the window library's BringToFront.
    void BringToFront() { raise(); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    virtual void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    virtual void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    // The font of the form the control lies on, which a control with ParentFont follows; null
    // when its parent is no form.
    const TFont* ParentFormFont() const;

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value) { FHelpType = Value; }
    QString HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const QString& Value) { FHelpKeyword = Value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }

    // The base's flags. A disabled control takes no mouse input; a control that sizes itself
    // does so in its own writers. Controls that keep flags of their own override all four.
    virtual bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    virtual bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value) { FAutoSize = Value; }

    // The base's events; a control publishes those it wants form files to see.
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& Value) { FOnMouseDown = Value; }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& Value) { FOnMouseUp = Value; }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& Value) { FOnMouseMove = Value; }

protected:
    TNotifyEvent FOnClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;

private:
    TCursor FCursor = crDefault;
    QString FHint;
    THelpType FHelpType = htContext;
    QString FHelpKeyword;
    int FHelpContext = 0;
    bool FEnabled = true;
    bool FAutoSize = false;
};
