#include "forms/FileNames.h"
#include "platform/core/AsciiText.h"

namespace FileNames {

qsizetype LastDot(const QString& Text)
{
    return Text.lastIndexOf(QLatin1Char('.')) + 1;
}

QString Extension(const QString& Text)
{
    return Text.mid(LastDot(Text));
}

QString Base(const QString& Text)
{
    const qsizetype dot = LastDot(Text);
    return dot > 1 ? Text.left(dot - 1) : QString();
}

QString ResultName(const QString& Source)
{
    return Base(Source) + QLatin1String("_d.vmf");
}

QString WithExtension(const QString& Text, const QString& Suffix)
{
    if (LowerCaseAZ(Extension(Text)) == Suffix)
        return Text;
    return Text + QLatin1Char('.') + Suffix;
}

}
