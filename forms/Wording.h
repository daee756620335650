#pragma once
// The program's French for counts and lists, written once for every window and box.
#include <QString>
#include <QStringList>

// "0 carte", "1 carte", "3 cartes": French counts none and one alike.
QString Counted(int Count, const QString& One, const QString& Many);
// Paths in a box, one a line: the first ten, then how many more.
QString Listed(const QStringList& Paths);
