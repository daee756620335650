#pragma once
// On Windows, a path as the system's wide-character calls take it: native separators, and an
// absolute path given the prefix that lifts the 260-character limit, so that paths of any length
// work.
#include <QString>

QString NativeLongPath(const QString& Path);
