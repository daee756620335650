#include "tests/support/FileLinks.h"
#include <QFile>
#include <unistd.h>

namespace TestSupport {

bool MakeHardLink(const QString& Existing, const QString& Link)
{
    return ::link(QFile::encodeName(Existing).constData(), QFile::encodeName(Link).constData()) == 0;
}

bool MakeSymbolicLink(const QString& Target, const QString& Link)
{
    return QFile::link(Target, Link);
}

bool NamesHeedCase()
{
    return true;
}

}
