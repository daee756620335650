#pragma once
// What one decompile run passes to the decompiler and where it expects the result, worked out
// from the fields before the start.
#include <QString>
#include <QStringList>

struct TDecompileRun {
    QString Source;           // the source path as it reaches the decompiler
    QString ResultName;       // where the decompiler writes, beside the source
    QString Parameters;       // the whole command line after "java", as a person would read it
    QStringList Arguments;    // what "java" really receives, one element each
    QString WorkingDirectory; // the decompiler's folder, with its final "/"; empty: ours
};

// A relative source is taken from CurrentFolder, so that the decompiler (started in its own
// folder) and the move afterwards mean the same file. A relative VmexPath is taken from
// CurrentFolder too. An empty source or VmexPath stays empty.
TDecompileRun PlanDecompileRun(const QString& SourceText, const QString& VmexPath, const QString& CurrentFolder);

// A relative destination is taken from CurrentFolder as well; an empty one stays empty.
QString ResolvePath(const QString& Text, const QString& CurrentFolder);
