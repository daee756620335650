#include "tests/support/StandInJava.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace TestSupport {

namespace {
// Text in single quotes for the shell, whatever it holds.
QByteArray Quoted(const QString& Text)
{
    return '\'' + QFile::encodeName(Text).replace('\'', "'\\''") + '\'';
}
}

QString StandInLauncher(const QString& Home)
{
    return QDir(Home).filePath(QStringLiteral("bin/java"));
}

bool MakeStandInJava(const QString& Home, const QString& Release, const QString& Answer)
{
    // The real java of the test build, whatever the PATH says by the time the stand-in runs.
    QString real = qEnvironmentVariable("ORVALUNE_REAL_JAVA");
    if (real.isEmpty())
        real = QStandardPaths::findExecutable(QStringLiteral("java"));
    const QString launcher = StandInLauncher(Home);
    if (!QDir().mkpath(QFileInfo(launcher).absolutePath()) || !WriteStandInRelease(Home, Release))
        return false;
    const QByteArray answer = Answer.isEmpty()
                                  ? QByteArray("  echo 'Unrecognized option: -version' >&2\n  exit 1\n")
                                  : "  echo " + Quoted(QStringLiteral("openjdk version \"%1\" 2024-01-16").arg(Answer))
                                        + " >&2\n  exit 0\n";
    const QByteArray script = "#!/bin/sh\n"
                              "if [ \"$1\" = -version ]; then\n"
                              "  echo asked >> "
                              + Quoted(QDir(Home).filePath(QStringLiteral("version-questions"))) + "\n" + answer
                              + "fi\n"
                                "VMEX_STANDIN_JAVA="
                              + Quoted(launcher) + " exec " + Quoted(real) + " \"$@\"\n";
    QFile file(launcher);
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size()
           && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup);
}

}
