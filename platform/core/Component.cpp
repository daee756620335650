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
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        last->FOwner = nullptr;
        FComponents.pop_back();
        delete last;
    }
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    if (FOwner && !Value.isEmpty() && FOwner->FindComponent(Value))
        throw EComponentError(QStringLiteral("Un composant nommé %1 existe déjà").arg(Value));
    FName = Value;
    AsQObject()->setObjectName(Value);
}

TComponent* TComponent::FindComponent(const QString& Name) const
{
    if (Name.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName == Name)
            return c;
    return nullptr;
}

QString TComponent::ClassName() const
{
    return QString::fromLatin1(AsQObject()->metaObject()->className());
}

TComponent* ComponentOf(QObject* Object)
{
    if (!Object)
        return nullptr;
    if (auto* c = dynamic_cast<TComponent*>(Object))
        return c;
    return nullptr;
}
