/*
 * Wraps a QLineEdit that holds the text and takes the focus, while the field around it draws the
 * flat frame. The writers of border and font all end in ApplyLook, which does nothing while a form
 * is being read; Loaded, or else the first show, then applies the look. A resize only places the
 * inner line again.
 */
#pragma once
// A single-line edit field, a window of its own that takes the keyboard focus. With Ctl3D
// false it is flat: a one-pixel frame instead of the sunken border.
#include "platform/graphics/Font.h"
#include "platform/widgets/WinControl.h"
#include <memory>

class QLineEdit;

class TEdit : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:Text", "")
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    // A change made through this pointer shows at the next ApplyLook; SetFont applies at once and
    // turns ParentFont off.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    QString Text() const;
    void SetText(const QString& Value);

    QWidget* FocusWidget() const override;
    void Loaded() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyLook();
    void PlaceLine();

    QLineEdit* FLine = nullptr;
    std::unique_ptr<TFont> FFont;
    bool FCtl3D = true;
    bool FParentFont = true;
    // Lets showEvent skip a look already applied.
    bool FLookApplied = false;
};
