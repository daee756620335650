#pragma once
// What the stand-in decompiler (tests/fixtures/vmex) records of each start when
// VMEX_STANDIN_RECORD names a file: the arguments it was given and the folder it ran in.
#include <QList>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct TStandInStart {
    QStringList Arguments;
    QString WorkingDirectory;
};

// The starts recorded in the file, in order; none when the file does not exist.
QList<TStandInStart> ReadStandInRecord(const QString& Path);

}
