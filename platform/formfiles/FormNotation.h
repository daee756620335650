#pragma once
// The text notation of form files, shared by the reader, the writer and the stream defaults:
// tokens, quoted strings, and the values of the plain property types (bool, integer, enum, set,
// colour, string, string list), read and written the same way wherever they appear.
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <optional>

namespace FormNotation {

struct Token {
    enum Kind { End, Ident, Integer, String, Symbol, Hex } kind = End;
    QString text;
    QByteArray bytes; // the data of a Hex token, decoded
    int line = 0;
};

// Raises EReadError with the line number and the reason, in the reader's words.
[[noreturn]] void Fail(int Line, const QString& Why);

// Tokens of a form file, one ahead: Current() is the next token not yet taken.
class TParser {
public:
    explicit TParser(const QString& Text);

    const Token& Current() const { return FToken; }
    void Advance();
    Token Expect(Token::Kind Kind, const QString& What);
    void ExpectSymbol(QChar Symbol);
    bool AtKeyword(const char* Word) const;
    bool AtSymbol(QChar Symbol) const;

    // A value of a plain type, held in a QVariant of the property's own type; Path names the
    // property in errors. Raises EReadError for a value of the wrong form or a type that is not
    // plain.
    QVariant ReadPlainValue(const QMetaProperty& Property, const QString& Path);

private:
    void SkipBlanks();
    void ReadHexData();
    QString ReadString();
    void Scan();

    QString FText;
    qsizetype FAt = 0;
    int FLine = 1;
    Token FToken;
};

// True for the types ReadPlainValue and FormatPlainValue know.
bool IsPlainType(const QMetaProperty& Property);
// The notation of a plain value, as ReadPlainValue reads it back.
QString FormatPlainValue(const QMetaProperty& Property, const QVariant& Value);

}
