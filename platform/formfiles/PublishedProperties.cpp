#include "platform/formfiles/PublishedProperties.h"
#include "platform/core/Events.h"
#include "platform/core/Exception.h"
#include "platform/core/Persistent.h"
#include "platform/formfiles/FormNotation.h"
#include "platform/graphics/Picture.h"
#include <QMetaObject>

namespace {
bool IsOurs(const QMetaObject* meta)
{
    return meta->className()[0] == 'T';
}

// One event type: how to call an owner's method for it, and the method's parameter types as
// moc spells them.
template <typename Event>
struct TEventKind;

template <typename... Args>
struct TEventKind<TEvent<void(Args...)>> {
    using Event = TEvent<void(Args...)>;
    static QVariant Bind(QObject* Owner, int Index, const QString& Name)
    {
        return QVariant::fromValue(Event(
            [Owner, Index](Args... args) {
                void* argv[] = {nullptr, &args...};
                QMetaObject::metacall(Owner, QMetaObject::InvokeMetaMethod, Index, argv);
            },
            Name));
    }
    static QString MethodName(const QVariant& Value)
    {
        const auto event = Value.value<Event>();
        return event ? event.MethodName : QString();
    }
};

struct TEventEntry {
    QMetaType Type;
    QList<QByteArray> Parameters;
    QVariant (*Bind)(QObject*, int, const QString&);
    QString (*MethodName)(const QVariant&);
};

template <typename Event>
TEventEntry Entry(QList<QByteArray> Parameters)
{
    return {QMetaType::fromType<Event>(), std::move(Parameters), &TEventKind<Event>::Bind,
            &TEventKind<Event>::MethodName};
}

const TEventEntry* EventEntryOf(const QMetaType& Type)
{
    static const TEventEntry entries[] = {
        Entry<TNotifyEvent>({"TObject*"}),
        Entry<TMouseEvent>({"TObject*", "TMouseButton", "TShiftState", "int", "int"}),
        Entry<TMouseMoveEvent>({"TObject*", "TShiftState", "int", "int"}),
    };
    for (const TEventEntry& entry : entries)
        if (entry.Type == Type)
            return &entry;
    return nullptr;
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
    for (int i = from; i < Meta->propertyCount(); ++i) {
        const QMetaProperty property = Meta->property(i);
        // Published names begin with a capital; a name in Qt's style (lower-case first) is a
        // Qt-typed view of a published property, for Qt's own tools only.
        if (QChar::fromLatin1(property.name()[0]).isLower())
            continue;
        result.push_back(property);
    }
    return result;
}

TPropertyKind KindOf(const QMetaProperty& Property)
{
    const QMetaType type = Property.metaType();
    if (EventEntryOf(type))
        return TPropertyKind::Event;
    if (FormNotation::IsPlainType(Property))
        return TPropertyKind::Value;
    // A pointer to one of our QObject classes: an owned sub-object when it is a persistent
    // (written by copy), otherwise a component referred to by name.
    const QMetaObject* pointee = (type.flags() & QMetaType::PointerToQObject) ? type.metaObject() : nullptr;
    if (!pointee)
        return TPropertyKind::Unsupported;
    if (pointee->inherits(&TPicture::staticMetaObject))
        return TPropertyKind::Picture;
    if (pointee->inherits(&TPersistent::staticMetaObject))
        return TPropertyKind::Nested;
    return TPropertyKind::Reference;
}

std::optional<QString> StreamDefault(const QMetaObject* Meta, const char* PropertyName)
{
    const int index = Meta->indexOfClassInfo(QByteArray("default:") + PropertyName);
    if (index < 0)
        return std::nullopt;
    return QString::fromUtf8(Meta->classInfo(index).value());
}

std::optional<QVariant> StreamDefaultValue(const QMetaObject* Meta, const QMetaProperty& Property)
{
    std::optional<QString> text = StreamDefault(Meta, Property.name());
    if (!text)
        return std::nullopt;
    // Declared as the property's value would stand after "=": an empty text is an empty string.
    if (text->isEmpty() && Property.metaType().id() == QMetaType::QString)
        *text = QStringLiteral("''");
    const QString path = QString::fromLatin1(Meta->className()) + QLatin1Char('.') + QLatin1String(Property.name());
    FormNotation::TParser parser(*text);
    QVariant value = parser.ReadPlainValue(Property, path);
    if (parser.Current().kind != FormNotation::Token::End)
        FormNotation::Fail(parser.Current().line, QStringLiteral("défaut incorrect pour %1").arg(path));
    return value;
}

QList<QByteArray> EventParameterTypes(const QMetaType& Type)
{
    const TEventEntry* entry = EventEntryOf(Type);
    return entry ? entry->Parameters : QList<QByteArray>();
}

QVariant BindEvent(const QMetaType& Type, QObject* Owner, int MethodIndex, const QString& MethodName)
{
    const TEventEntry* entry = EventEntryOf(Type);
    return entry ? entry->Bind(Owner, MethodIndex, MethodName) : QVariant();
}

QString EventMethodName(const QVariant& Event)
{
    const TEventEntry* entry = EventEntryOf(Event.metaType());
    return entry ? entry->MethodName(Event) : QString();
}
