#pragma once
// The published properties of one of our classes: the Q_PROPERTYs declared from its first
// T-class ancestor down, in declaration order, with their stream defaults (Q_CLASSINFO
// "default:<Name>", in the form file's own notation).
#include <QMetaProperty>
#include <QString>
#include <optional>
#include <vector>

std::vector<QMetaProperty> PublishedProperties(const QMetaObject* Meta);
std::optional<QString> StreamDefault(const QMetaObject* Meta, const char* PropertyName);
