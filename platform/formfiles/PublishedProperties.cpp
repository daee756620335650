#include "platform/formfiles/PublishedProperties.h"

namespace {
bool IsOurs(const QMetaObject* meta)
{
    return meta->className()[0] == 'T';
}
}

std::vector<QMetaProperty> PublishedProperties(const QMetaObject* Meta)
{
    // Everything Qt's own classes declare (QObject, QWidget) comes before our first class.
    const QMetaObject* first = Meta;
    for (const QMetaObject* m = Meta; m && IsOurs(m); m = m->superClass())
        first = m;
    const int from = first->superClass() ? first->superClass()->propertyCount() : 0;
    std::vector<QMetaProperty> result;
    for (int i = from; i < Meta->propertyCount(); ++i)
        result.push_back(Meta->property(i));
    return result;
}

std::optional<QString> StreamDefault(const QMetaObject* Meta, const char* PropertyName)
{
    const int index = Meta->indexOfClassInfo(QByteArray("default:") + PropertyName);
    if (index < 0)
        return std::nullopt;
    return QString::fromUtf8(Meta->classInfo(index).value());
}
