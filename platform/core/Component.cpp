/*
 * Keeps the links between components: ownership, names and mutual notifications. Each link is
 * recorded on both sides, in the owner's lists and in the component or in both FFreeNotifies, so
 * destruction can undo it from either end. The destructor first drops its name, then tells its
 * referrers, then frees what it owns, and last leaves its owner.
 */
#include "platform/core/Component.h"
#include "platform/core/Exception.h"
#include <QMetaObject>
#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    if (FNamedIn)
        FNamedIn->FNamed.remove(FName);
    // Those that refer to this component drop their reference before it goes.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The link is erased on both sides before the call, so other no longer lists this one when
        // Notification runs. The derived parts of this component are already destroyed by then.
        auto& back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        FOwner->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents()
{
    // The one place where components are freed: an owner frees what it owns, newest first.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Without an owner the child's destructor neither searches FComponents nor notifies this
        // one. FNamedIn stays set, so its name still leaves FNamed.
        last->FOwner = nullptr;
        FComponents.pop_back();
        delete last;
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Each side holds the other at most once, so asking twice still brings a single notification.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    auto& back = AComponent->FFreeNotifies;
    if (std::find(back.begin(), back.end(), this) == back.end())
        back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
    auto& back = AComponent->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    // Tested before anything changes, so a refused name leaves the old one in place.
    if (FOwner && !Value.isEmpty() && FOwner->FindComponent(Value))
        throw EComponentError(QStringLiteral("Un composant nommé %1 existe déjà").arg(Value));
    if (FNamedIn)
        FNamedIn->FNamed.remove(FName);
    FNamedIn = nullptr;
    if (FOwner && !Value.isEmpty()) {
        FOwner->FNamed.insert(Value, this);
        FNamedIn = FOwner;
    }
    FName = Value;
    AsQObject()->setObjectName(Value);
}

TComponent* TComponent::FindComponent(const QString& Name) const
{
    return Name.isEmpty() ? nullptr : FNamed.value(Name, nullptr);
}

QString TComponent::ClassName() const
{
    return QString::fromLatin1(AsQObject()->metaObject()->className());
}

TComponent* ComponentOf(QObject* Object)
{
    if (!Object)
        return nullptr;
    // TComponent and QObject are unrelated bases, so only a dynamic cast can cross from one to the
    // other; it gives null for a plain Qt object.
    if (auto* c = dynamic_cast<TComponent*>(Object))
        return c;
    return nullptr;
}
