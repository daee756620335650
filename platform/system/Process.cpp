#include "platform/system/Process.h"
#include "platform/system/ProcessChild.h"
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

} // namespace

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

TProcess::TProcess() : FChild(TChild::Make(*this))
{
}

TProcess::~TProcess()
{
    FOnOutput = nullptr;
    FOnRoom = nullptr;
    FOnExit = nullptr;
    FChild.reset();
}

bool TProcess::Start(const QString& Program, const QStringList& Arguments, const QString& WorkingDirectory)
{
    if (FChild->Running())
        return false;
    // Resolved here so that the search is PATH only (with the system's program suffixes) and a
    // missing program is a plain failed start.
    QString executable;
    if (TChild::NamesItsFolder(Program)) {
        const QFileInfo file(Program);
        if (file.isFile() && file.isExecutable())
            executable = file.absoluteFilePath();
    } else if (!Program.isEmpty()) {
        executable = QStandardPaths::findExecutable(Program);
    }
    return !executable.isEmpty() && FChild->Start(executable, Arguments, WorkingDirectory);
}

void TProcess::WaitForExit()
{
    FChild->WaitForExit();
}

void TProcess::Terminate(int GraceMs)
{
    FChild->Terminate(GraceMs);
}

void TProcess::EndNow(const QDeadlineTimer& Grace)
{
    FChild->EndNow(Grace);
}

bool TProcess::Running() const
{
    return FChild->Running();
}

bool TProcess::StopRequested() const
{
    return FChild->StopRequested();
}

TProcessEnd TProcess::End() const
{
    return FChild->End();
}
