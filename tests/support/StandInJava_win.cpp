#include "tests/support/StandInJava.h"
#include <QDir>
#include <QFile>

namespace TestSupport {

QString StandInLauncher(const QString& Home)
{
    return QDir(Home).filePath(QStringLiteral("bin/java.exe"));
}

bool MakeStandInJava(const QString& Home, const QString& Release, const QString& Answer)
{
    const QString launcher = StandInLauncher(Home);
    const QString standIn = QDir::fromNativeSeparators(qEnvironmentVariable("ORVALUNE_JAVA_STANDIN"));
    if (!QDir().mkpath(QFileInfo(launcher).absolutePath()) || !WriteStandInRelease(Home, Release)
        || !QFile::copy(standIn, launcher))
        return false;
    if (Answer.isEmpty())
        return true;
    QFile version(QDir(Home).filePath(QStringLiteral("bin/java.version")));
    return version.open(QIODevice::WriteOnly) && version.write(Answer.toUtf8() + '\n') > 0;
}

}
