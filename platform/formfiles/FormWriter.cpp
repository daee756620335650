/*
 * Turns a component tree into form text in one recursive walk that appends to a single string, so
 * the order of calls is the order of the file. Object writes a component's opening line, has
 * Properties write its values, then repeats itself for the owned components, two spaces deeper.
 * Properties asks Stored for the text after the equals sign, and a nullopt answer leaves the line
 * out.
 */
#include "platform/formfiles/FormWriter.h"
#include "platform/core/Component.h"
#include "platform/formfiles/FormNotation.h"
#include "platform/formfiles/PublishedProperties.h"
#include "platform/graphics/Picture.h"

namespace {

// Splits the digits at 64 a line, which is 32 bytes: 70 bytes make 140 digits, in lines of 64, 64
// and 12. Empty data gives just {}.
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
        // The component is dereferenced at once, so it must not be null.
        text += indent + QStringLiteral("object %1: %2\n").arg(component->Name(), component->ClassName());
        Properties(component->AsQObject(), QString(), indent + QLatin1String("  "));
        for (int i = 0; i < component->ComponentCount(); ++i)
            Object(component->Components(i), indent + QLatin1String("  "));
        text += indent + QLatin1String("end\n");
    }

private:
    // One rule for every kind: a property is written unless it holds its default.
    void Properties(const QObject* object, const QString& prefix, const QString& indent)
    {
        const QMetaObject* meta = object->metaObject();
        for (const QMetaProperty& property : PublishedProperties(meta)) {
            // For a nested object the prefix carries the path, so Height inside Font becomes
            // Font.Height, on a flat line at the owner's indent.
            const QString name = prefix + QLatin1String(property.name());
            if (prefix.isEmpty() && name == QLatin1String("Name"))
                continue; // the object line carries it
            const QVariant value = property.read(object);
            if (KindOf(property) == TPropertyKind::Nested) {
                if (const QObject* nested = value.value<QObject*>())
                    Properties(nested, name + QLatin1Char('.'), indent);
                continue;
            }
            // The defaults are looked up in the class of the object being walked, so a nested
            // object's come from its own class, not from its owner's.
            if (const std::optional<QString> stored = Stored(meta, property, value, indent))
                text += indent + name + QLatin1String(" = ") + *stored + QLatin1Char('\n');
        }
    }

    // What the file says after "=", or nothing when the value is the default.
    static std::optional<QString> Stored(const QMetaObject* meta, const QMetaProperty& property, const QVariant& value,
                                         const QString& indent)
    {
        switch (KindOf(property)) {
        case TPropertyKind::Value: {
            // A property with no declared default is written even when it is zero or empty.
            if (const auto standard = StreamDefaultValue(meta, property); standard && *standard == value)
                return std::nullopt;
            return FormNotation::FormatPlainValue(property, value);
        }
        case TPropertyKind::Event: {
            const QString method = EventMethodName(value);
            return method.isEmpty() ? std::nullopt : std::optional(method);
        }
        case TPropertyKind::Picture: {
            const auto* picture = qobject_cast<const TPicture*>(value.value<QObject*>());
            if (!picture || picture->Empty())
                return std::nullopt;
            return picture->GraphicClassName() + QLatin1Char(' ') + HexBlock(picture->Data(), indent);
        }
        case TPropertyKind::Reference: {
            // A component without a name could not be found again by the reader, so a reference to
            // it is dropped.
            const TComponent* referred = ComponentOf(value.value<QObject*>());
            if (!referred || referred->Name().isEmpty())
                return std::nullopt;
            return referred->Name();
        }
        // Properties has already descended into nested objects and never passes them here.
        case TPropertyKind::Nested:
        case TPropertyKind::Unsupported: return std::nullopt;
        }
        return std::nullopt;
    }
};

}

QString TFormWriter::WriteComponent(const TComponent* Root)
{
    Writer writer;
    writer.Object(Root, QString());
    return writer.text;
}
