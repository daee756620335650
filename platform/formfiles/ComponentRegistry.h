#pragma once
// Classes a form file may name, each with the palette page it was registered on (empty for
// classes registered only so that forms can create them).
#include "platform/core/Component.h"
#include <QStringList>
#include <functional>

class TComponentRegistry {
public:
    using Factory = std::function<TComponent*(TComponent* AOwner)>;

    static void RegisterClass(const QString& ClassName, Factory Create, const QString& Page = {});
    template <typename T>
    static void RegisterClass(const QString& Page = {})
    {
        RegisterClass(
            QString::fromLatin1(T::staticMetaObject.className()),
            [](TComponent* AOwner) -> TComponent* { return new T(AOwner); }, Page);
    }
    // Raises EClassNotFound when the class was never registered.
    static TComponent* Create(const QString& ClassName, TComponent* AOwner);
    // Empty when registered without a page, or not at all.
    static QString PageOf(const QString& ClassName);
    static QStringList ClassesOnPage(const QString& Page);
};

// The form designer's registration of classes on a palette page.
template <typename... T>
void RegisterComponents(const QString& Page)
{
    (TComponentRegistry::RegisterClass<T>(Page), ...);
}
