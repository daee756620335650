/*
 * Lowers A to Z by adding 32: 'A' (65) becomes 'a' (97).
 */
#include "platform/core/AsciiText.h"

QString LowerCaseAZ(const QString& Text)
{
    QString result = Text;
    for (QChar& ch : result)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return result;
}
