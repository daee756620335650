#include "forms/DecompileRun.h"
#include "forms/FileNames.h"
#include <QDir>

QString ResolvePath(const QString& Text, const QString& CurrentFolder)
{
    if (Text.isEmpty() || !QDir::isRelativePath(Text))
        return Text;
    return QDir(CurrentFolder).absoluteFilePath(Text);
}

TDecompileRun PlanDecompileRun(const QString& SourceText, const QString& VmexPath, const QString& CurrentFolder)
{
    TDecompileRun run;
    run.Source = ResolvePath(SourceText, CurrentFolder);
    run.ResultName = FileNames::ResultName(run.Source);
    const QChar quote(QLatin1Char('"'));
    // A hand-edited store may hold a relative path: taken from our folder once, it names the same
    // file as the -jar argument and as the working folder, and being absolute it cannot begin
    // with "-" and pass for one of java's options.
    const QString jar = ResolvePath(VmexPath, CurrentFolder);
    run.Parameters = QLatin1String("-jar ") + quote + jar + quote + QLatin1Char(' ') + quote + run.Source + quote;
    run.Arguments = {QStringLiteral("-jar"), jar, run.Source};
    run.WorkingDirectory = jar.left(jar.lastIndexOf(QLatin1Char('/')) + 1);
    return run;
}
