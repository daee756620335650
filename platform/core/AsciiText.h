#pragma once
// Text rules that must not follow the locale: file extensions and kinds compare the same on
// every machine.
#include <QString>

// Only A to Z become a to z; accented and all other characters stay.
QString LowerCaseAZ(const QString& Text);
