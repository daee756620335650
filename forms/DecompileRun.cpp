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
    run.Parameters = QLatin1String("-jar ") + quote + VmexPath + quote + QLatin1Char(' ') + quote + run.Source + quote;
    run.Arguments = {QStringLiteral("-jar"), VmexPath, run.Source};
    run.WorkingDirectory = VmexPath.left(VmexPath.lastIndexOf(QLatin1Char('/')) + 1);
    return run;
}
