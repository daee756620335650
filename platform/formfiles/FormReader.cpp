#include "platform/formfiles/FormReader.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Events.h"
#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QStringList>
#include <memory>
#include <variant>

namespace {

struct Token {
    enum Kind { End, Ident, Integer, String, Symbol, Hex } kind = End;
    QString text;
    int line = 0;
};

class Lexer {
public:
    explicit Lexer(const QString& source) : s(source) {}

    Token Next()
    {
        SkipBlanks();
        Token t;
        t.line = line;
        if (i >= s.size())
            return t;
        const QChar c = s[i];
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('.')))
                ++i;
            t.kind = Token::Ident;
            t.text = s.mid(start, i - start);
        } else if (c.isDigit()
                   || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < s.size() && s[i + 1].isDigit())) {
            const qsizetype start = i++;
            while (i < s.size() && s[i].isDigit())
                ++i;
            t.kind = Token::Integer;
            t.text = s.mid(start, i - start);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            t.kind = Token::String;
            t.text = ReadString();
        } else if (c == QLatin1Char('{')) {
            ++i;
            t.kind = Token::Hex;
            while (i < s.size() && s[i] != QLatin1Char('}')) {
                if (s[i] == QLatin1Char('\n'))
                    ++line;
                if (!s[i].isSpace())
                    t.text += s[i];
                ++i;
            }
            if (i >= s.size())
                Fail(t.line, QStringLiteral("bloc de données non terminé"));
            ++i;
        } else {
            t.kind = Token::Symbol;
            t.text = c;
            ++i;
        }
        return t;
    }

    [[noreturn]] static void Fail(int line, const QString& why)
    {
        throw EReadError(QStringLiteral("Erreur de lecture du fichier fiche, ligne %1 : %2").arg(line).arg(why));
    }

private:
    void SkipBlanks()
    {
        while (i < s.size()) {
            if (s[i] == QLatin1Char('\n')) {
                ++line;
                ++i;
            } else if (s[i].isSpace()) {
                ++i;
            } else if (s.mid(i, 2) == QLatin1String("//")) {
                while (i < s.size() && s[i] != QLatin1Char('\n'))
                    ++i;
            } else {
                break;
            }
        }
    }

    QString ReadString()
    {
        QString result;
        for (;;) {
            if (i < s.size() && s[i] == QLatin1Char('\'')) {
                ++i;
                for (;;) {
                    if (i >= s.size() || s[i] == QLatin1Char('\n'))
                        Fail(line, QStringLiteral("texte non terminé"));
                    if (s[i] == QLatin1Char('\'')) {
                        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                            result += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    result += s[i++];
                }
            } else if (i < s.size() && s[i] == QLatin1Char('#')) {
                ++i;
                const qsizetype start = i;
                while (i < s.size() && s[i].isDigit())
                    ++i;
                bool ok = false;
                const uint code = s.mid(start, i - start).toUInt(&ok);
                if (!ok || code > 0xFFFF)
                    Fail(line, QStringLiteral("code de caractère incorrect"));
                result += QChar(char16_t(code));
            } else {
                return result;
            }
        }
    }

    QString s;
    qsizetype i = 0;
    int line = 1;
};

class Reader {
public:
    Reader(const QString& text, TComponent* root, QString baseFolder)
        : lex(text), root(root), baseFolder(std::move(baseFolder))
    {
        Advance();
    }

    void ReadRoot()
    {
        ReadObject(root, nullptr);
        if (tok.kind != Token::End)
            Lexer::Fail(tok.line, QStringLiteral("texte après la fin de la fiche"));
        for (TComponent* component : created)
            component->SetLoading(false);
        root->SetLoading(false);
        for (TComponent* component : created)
            component->Loaded();
        root->Loaded();
    }

private:
    void Advance() { tok = lex.Next(); }

    Token Expect(Token::Kind kind, const QString& what)
    {
        if (tok.kind != kind)
            Lexer::Fail(tok.line, QStringLiteral("%1 attendu").arg(what));
        Token t = tok;
        Advance();
        return t;
    }

    void ExpectSymbol(QChar symbol)
    {
        if (tok.kind != Token::Symbol || tok.text != symbol)
            Lexer::Fail(tok.line, QStringLiteral("« %1 » attendu").arg(symbol));
        Advance();
    }

    bool AtKeyword(const char* word) const { return tok.kind == Token::Ident && tok.text == QLatin1String(word); }

    // The root is given; every other object is created here, owned by the root.
    void ReadObject(TComponent* existing, QObject* parent)
    {
        if (!AtKeyword("object"))
            Lexer::Fail(tok.line, QStringLiteral("« object » attendu"));
        // Each level is a frame of this recursion: a file must not be able to exhaust the stack.
        if (++depth > Limits::FormDepth)
            Lexer::Fail(tok.line,
                        QStringLiteral("plus de %1 objets imbriqués les uns dans les autres").arg(Limits::FormDepth));
        Advance();
        const Token name = Expect(Token::Ident, QStringLiteral("nom de composant"));
        ExpectSymbol(QLatin1Char(':'));
        const Token className = Expect(Token::Ident, QStringLiteral("nom de classe"));
        TComponent* component = existing;
        if (component) {
            if (component->ClassName() != className.text)
                Lexer::Fail(
                    className.line,
                    QStringLiteral("la fiche décrit un %1, pas un %2").arg(className.text, component->ClassName()));
            // A second window of the same class is named Name_1, Name_2, ... as the window library does.
            QString rootName = name.text;
            for (int i = 1; component->Owner() && component->Owner()->FindComponent(rootName)
                            && component->Owner()->FindComponent(rootName) != component;
                 ++i)
                rootName = QStringLiteral("%1_%2").arg(name.text).arg(i);
            component->SetName(rootName);
            component->SetLoading(true);
        } else {
            if (created.size() >= size_t(Limits::FormComponents))
                Lexer::Fail(className.line,
                            QStringLiteral("plus de %1 composants dans la fiche").arg(Limits::FormComponents));
            try {
                component = TComponentRegistry::Create(className.text, root);
                component->SetName(name.text);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& e) {
                Lexer::Fail(className.line, e.Message());
            }
            created.push_back(component);
            component->SetLoading(true);
            component->SetParentComponent(parent);
        }
        while (!AtKeyword("end") && !AtKeyword("object")) {
            if (tok.kind == Token::End)
                Lexer::Fail(tok.line, QStringLiteral("« end » attendu"));
            ReadProperty(component);
        }
        while (AtKeyword("object"))
            ReadObject(nullptr, component->AsQObject());
        if (!AtKeyword("end"))
            Lexer::Fail(tok.line, QStringLiteral("« end » attendu"));
        Advance();
        --depth;
    }

    void ReadProperty(TComponent* component)
    {
        const Token path = Expect(Token::Ident, QStringLiteral("nom de propriété"));
        ExpectSymbol(QLatin1Char('='));
        // Font.Name: walk the owned objects down to the one that holds the last name.
        QObject* target = component->AsQObject();
        const QStringList parts = path.text.split(QLatin1Char('.'));
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QVariant nested = target->property(parts[i].toLatin1().constData());
            QObject* next = nested.value<QObject*>();
            if (!next)
                Unknown(component, path);
            target = next;
        }
        const QMetaObject* meta = target->metaObject();
        const int index = meta->indexOfProperty(parts.last().toLatin1().constData());
        if (index < 0)
            Unknown(component, path);
        const QMetaProperty property = meta->property(index);
        QVariant value = ReadValue(component, property, path);
        if (!property.write(target, value))
            Lexer::Fail(path.line, QStringLiteral("valeur incorrecte pour %1.%2").arg(component->Name(), path.text));
    }

    [[noreturn]] void Unknown(TComponent* component, const Token& path)
    {
        Lexer::Fail(path.line, QStringLiteral("la propriété %1.%2 n'existe pas").arg(component->Name(), path.text));
    }

    QVariant ReadValue(TComponent* component, const QMetaProperty& property, const Token& path)
    {
        const QMetaType type = property.metaType();
        if (type == QMetaType::fromType<TNotifyEvent>())
            return QVariant::fromValue(BindNotify(Expect(Token::Ident, QStringLiteral("nom de méthode"))));
        if (type == QMetaType::fromType<TMouseEvent>())
            return QVariant::fromValue(BindMouse(Expect(Token::Ident, QStringLiteral("nom de méthode"))));
        if (type == QMetaType::fromType<TPicture*>())
            return ReadPicture();
        if (property.isFlagType())
            return ReadSet(property);
        if (property.isEnumType()) {
            const Token ident = Expect(Token::Ident, QStringLiteral("identificateur"));
            bool ok = false;
            const int v = property.enumerator().keyToValue(ident.text.toLatin1().constData(), &ok);
            if (!ok)
                Lexer::Fail(ident.line, QStringLiteral("valeur %1 inconnue pour %2").arg(ident.text, path.text));
            return v;
        }
        switch (type.id()) {
        case QMetaType::Bool: {
            const Token ident = Expect(Token::Ident, QStringLiteral("True ou False"));
            if (ident.text == QLatin1String("True"))
                return true;
            if (ident.text == QLatin1String("False"))
                return false;
            Lexer::Fail(ident.line, QStringLiteral("True ou False attendu"));
        }
        case QMetaType::Int: {
            if (tok.kind == Token::Ident) {
                const Token ident = tok;
                Advance();
                if (const auto color = IdentToColor(ident.text))
                    return *color;
                Lexer::Fail(ident.line, QStringLiteral("valeur %1 inconnue pour %2").arg(ident.text, path.text));
            }
            const Token number = Expect(Token::Integer, QStringLiteral("nombre"));
            bool ok = false;
            const int v = number.text.toInt(&ok);
            if (!ok)
                Lexer::Fail(number.line, QStringLiteral("nombre hors limites"));
            return v;
        }
        case QMetaType::QString: return Expect(Token::String, QStringLiteral("texte")).text;
        case QMetaType::QStringList: {
            ExpectSymbol(QLatin1Char('('));
            QStringList lines;
            while (tok.kind == Token::String) {
                lines << tok.text;
                Advance();
            }
            ExpectSymbol(QLatin1Char(')'));
            return lines;
        }
        default:
            Lexer::Fail(path.line,
                        QStringLiteral("type de la propriété %1.%2 non géré").arg(component->Name(), path.text));
        }
    }

    QVariant ReadSet(const QMetaProperty& property)
    {
        ExpectSymbol(QLatin1Char('['));
        int bits = 0;
        while (tok.kind == Token::Ident) {
            bool ok = false;
            const int v = property.enumerator().keyToValue(tok.text.toLatin1().constData(), &ok);
            if (!ok)
                Lexer::Fail(tok.line, QStringLiteral("valeur %1 inconnue").arg(tok.text));
            bits |= v;
            Advance();
            if (tok.kind == Token::Symbol && tok.text == QLatin1String(","))
                Advance();
        }
        ExpectSymbol(QLatin1Char(']'));
        return QVariant(property.metaType(), &bits);
    }

    QVariant ReadPicture()
    {
        const Token className = Expect(Token::Ident, QStringLiteral("classe de graphique"));
        QByteArray data;
        if (tok.kind == Token::Hex) {
            data = QByteArray::fromHex(tok.text.toLatin1());
            Advance();
        } else {
            const Token file = Expect(Token::String, QStringLiteral("données ou nom de fichier"));
            try {
                data = ReadWholeFile(baseFolder.isEmpty() ? file.text : QDir(baseFolder).filePath(file.text));
            } catch (const EStreamError& e) {
                Lexer::Fail(file.line,
                            QStringLiteral("impossible de lire l'image %1 : %2").arg(file.text, e.Message()));
            }
        }
        try {
            picture = std::make_unique<TPicture>();
            picture->SetData(className.text, data);
        } catch (const Exception& e) {
            Lexer::Fail(className.line, e.Message());
        }
        return QVariant::fromValue(picture.get());
    }

    int FindHandler(const Token& name, const QList<QByteArray>& parameterTypes)
    {
        QObject* owner = root->AsQObject();
        const QMetaObject* meta = owner->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() == name.text.toLatin1() && method.parameterTypes() == parameterTypes)
                return i;
        }
        Lexer::Fail(name.line, QStringLiteral("la méthode %1 n'existe pas dans %2").arg(name.text, root->ClassName()));
    }

    TNotifyEvent BindNotify(const Token& name)
    {
        const int index = FindHandler(name, {"TObject*"});
        QObject* owner = root->AsQObject();
        return TNotifyEvent(
            [owner, index](TObject* Sender) {
                void* argv[] = {nullptr, &Sender};
                QMetaObject::metacall(owner, QMetaObject::InvokeMetaMethod, index, argv);
            },
            name.text);
    }

    TMouseEvent BindMouse(const Token& name)
    {
        const int index = FindHandler(name, {"TObject*", "TMouseButton", "TShiftState", "int", "int"});
        QObject* owner = root->AsQObject();
        return TMouseEvent(
            [owner, index](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                void* argv[] = {nullptr, &Sender, &Button, &Shift, &X, &Y};
                QMetaObject::metacall(owner, QMetaObject::InvokeMetaMethod, index, argv);
            },
            name.text);
    }

    Lexer lex;
    Token tok;
    TComponent* root;
    QString baseFolder;
    std::vector<TComponent*> created;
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
    QByteArray text;
    try {
        text = ReadWholeFile(FileName);
    } catch (const EStreamError& e) {
        throw EReadError(QStringLiteral("Impossible de lire la fiche %1 : %2").arg(FileName, e.Message()));
    }
    ReadRootComponent(QString::fromUtf8(text), Root, QFileInfo(FileName).path());
}
