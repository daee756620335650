#include "platform/widgets/Edit.h"
#include "platform/graphics/Font.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner), FFont(std::make_unique<TFont>())
{
    // A line edit lays its text out as soon as it is made: first in the application's default
    // font, then in the font it inherits. Made in the font a field has unless told otherwise, it
    // loads no face that nothing draws in (the system's face, at start), and keeps its layout
    // when its look is applied. The application's font is the same again for everything after.
    const QFont look = FFont->ToQFont();
    setFont(look);
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(look);
    FLine = new QLineEdit(this);
    QGuiApplication::setFont(applicationFont);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(FLine);
    setAttribute(Qt::WA_NativeWindow, false);
    // One read from a form gets its look when loaded, or at the latest when first shown.
    if (!AOwner || !AOwner->Loading())
        ApplyLook();
}

TEdit::~TEdit() = default;

QWidget* TEdit::FocusWidget() const
{
    return FLine;
}

void TEdit::SetCtl3D(bool Value)
{
    FCtl3D = Value;
    ApplyLook();
}

void TEdit::SetFont(TFont* Value)
{
    FFont->Assign(Value);
    FParentFont = false;
    ApplyLook();
}

void TEdit::SetParentFont(bool Value)
{
    FParentFont = Value;
    ApplyLook();
}

QString TEdit::Text() const
{
    return FLine->text();
}

void TEdit::SetText(const QString& Value)
{
    FLine->setText(Value);
}

void TEdit::Loaded()
{
    ApplyLook();
}

void TEdit::showEvent(QShowEvent* event)
{
    if (!FLookApplied)
        ApplyLook();
    TWinControl::showEvent(event);
}

void TEdit::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    PlaceLine();
}

void TEdit::paintEvent(QPaintEvent* event)
{
    TWinControl::paintEvent(event);
    if (FCtl3D)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TEdit::PlaceLine()
{
    // Flat, the line lies inside the field's one-pixel frame.
    FLine->setGeometry(FCtl3D ? rect() : rect().adjusted(1, 1, -1, -1));
}

void TEdit::ApplyLook()
{
    // Read from a form, the look is applied once, when all of it is known (Loaded): each
    // change of font lays the line out again.
    if (Loading())
        return;
    FLookApplied = true;
    if (const TFont* parentFont = ParentFormFont(); FParentFont && parentFont)
        FFont->Assign(parentFont);
    FLine->setFont(FFont->ToQFont());
    // Colours and frame set directly, not by a style sheet: the style sheet machinery is the
    // costliest part of a field's start and draws the same pixels.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, ColorToQColor(FFont->Color()));
    // Flat: a thin dark frame (drawn by the field) on white, with a pixel on either side of
    // the text, as the window library draws a field without 3-D look.
    if (!FCtl3D)
        colours.setColor(QPalette::Base, Qt::white);
    FLine->setPalette(colours);
    FLine->setFrame(FCtl3D);
    FLine->setTextMargins(FCtl3D ? QMargins() : QMargins(1, 0, 1, 0));
    PlaceLine();
    update();
}
