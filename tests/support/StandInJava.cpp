#include "tests/support/StandInJava.h"
#include "platform/core/TestHooks.h"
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

TStandInJavas::TStandInJavas(const QString& Root, const QStringList& Descriptions, TSystemPlaces Places)
    : FRoot(Root),
      FPath(qgetenv("PATH")),
      FJavaHome(qgetenv("JAVA_HOME")),
      FHadJavaHome(qEnvironmentVariableIsSet("JAVA_HOME"))
{
    QStringList path;
    qunsetenv("JAVA_HOME");
    for (const QString& description : Descriptions) {
        const QString folder = description.section(u':', 0, 0), version = description.section(u':', 1);
        const QString home = QDir(Root).filePath(folder);
        const bool asked = version.startsWith(u'?');
        FMade = FMade && MakeStandInJava(home, asked ? QString() : version, asked ? version.mid(1) : QString());
        if (folder.startsWith(u"path/"))
            path << QFileInfo(StandInLauncher(home)).absolutePath();
        else if (folder.startsWith(u"home/"))
            qputenv("JAVA_HOME", QFile::encodeName(QDir::toNativeSeparators(home)));
    }
    // A folder with nothing in it, so that the PATH is never empty: an empty one may mean ours.
    const QString empty = QDir(Root).filePath(QStringLiteral("vide"));
    FMade = FMade && QDir().mkpath(empty) && QDir().mkpath(QDir(Root).filePath(QStringLiteral("jvm")));
    path << empty;
    for (QString& folder : path)
        folder = QDir::toNativeSeparators(folder);
    qputenv("PATH", QFile::encodeName(path.join(QDir::listSeparator())));
    if (Places == TSystemPlaces::StandIns)
        TestHooks::JavaInstallFolder = QDir(Root).filePath(QStringLiteral("jvm"));
}

TStandInJavas::~TStandInJavas()
{
    qputenv("PATH", FPath);
    if (FHadJavaHome)
        qputenv("JAVA_HOME", FJavaHome);
    else
        qunsetenv("JAVA_HOME");
    TestHooks::JavaInstallFolder.clear();
}

QString TStandInJavas::Folder(const QString& Home) const
{
    return QDir(FRoot).relativeFilePath(Home);
}

}
