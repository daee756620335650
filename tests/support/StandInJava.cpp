#include "tests/support/StandInJava.h"
#include <QDir>
#include <QFile>

namespace TestSupport {

bool WriteStandInRelease(const QString& Home, const QString& Version)
{
    if (Version.isEmpty())
        return true;
    QFile release(QDir(Home).filePath(QStringLiteral("release")));
    return release.open(QIODevice::WriteOnly)
           && release.write("IMPLEMENTOR=\"Orvalune tests\"\nJAVA_VERSION=\"" + Version.toUtf8()
                            + "\"\nOS_NAME=\"stand-in\"\n")
                  > 0;
}

int VersionQuestions(const QString& Home)
{
    QFile asked(QDir(Home).filePath(QStringLiteral("version-questions")));
    return asked.open(QIODevice::ReadOnly) ? int(asked.readAll().count('\n')) : 0;
}

}
