#include "platform/system/Process.h"
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The codeset is what follows the dot, up to a modifier: "fr_FR.UTF-8@euro".
bool IsUtf8Locale(const QString& Name)
{
    const qsizetype dot = Name.indexOf(u'.');
    if (dot < 0)
        return false;
    QString codeset = Name.mid(dot + 1);
    codeset.truncate(codeset.indexOf(u'@') < 0 ? codeset.size() : codeset.indexOf(u'@'));
    return codeset.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare(u"utf8", Qt::CaseInsensitive) == 0;
}

QString ExecutableAt(const QString& Path)
{
    const QFileInfo file(Path);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

TProcess::TProcess()
{
    FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    FProcess.setInputChannelMode(QProcess::ForwardedInputChannel);
}

TProcess::~TProcess()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(-1);
    }
}

QProcessEnvironment TProcess::ChildEnvironment(const QProcessEnvironment& Parent)
{
    QProcessEnvironment child = Parent;
    // The first one set among these decides the character type.
    for (const QString& name : {QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"), QStringLiteral("LANG")}) {
        const QString value = Parent.value(name);
        if (value.isEmpty())
            continue;
        if (IsUtf8Locale(value))
            return child;
        child.insert(name == u"LC_ALL" ? name : QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
        return child;
    }
    child.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return child;
}

bool TProcess::Start(const QString& Program, const QStringList& Arguments, const QString& WorkingDirectory)
{
    if (FProcess.state() != QProcess::NotRunning)
        return false;
    // Resolved here so that the search is PATH only and a missing program is a plain failed start.
    const QString executable = Program.contains(u'/') ? ExecutableAt(Program)
                               : Program.isEmpty()    ? QString()
                                                      : QStandardPaths::findExecutable(Program);
    if (executable.isEmpty())
        return false;
    FProcess.setProgram(executable);
    FProcess.setArguments(Arguments);
    FProcess.setWorkingDirectory(WorkingDirectory);
    FProcess.setProcessEnvironment(ChildEnvironment(QProcessEnvironment::systemEnvironment()));
    FProcess.start();
    return FProcess.waitForStarted(-1);
}

void TProcess::WaitForExit()
{
    if (FProcess.state() != QProcess::NotRunning)
        FProcess.waitForFinished(-1);
}

int TProcess::ExitCode() const
{
    return FProcess.exitCode();
}

bool TProcess::Crashed() const
{
    return FProcess.exitStatus() == QProcess::CrashExit;
}

qint64 TProcess::ProcessId() const
{
    return FProcess.processId();
}
