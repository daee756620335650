#include "platform/formfiles/FormWriter.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/formfiles/PublishedProperties.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include <QMetaEnum>
#include <QStringList>

namespace {

QString QuoteString(const QString& text)
{
    // Printable runs in quotes; control characters as #code, so that every line stays one line.
    QString result;
    bool inQuotes = false;
    for (const QChar ch : text) {
        if (ch.unicode() < 32) {
            if (inQuotes) {
                result += QLatin1Char('\'');
                inQuotes = false;
            }
            result += QLatin1Char('#') + QString::number(ch.unicode());
            continue;
        }
        if (!inQuotes) {
            result += QLatin1Char('\'');
            inQuotes = true;
        }
        result += ch;
        if (ch == QLatin1Char('\''))
            result += QLatin1Char('\'');
    }
    if (inQuotes)
        result += QLatin1Char('\'');
    return result.isEmpty() ? QStringLiteral("''") : result;
}

QString HexBlock(const QByteArray& data, const QString& indent)
{
    const QByteArray hex = data.toHex().toUpper();
    QString result = QStringLiteral("{");
    constexpr int kPerLine = 64;
    for (int i = 0; i < hex.size(); i += kPerLine)
        result += QLatin1Char('\n') + indent + QLatin1String("  ") + QString::fromLatin1(hex.mid(i, kPerLine));
    return result + QLatin1Char('}');
}

class Writer {
public:
    QString text;

    void Object(const TComponent* component, const QString& indent)
    {
        text += indent + QStringLiteral("object %1: %2\n").arg(component->Name(), component->ClassName());
        Properties(component->AsQObject(), QString(), indent + QLatin1String("  "));
        for (int i = 0; i < component->ComponentCount(); ++i)
            Object(component->Components(i), indent + QLatin1String("  "));
        text += indent + QLatin1String("end\n");
    }

    void Properties(const QObject* object, const QString& prefix, const QString& indent)
    {
        const QMetaObject* meta = object->metaObject();
        for (const QMetaProperty& property : PublishedProperties(meta)) {
            const QString name = QString::fromLatin1(property.name());
            if (prefix.isEmpty() && name == QLatin1String("Name"))
                continue; // the object line carries it
            const QVariant value = property.read(object);
            if (auto* nested = value.value<QObject*>()) {
                if (auto* picture = qobject_cast<TPicture*>(nested)) {
                    if (!picture->Empty())
                        text += indent + prefix + name + QLatin1String(" = ") + picture->GraphicClassName()
                                + QLatin1Char(' ') + HexBlock(picture->Data(), indent) + QLatin1Char('\n');
                } else {
                    Properties(nested, prefix + name + QLatin1Char('.'), indent);
                }
                continue;
            }
            const std::optional<QString> formatted = Format(property, value);
            if (!formatted)
                continue;
            if (const auto standard = StreamDefault(meta, property.name()); standard && *standard == *formatted)
                continue;
            text += indent + prefix + name + QLatin1String(" = ") + *formatted + QLatin1Char('\n');
        }
    }

    static std::optional<QString> Format(const QMetaProperty& property, const QVariant& value)
    {
        if (value.metaType() == QMetaType::fromType<TNotifyEvent>()) {
            const auto event = value.value<TNotifyEvent>();
            return event && !event.MethodName.isEmpty() ? std::optional(event.MethodName) : std::nullopt;
        }
        if (value.metaType() == QMetaType::fromType<TMouseEvent>()) {
            const auto event = value.value<TMouseEvent>();
            return event && !event.MethodName.isEmpty() ? std::optional(event.MethodName) : std::nullopt;
        }
        if (property.isFlagType()) {
            const QMetaEnum flags = property.enumerator();
            const int bits = value.toInt();
            QStringList names;
            for (int i = 0; i < flags.keyCount(); ++i)
                if (flags.value(i) != 0 && (bits & flags.value(i)) == flags.value(i))
                    names << QString::fromLatin1(flags.key(i));
            return QLatin1Char('[') + names.join(QLatin1String(", ")) + QLatin1Char(']');
        }
        if (property.isEnumType())
            return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
        switch (value.metaType().id()) {
        case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Int: {
            const QString name = QString::fromLatin1(property.name());
            if (name.endsWith(QLatin1String("Color")))
                if (const auto ident = ColorToIdent(value.toInt()))
                    return *ident;
            return QString::number(value.toInt());
        }
        case QMetaType::QString: return QuoteString(value.toString());
        case QMetaType::QStringList: {
            QStringList quoted;
            for (const QString& line : value.toStringList())
                quoted << QuoteString(line);
            return QLatin1Char('(') + quoted.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        default: return std::nullopt;
        }
    }
};

}

QString TFormWriter::WriteComponent(const TComponent* Root)
{
    Writer writer;
    writer.Object(Root, QString());
    return writer.text;
}
