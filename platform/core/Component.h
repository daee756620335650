#pragma once
// The window library's component: it has an owner, a name, and frees the components it owns
// (newest first) when it is freed. It is a mix-in: the Qt object that carries the published
// properties is the concrete class (a widget for controls, a plain QObject otherwise).
#include "platform/core/Object.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    QString Name() const { return FName; }
    void SetName(const QString& Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(size_t(Index)); }
    // Null when no owned component bears that name (exact, case-sensitive).
    TComponent* FindComponent(const QString& Name) const;

    // Asks to be told, through Notification with opRemove, when AComponent is destroyed; a
    // component that refers to one it does not own calls this so that it never keeps a
    // dangling reference. The link is dropped from both sides when either goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The Qt object that publishes this component's properties.
    virtual QObject* AsQObject() = 0;
    const QObject* AsQObject() const { return const_cast<TComponent*>(this)->AsQObject(); }
    QString ClassName() const override;

    // True while a form file is setting this component's properties: writers that size the
    // component from several properties wait for Loaded.
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }
    // Called once a form file has set every property of every component of its root.
    virtual void Loaded() {}
    // Places the component inside the object read around it in a form file; controls take it
    // as their parent window, other components ignore it.
    virtual void SetParentComponent(QObject* Parent) { (void)Parent; }

protected:
    // Frees the owned components now, newest first; the destructor does it otherwise.
    void DestroyComponents();
    // Told when a component this one owns or asked about is inserted or is being destroyed.
    virtual void Notification(TComponent* AComponent, TOperation Operation)
    {
        (void)AComponent;
        (void)Operation;
    }

private:
    TComponent* FOwner;
    QString FName;
    int FTag = 0;
    bool FLoading = false;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    // The owned components by name, so that naming each of many is not a search through all.
    QHash<QString, TComponent*> FNamed;
    TComponent* FNamedIn = nullptr; // the owner whose FNamed holds this one, until it goes
};

// A non-visual component (dialogs, image lists, the application object).
class TComponentObject : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")
public:
    explicit TComponentObject(TComponent* AOwner) : TComponent(AOwner) {}
    QObject* AsQObject() override { return this; }
};

// The component of a Qt object, when it is one of ours.
TComponent* ComponentOf(QObject* Object);
