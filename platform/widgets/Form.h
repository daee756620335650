#pragma once
// A top-level window built from its layout form file: border none or tool window, fixed
// client size, centred or at its designed place, a creation event run once before the first
// showing, modal showing with a modal result, and per-class dispatch of window messages
// (a press is first offered to WM_NCHITTEST: HTCAPTION there makes a drag move the window), and
// files dropped from a file manager, taken or refused by the form as a whole.
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/WindowPlacement.h"
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QEventLoop;
class QMimeData;
class QDropEvent;

// The local files a drag carries (text/uri-list); empty when it carries anything that is not a
// local file, so that a mixed drag is refused whole. A name whose bytes are not text (its address
// read back as text does not give them again) names no file Qt can open: it goes to NotText, when
// given, as near as it can be shown, rather than among the names.
QStringList DroppedFileNames(const QMimeData* Data, QStringList* NotText = nullptr);

// What placing a window beside Window (null: beside the main form) starts from: Window's screen,
// the main form's fields and buttons to keep clear while it is shown (else Window, when shown),
// and both windows to stand beside where the screen has room.
TPlaceRequest PlacementBeside(const QWidget* Window);

enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TPicture* Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(TNotifyEvent OnCreate READ OnCreate WRITE SetOnCreate)
    Q_CLASSINFO("default:Tag", "0")
    Q_CLASSINFO("default:BorderStyle", "bsSizeable")
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_CLASSINFO("default:Position", "poDesigned")
public:
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)
    enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
    Q_ENUM(TPosition)

    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    QObject* AsQObject() override { return this; }

    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int Value);
    int ClientWidth() const { return width(); }
    void SetClientWidth(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TPicture* Icon() const { return FIcon.get(); }
    // The window gets the icon once its first frame is painted, or as soon as it is set on a
    // window already shown.
    void SetIcon(TPicture* Value);
    // Another window is being shown: forms whose icon waits for their first frame hand it over
    // now, so that the new window has the program's icon from the start.
    static void ApplyPendingIcons(const QWidget* Showing);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(const TNotifyEvent& Value) { FOnCreate = Value; }

    // Runs OnCreate once; an error escaping it goes to the standard error box.
    void DoCreate();
    void Show();
    void Hide() { hide(); }
    void Close();
    // Places the form before its window is first made, as every way of showing it does.
    void setVisible(bool visible) override;
    // Asked before the window closes by any means but a modal result; false keeps it open.
    virtual bool CloseQuery() { return true; }
    // A disabled form is drawn as usual but takes no input: presses, keys, wheel turns and drops
    // meant for it or its controls are dropped, not kept for later, as for a window that the
    // system has disabled.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    // Shows the window modal to the whole application until ModalResult becomes non-zero.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value);
    QPoint ScreenToClient(QPoint Point) const { return mapFromGlobal(Point); }
    // What no other window of the program may cover, on the screen: the form's fields and
    // buttons (its controls but for pictures and labels), the whole form when it has none.
    QRect KeptOnScreen() const;

    // Per-class message dispatch; the base answers WM_NCHITTEST with HTCLIENT.
    virtual void Dispatch(TMessage& Message);

    void Loaded() override;

protected:
    // Reads the layout form file (a resource path such as ":/forms/TMAINFORM") into this form.
    void InitInheritedComponent(const QString& LayoutPath);
    // Points a member at the component of that name the layout created; a layout without it
    // is an error.
    template <typename T>
    void Bind(T*& Field, const char* ComponentName)
    {
        Field = dynamic_cast<T*>(FindComponent(QString::fromLatin1(ComponentName)));
        if (!Field)
            throw EReadError(QStringLiteral("La fiche %1 n'a pas de composant %2 de la classe attendue")
                                 .arg(ClassName(), QString::fromLatin1(ComponentName)));
    }

    bool event(QEvent* event) override;
    // Files dragged onto the window: whether it takes them (asked while the drag passes, so the
    // pointer shows a refusal), then taking them; NotText, the names that are not text
    // (DroppedFileNames). The base takes none.
    virtual bool CanDropFiles(const QStringList& FileNames, const QStringList& NotText);
    virtual void DropFiles(const QStringList& FileNames, const QStringList& NotText);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    void ShowAbove();
    bool OfferToHitTest(QMouseEvent* event);
    bool DragCaption(QMouseEvent* event);
    void EndCaptionDrag(QMouseEvent* event);
    void OfferDrag(QDropEvent* event);
    void ApplyWindowFlags();
    void WatchChildren(QObject* object);
    void ApplyIcon();

    int FLeft = 0;
    int FTop = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPicture> FIcon;
    bool FIconPending = false;
    TPosition FPosition = poDesigned;
    TNotifyEvent FOnCreate;
    bool FCreated = false;
    bool FPlaced = false;
    int FModalResult = mrNone;
    bool FEnabled = true;
    QEventLoop* FModalLoop = nullptr;
    // A press on the caption moves the window only once the pointer has moved with the button
    // held: a click or a tap there leaves the window where it is.
    enum class TCaptionDrag { None, Pressed, BySystem, ByHand };
    TCaptionDrag FCaptionDrag = TCaptionDrag::None;
    QPoint FCaptionPressedAt;
    QPoint FDragOffset;
};
