/*
 * Splits form text into tokens, reads typed property values from them, and formats such values
 * back into the same notation. Scan holds the next token in FToken, so the parser stands one token
 * ahead, and each method that takes a token scans the following one before it returns. FAt and
 * FLine advance together, also inside data blocks, which keeps the line numbers in errors right.
 * Reading and formatting both choose the notation from the property's type, so a type added to one
 * must be added to the other and to IsPlainType.
 */
#include "platform/formfiles/FormNotation.h"
#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/graphics/Color.h"
#include <QMetaEnum>
#include <QStringList>

namespace FormNotation {

namespace {
// An enum or set value in a QVariant of the property's own type, which compares equal to what
// the property's reader returns.
QVariant OfType(const QMetaType& Type, int Value)
{
    // The variant copies as many bytes as Type has from the address given, which suits a type of
    // int's size; other sizes go through a conversion instead.
    if (Type.sizeOf() == sizeof(int))
        return QVariant(Type, &Value);
    QVariant result(Value);
    result.convert(Type);
    return result;
}

// Gives 0 to 15, or -1 for anything else, which the caller uses to reject the character: 'f' gives
// 102 - 97 + 10 = 15.
int HexDigit(char16_t Ch)
{
    if (Ch >= u'0' && Ch <= u'9')
        return Ch - u'0';
    if (Ch >= u'a' && Ch <= u'f')
        return Ch - u'a' + 10;
    if (Ch >= u'A' && Ch <= u'F')
        return Ch - u'A' + 10;
    return -1;
}

// Printable runs in quotes, control characters as #code, so that a text stays on one line.
QString QuoteString(const QString& Text)
{
    // Quotes open and close around each printable run: a, line feed, b becomes 'a'#10'b'. A quote
    // inside a run is doubled, so it's becomes 'it''s'.
    QString result;
    bool inQuotes = false;
    for (const QChar ch : Text) {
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
    // An empty text still needs a token to read back, hence the pair of quotes.
    return result.isEmpty() ? QStringLiteral("''") : result;
}
}

void Fail(int Line, const QString& Why)
{
    throw EReadError(QStringLiteral("Erreur de lecture du fichier fiche, ligne %1 : %2").arg(Line).arg(Why));
}

TParser::TParser(const QString& Text) : FText(Text)
{
    // The first token is scanned here so that Current() is valid at once; malformed text can
    // therefore raise EReadError from the constructor.
    Scan();
}

void TParser::Advance()
{
    Scan();
}

Token TParser::Expect(Token::Kind Kind, const QString& What)
{
    if (FToken.kind != Kind)
        Fail(FToken.line, QStringLiteral("%1 attendu").arg(What));
    // Copied first, because Scan overwrites FToken.
    Token taken = FToken;
    Scan();
    return taken;
}

void TParser::ExpectSymbol(QChar Symbol)
{
    if (!AtSymbol(Symbol))
        Fail(FToken.line, QStringLiteral("« %1 » attendu").arg(Symbol));
    Scan();
}

bool TParser::AtKeyword(const char* Word) const
{
    return FToken.kind == Token::Ident && FToken.text == QLatin1String(Word);
}

bool TParser::AtSymbol(QChar Symbol) const
{
    return FToken.kind == Token::Symbol && FToken.text == Symbol;
}

void TParser::SkipBlanks()
{
    const QString& s = FText;
    while (FAt < s.size()) {
        if (s[FAt] == QLatin1Char('\n')) {
            ++FLine;
            ++FAt;
        } else if (s[FAt].isSpace()) {
            ++FAt;
        } else if (s[FAt] == QLatin1Char('/') && FAt + 1 < s.size() && s[FAt + 1] == QLatin1Char('/')) {
            // Stops on the line feed rather than after it, so the next turn of the loop counts the
            // line. A comment on the last line has none, and indexOf then gives -1.
            FAt = s.indexOf(QLatin1Char('\n'), FAt);
            if (FAt < 0)
                FAt = s.size();
        } else {
            break;
        }
    }
}

void TParser::Scan()
{
    SkipBlanks();
    const QString& s = FText;
    // A fresh token has kind End and no text or data, so running out of text yields End, as often
    // as it is asked for. The line is taken after the blanks, where the token really starts.
    FToken = Token();
    FToken.line = FLine;
    if (FAt >= s.size())
        return;
    const QChar c = s[FAt];
    if (c.isLetter() || c == QLatin1Char('_')) {
        const qsizetype start = FAt;
        // Dots belong to the identifier, so Font.Name arrives as one token and the form reader
        // splits it.
        while (FAt < s.size()
               && (s[FAt].isLetterOrNumber() || s[FAt] == QLatin1Char('_') || s[FAt] == QLatin1Char('.')))
            ++FAt;
        FToken.kind = Token::Ident;
        FToken.text = s.mid(start, FAt - start);
    } else if (c.isDigit()
               || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && FAt + 1 < s.size() && s[FAt + 1].isDigit())) {
        // The first character, a digit or a sign followed by a digit, is taken as it is; -12 is
        // one token. A sign with no digit after it becomes a Symbol. The range is checked later,
        // when the text is converted.
        const qsizetype start = FAt++;
        while (FAt < s.size() && s[FAt].isDigit())
            ++FAt;
        FToken.kind = Token::Integer;
        FToken.text = s.mid(start, FAt - start);
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
        FToken.kind = Token::String;
        FToken.text = ReadString();
    } else if (c == QLatin1Char('{')) {
        ++FAt;
        FToken.kind = Token::Hex;
        ReadHexData();
    } else {
        FToken.kind = Token::Symbol;
        FToken.text = c;
        ++FAt;
    }
}

void TParser::ReadHexData()
{
    const QString& s = FText;
    // The closing brace is found first, which bounds both passes below.
    const qsizetype end = s.indexOf(QLatin1Char('}'), FAt);
    if (end < 0)
        Fail(FToken.line, QStringLiteral("bloc de données non terminé"));
    // The size first, from the digits, so that data beyond the limit is refused before any of it
    // is decoded, and the rest is decoded straight into a buffer of its final size.
    qsizetype digits = 0;
    for (qsizetype at = FAt; at < end; ++at)
        if (!s[at].isSpace())
            ++digits;
    if (digits % 2 != 0)
        Fail(FToken.line, QStringLiteral("données hexadécimales incomplètes"));
    if (digits / 2 > Limits::FileBytes)
        Fail(FToken.line, QStringLiteral("données de plus de %1 octets").arg(Limits::FileBytes));
    QByteArray& bytes = FToken.bytes;
    bytes.resize(digits / 2);
    char* out = bytes.data();
    // Holds the first digit of a pair, or -1 between pairs: for 4A it keeps 4, then stores 4 * 16
    // + 10 = 74. The digit count is even, so no half byte is left at the end.
    int high = -1;
    for (; FAt < end; ++FAt) {
        const QChar ch = s[FAt];
        // SkipBlanks does not see line feeds inside the block, so they are counted here.
        if (ch == QLatin1Char('\n'))
            ++FLine;
        if (ch.isSpace())
            continue;
        const int value = HexDigit(ch.unicode());
        if (value < 0)
            Fail(FLine, QStringLiteral("caractère « %1 » dans des données hexadécimales").arg(ch));
        if (high < 0) {
            high = value;
        } else {
            *out++ = char(high << 4 | value);
            high = -1;
        }
    }
    // Steps over the closing brace.
    ++FAt;
}

QString TParser::ReadString()
{
    // Quoted runs and #codes that touch join into one text: 'a'#10'b' is a single token of three
    // characters. A blank ends the token, which is what separates the items of a string list.
    const QString& s = FText;
    QString result;
    for (;;) {
        if (FAt < s.size() && s[FAt] == QLatin1Char('\'')) {
            ++FAt;
            for (;;) {
                // A quoted run must close on its own line; a line feed within a text is written as
                // #10.
                if (FAt >= s.size() || s[FAt] == QLatin1Char('\n'))
                    Fail(FLine, QStringLiteral("texte non terminé"));
                if (s[FAt] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote in the text; a single one closes the
                    // run.
                    if (FAt + 1 < s.size() && s[FAt + 1] == QLatin1Char('\'')) {
                        result += QLatin1Char('\'');
                        FAt += 2;
                        continue;
                    }
                    ++FAt;
                    break;
                }
                result += s[FAt++];
            }
        } else if (FAt < s.size() && s[FAt] == QLatin1Char('#')) {
            ++FAt;
            const qsizetype start = FAt;
            while (FAt < s.size() && s[FAt].isDigit())
                ++FAt;
            bool ok = false;
            const uint code = s.mid(start, FAt - start).toUInt(&ok);
            // A # with no digits fails the conversion, and 65536 or more does not fit the single
            // UTF-16 unit stored below.
            if (!ok || code > 0xFFFF)
                Fail(FLine, QStringLiteral("code de caractère incorrect"));
            result += QChar(char16_t(code));
        } else {
            return result;
        }
    }
}

QVariant TParser::ReadPlainValue(const QMetaProperty& Property, const QString& Path)
{
    const QMetaType type = Property.metaType();
    // Expects the value's first token to be current and leaves the one after the value current.
    // Sets are tested before enums because Qt reports a set property as an enum type too.
    if (Property.isFlagType()) {
        ExpectSymbol(QLatin1Char('['));
        int bits = 0;
        // Ors the named values together: names worth 1 and 4 give 5, and [] gives 0. A comma after
        // a name is skipped when present.
        while (FToken.kind == Token::Ident) {
            bool ok = false;
            const int v = Property.enumerator().keyToValue(FToken.text.toLatin1().constData(), &ok);
            if (!ok)
                Fail(FToken.line, QStringLiteral("valeur %1 inconnue").arg(FToken.text));
            bits |= v;
            Scan();
            if (AtSymbol(QLatin1Char(',')))
                Scan();
        }
        ExpectSymbol(QLatin1Char(']'));
        return OfType(type, bits);
    }
    if (Property.isEnumType()) {
        const Token ident = Expect(Token::Ident, QStringLiteral("identificateur"));
        bool ok = false;
        const int v = Property.enumerator().keyToValue(ident.text.toLatin1().constData(), &ok);
        if (!ok)
            Fail(ident.line, QStringLiteral("valeur %1 inconnue pour %2").arg(ident.text, Path));
        return OfType(type, v);
    }
    if (type == QMetaType::fromType<TColor>()) {
        // A colour is either a known name or a decimal number that fits an int, the two forms
        // FormatPlainValue writes.
        if (FToken.kind == Token::Ident) {
            const Token ident = Expect(Token::Ident, QString());
            if (const auto color = IdentToColor(ident.text))
                return QVariant::fromValue(*color);
            Fail(ident.line, QStringLiteral("valeur %1 inconnue pour %2").arg(ident.text, Path));
        }
        const Token number = Expect(Token::Integer, QStringLiteral("couleur"));
        bool ok = false;
        const int v = number.text.toInt(&ok);
        if (!ok)
            Fail(number.line, QStringLiteral("nombre hors limites"));
        return QVariant::fromValue(TColor(v));
    }
    switch (type.id()) {
    case QMetaType::Bool: {
        const Token ident = Expect(Token::Ident, QStringLiteral("True ou False"));
        if (ident.text == QLatin1String("True"))
            return true;
        if (ident.text == QLatin1String("False"))
            return false;
        // Fail does not return, so control cannot run on into the next case.
        Fail(ident.line, QStringLiteral("True ou False attendu"));
    }
    case QMetaType::Int: {
        const Token number = Expect(Token::Integer, QStringLiteral("nombre"));
        bool ok = false;
        const int v = number.text.toInt(&ok);
        if (!ok)
            Fail(number.line, QStringLiteral("nombre hors limites"));
        return v;
    }
    case QMetaType::QString: return Expect(Token::String, QStringLiteral("texte")).text;
    case QMetaType::QStringList: {
        ExpectSymbol(QLatin1Char('('));
        QStringList lines;
        // The items follow one another with no comma, and () gives an empty list.
        while (FToken.kind == Token::String) {
            lines << FToken.text;
            Scan();
        }
        ExpectSymbol(QLatin1Char(')'));
        return lines;
    }
    default: Fail(FToken.line, QStringLiteral("type de la propriété %1 non géré").arg(Path));
    }
}

bool IsPlainType(const QMetaProperty& Property)
{
    // Sets, enums and colours are recognised by the property itself, ahead of the switch on
    // built-in type ids.
    if (Property.isFlagType() || Property.isEnumType() || Property.metaType() == QMetaType::fromType<TColor>())
        return true;
    switch (Property.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::QString:
    case QMetaType::QStringList: return true;
    default: return false;
    }
}

QString FormatPlainValue(const QMetaProperty& Property, const QVariant& Value)
{
    if (Property.isFlagType()) {
        const QMetaEnum flags = Property.enumerator();
        const int bits = Value.toInt();
        QStringList names;
        // Names each key whose bits are all set: with keys 1, 2 and 4, the value 5 names the first
        // and the last. A zero key would match any value, so it is left out. A key that combines
        // others appears beside them, which reads back to the same bits.
        for (int i = 0; i < flags.keyCount(); ++i)
            if (flags.value(i) != 0 && (bits & flags.value(i)) == flags.value(i))
                names << QString::fromLatin1(flags.key(i));
        return QLatin1Char('[') + names.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    if (Property.isEnumType())
        return QString::fromLatin1(Property.enumerator().valueToKey(Value.toInt()));
    if (Value.metaType() == QMetaType::fromType<TColor>()) {
        const TColor color = Value.value<TColor>();
        // A colour without a name is written as its number, which the reader takes through its
        // Integer branch.
        return ColorToIdent(color).value_or(QString::number(color.Value()));
    }
    switch (Value.metaType().id()) {
    case QMetaType::Bool: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int: return QString::number(Value.toInt());
    case QMetaType::QString: return QuoteString(Value.toString());
    case QMetaType::QStringList: {
        QStringList quoted;
        for (const QString& line : Value.toStringList())
            quoted << QuoteString(line);
        return QLatin1Char('(') + quoted.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    // A type that is not plain gives an empty text here, whereas ReadPlainValue raises an error;
    // IsPlainType tells the two cases apart beforehand.
    default: return QString();
    }
}

}
