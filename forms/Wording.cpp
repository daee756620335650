#include "forms/Wording.h"

QString Counted(int Count, const QString& One, const QString& Many)
{
    return QStringLiteral("%1 ").arg(Count) + (Count <= 1 ? One : Many);
}

QString Listed(const QStringList& Paths)
{
    constexpr int named = 10;
    QString text = QStringList(Paths.mid(0, named)).join(u'\n');
    if (Paths.size() > named)
        text += QStringLiteral("\n… et %1 de plus.").arg(Paths.size() - named);
    return text;
}
