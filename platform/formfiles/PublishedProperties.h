#pragma once
// The published properties of one of our classes: the Q_PROPERTYs declared from its first
// T-class ancestor down, in declaration order, leaving out the Qt-typed views that a class may
// add for Qt's tools (named in Qt's style, lower-case first), with their stream defaults (Q_CLASSINFO
// "default:<Name>", in the form file's own notation), and what kind of value each holds.
#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class QObject;

std::vector<QMetaProperty> PublishedProperties(const QMetaObject* Meta);

// What a published property holds, which decides how a form file stores it and what its
// default is.
enum class TPropertyKind {
    Value,     // bool, integer, enum, set, colour, string, string list: default declared, if any
    Event,     // stored as the name of the owner's handler it is bound to; default unbound
    Picture,   // an owned picture, stored as its graphic's class name and data; default empty
    Nested,    // another owned object (a font): its own properties, under its name
    Reference, // a component referred to, not owned, stored by its name; default none
    Unsupported,
};
TPropertyKind KindOf(const QMetaProperty& Property);

// The stream default in the form file's notation, as declared.
std::optional<QString> StreamDefault(const QMetaObject* Meta, const char* PropertyName);
// The stream default read, by the reader's own code, into a value of the property's type;
// nullopt when none is declared. A default that does not read is a fault of the class and
// raises EReadError naming it.
std::optional<QVariant> StreamDefaultValue(const QMetaObject* Meta, const QMetaProperty& Property);

// Events: the handler's parameter types, the event bound to an owner's method, and the name
// of the handler an event value was bound to (empty when unbound or bound in code).
QList<QByteArray> EventParameterTypes(const QMetaType& Type);
QVariant BindEvent(const QMetaType& Type, QObject* Owner, int MethodIndex, const QString& MethodName);
QString EventMethodName(const QVariant& Event);
