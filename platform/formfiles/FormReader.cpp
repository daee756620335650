/*
 * Fills a given root component from form text, creating the components nested in it. One recursive
 * pass creates each object and writes its properties as they are read, but sets aside references
 * to other components until the whole text has been parsed. The references are then resolved, the
 * loading state is cleared everywhere, and Loaded is called on the created components in file
 * order, with the root last. Parser position, nesting depth and the lists of created components
 * and pending references are shared by the whole pass. Errors in the text are raised as EReadError
 * with a line number.
 */
#include "platform/formfiles/FormReader.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormNotation.h"
#include "platform/formfiles/PublishedProperties.h"
#include "platform/graphics/Picture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStringList>
#include <memory>

namespace {

using FormNotation::Fail;
using FormNotation::Token;

// Serves a single read, since its parser and lists are not reset. The component pointers it holds
// are not owned by it; the picture is.
class Reader {
public:
    Reader(const QString& text, TComponent* root, QString baseFolder)
        : parser(text), root(root), baseFolder(std::move(baseFolder))
    {
    }

    void ReadRoot()
    {
        ReadObject(root, nullptr);
        // Checked before any reference is resolved or Loaded is called.
        if (parser.Current().kind != Token::End)
            Fail(parser.Current().line, QStringLiteral("texte après la fin de la fiche"));
        // Names may refer to components that come later in the file.
        for (const Fixup& fixup : fixups)
            Resolve(fixup);
        // The flags are all cleared before the first Loaded, so that a Loaded method looking at
        // another component of the form does not find it still loading.
        for (TComponent* component : created)
            component->SetLoading(false);
        root->SetLoading(false);
        for (TComponent* component : created)
            component->Loaded();
        root->Loaded();
    }

private:
    // A property that names a component, set once the whole file is read.
    struct Fixup {
        // The object that holds the property, which for a dotted path is a nested object rather
        // than the component.
        QObject* target;
        QMetaProperty property;
        // Kept as a token so that an error found later can still give its line.
        Token name;
        QString path;
    };

    // Refers to the parser's own token, which the next scan overwrites; copy whatever must last
    // longer.
    const Token& tok() const { return parser.Current(); }

    // The root is given; every other object is created here, owned by the root.
    void ReadObject(TComponent* existing, QObject* parent)
    {
        // Reads one block in fixed order: the header, the properties, the nested objects, then
        // "end".
        if (!parser.AtKeyword("object"))
            Fail(tok().line, QStringLiteral("« object » attendu"));
        // Each level is a frame of this recursion: a file must not be able to exhaust the stack.
        if (++depth > Limits::FormDepth)
            Fail(tok().line,
                 QStringLiteral("plus de %1 objets imbriqués les uns dans les autres").arg(Limits::FormDepth));
        parser.Advance();
        const Token name = parser.Expect(Token::Ident, QStringLiteral("nom de composant"));
        parser.ExpectSymbol(QLatin1Char(':'));
        const Token className = parser.Expect(Token::Ident, QStringLiteral("nom de classe"));
        TComponent* component = existing;
        if (component) {
            // The root exists already, so its class cannot follow the file and has to match it.
            if (component->ClassName() != className.text)
                Fail(className.line,
                     QStringLiteral("la fiche décrit un %1, pas un %2").arg(className.text, component->ClassName()));
            // A second window of the same class is named Name_1, Name_2, ... as the window library does.
            QString rootName = name.text;
            // If its owner already has another Form1, the root becomes Form1_1, then Form1_2 if
            // that is taken too. Finding the root itself is no clash, and a root without an owner
            // keeps the name from the file.
            for (int i = 1; component->Owner() && component->Owner()->FindComponent(rootName)
                            && component->Owner()->FindComponent(rootName) != component;
                 ++i)
                rootName = QStringLiteral("%1_%2").arg(name.text).arg(i);
            component->SetName(rootName);
            component->SetLoading(true);
        } else {
            // Tested before creation, so the component beyond the limit is not built. The root is
            // not in the list and does not count.
            if (created.size() >= size_t(Limits::FormComponents))
                Fail(className.line, QStringLiteral("plus de %1 composants dans la fiche").arg(Limits::FormComponents));
            try {
                component = TComponentRegistry::Create(className.text, root);
                component->SetName(name.text);
            } catch (const Exception& e) {
                // Errors from creation or naming carry no position, so they are raised again with
                // the line of the class name.
                Fail(className.line, e.Message());
            }
            created.push_back(component);
            // Set before the parent and the properties, so the component can tell that these
            // changes come from loading.
            component->SetLoading(true);
            component->SetParentComponent(parent);
        }
        // Properties end at the first nested object; one written after it meets the check for
        // "end" below and is refused.
        while (!parser.AtKeyword("end") && !parser.AtKeyword("object")) {
            if (tok().kind == Token::End)
                Fail(tok().line, QStringLiteral("« end » attendu"));
            ReadProperty(component);
        }
        while (parser.AtKeyword("object"))
            ReadObject(nullptr, component->AsQObject());
        if (!parser.AtKeyword("end"))
            Fail(tok().line, QStringLiteral("« end » attendu"));
        parser.Advance();
        // Objects side by side do not add up, as the count covers just those still open. Failures
        // skip this line, but they also end the whole read.
        --depth;
    }

    void ReadProperty(TComponent* component)
    {
        const Token path = parser.Expect(Token::Ident, QStringLiteral("nom de propriété"));
        parser.ExpectSymbol(QLatin1Char('='));
        const QString fullPath = component->Name() + QLatin1Char('.') + path.text;
        // Font.Name: walk the owned objects down to the one that holds the last name.
        QObject* target = component->AsQObject();
        const QStringList parts = path.text.split(QLatin1Char('.'));
        // Stops before the last part: Font.Name takes one step, to the Font object, and a plain
        // name takes none. A missing property and one that holds no object both give a null
        // pointer here.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QVariant nested = target->property(parts[i].toLatin1().constData());
            QObject* next = nested.value<QObject*>();
            if (!next)
                Fail(path.line, QStringLiteral("la propriété %1 n'existe pas").arg(fullPath));
            target = next;
        }
        // Taken from the object reached, whose class decides what the last name means.
        const QMetaObject* meta = target->metaObject();
        const int index = meta->indexOfProperty(parts.last().toLatin1().constData());
        if (index < 0)
            Fail(path.line, QStringLiteral("la propriété %1 n'existe pas").arg(fullPath));
        const QMetaProperty property = meta->property(index);
        QVariant value;
        // The kind decides which tokens may follow the equals sign; each branch that yields a
        // value consumes them.
        switch (KindOf(property)) {
        case TPropertyKind::Value: value = parser.ReadPlainValue(property, fullPath); break;
        case TPropertyKind::Event: value = BindEvent(property); break;
        case TPropertyKind::Picture: value = ReadPicture(); break;
        case TPropertyKind::Reference:
            // Nothing is written yet, as the component named may not exist until later in the
            // file.
            fixups.push_back(
                {target, property, parser.Expect(Token::Ident, QStringLiteral("nom de composant")), fullPath});
            return;
        case TPropertyKind::Nested:
        case TPropertyKind::Unsupported:
            // A nested object cannot be assigned as a whole; its properties are set one by one
            // through dotted names.
            Fail(path.line, QStringLiteral("type de la propriété %1 non géré").arg(fullPath));
        }
        if (!property.write(target, value))
            Fail(path.line, QStringLiteral("valeur incorrecte pour %1").arg(fullPath));
    }

    void Resolve(const Fixup& fixup)
    {
        // A reference may name the root itself as well as a component found through it.
        TComponent* found = fixup.name.text == root->Name() ? root : root->FindComponent(fixup.name.text);
        if (!found)
            Fail(fixup.name.line, QStringLiteral("le composant %1 n'existe pas").arg(fixup.name.text));
        // QObject is the first base of every QObject class, so the pointer is the same.
        QObject* object = found->AsQObject();
        // The class must be checked here, because the variant below takes the raw pointer as the
        // property's type without any check of its own.
        const QMetaObject* wanted = fixup.property.metaType().metaObject();
        if (!object->metaObject()->inherits(wanted))
            Fail(fixup.name.line, QStringLiteral("le composant %1 n'est pas un %2")
                                      .arg(fixup.name.text, QString::fromLatin1(wanted->className())));
        if (!fixup.property.write(fixup.target, QVariant(fixup.property.metaType(), &object)))
            Fail(fixup.name.line, QStringLiteral("valeur incorrecte pour %1").arg(fixup.path));
    }

    QVariant ReadPicture()
    {
        const Token className = parser.Expect(Token::Ident, QStringLiteral("classe de graphique"));
        QByteArray data;
        bool builtIn = false;
        // Data written in the form itself is used directly; otherwise a file name is expected.
        if (tok().kind == Token::Hex) {
            data = tok().bytes;
            parser.Advance();
        } else {
            const Token file = parser.Expect(Token::String, QStringLiteral("données ou nom de fichier"));
            // A relative name is taken from the form's folder: with forms as the folder, a.png
            // becomes forms/a.png. With a folder under ":/", the result starts with ":/" as well
            // and counts as built in.
            const QString path = baseFolder.isEmpty() ? file.text : QDir(baseFolder).filePath(file.text);
            // A picture among the program's own resources was made with it.
            builtIn = path.startsWith(QLatin1String(":/"));
            try {
                data = ReadWholeFile(path);
            } catch (const EStreamError& e) {
                Fail(file.line, QStringLiteral("impossible de lire l'image %1 : %2").arg(file.text, e.Message()));
            }
        }
        try {
            // Replaces the picture of the previous property, so the pointer returned below is good
            // until the next picture is read; ReadProperty writes it before then.
            picture = std::make_unique<TPicture>();
            if (builtIn)
                picture->SetBuiltInData(className.text, data);
            else
                picture->SetData(className.text, data);
        } catch (const Exception& e) {
            Fail(className.line, e.Message());
        }
        return QVariant::fromValue(picture.get());
    }

    // Events are bound to the root's methods (its slots) of the event's signature.
    QVariant BindEvent(const QMetaProperty& property)
    {
        const Token name = parser.Expect(Token::Ident, QStringLiteral("nom de méthode"));
        QObject* owner = root->AsQObject();
        const QMetaObject* meta = owner->metaObject();
        // The parameter types are compared as well as the name, so among overloads the one that
        // fits the event is chosen.
        const QList<QByteArray> parameters = EventParameterTypes(property.metaType());
        // Runs over inherited methods too, base classes first, and takes the first match.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // The leading :: picks the free function; a bare name would find this member instead.
            // The method name goes along so that the event keeps it.
            if (method.name() == name.text.toLatin1() && method.parameterTypes() == parameters)
                return ::BindEvent(property.metaType(), owner, i, name.text);
        }
        Fail(name.line, QStringLiteral("la méthode %1 n'existe pas dans %2").arg(name.text, root->ClassName()));
    }

    FormNotation::TParser parser;
    TComponent* root;
    QString baseFolder;
    std::vector<TComponent*> created;
    std::vector<Fixup> fixups;
    std::unique_ptr<TPicture> picture; // the value handed to a picture writer, which copies it
    int depth = 0;
};

}

void TFormReader::ReadRootComponent(const QString& Text, TComponent* Root, const QString& BaseFolder)
{
    Reader(Text, Root, BaseFolder).ReadRoot();
}

void TFormReader::ReadRootComponentFile(const QString& FileName, TComponent* Root)
{
    QString text;
    try {
        text = ReadWholeText(FileName);
    } catch (const EStreamError& e) {
        // A file that cannot be read is reported as EReadError too, so callers handle one kind of
        // error for both reading and parsing.
        throw EReadError(QStringLiteral("Impossible de lire la fiche %1 : %2").arg(FileName, e.Message()));
    }
    // The form's own folder becomes the base for the picture files it names.
    ReadRootComponent(text, Root, QFileInfo(FileName).path());
}
