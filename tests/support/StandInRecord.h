#pragma once
// What the stand-in decompiler (tests/fixtures/vmex) records of each start when
// VMEX_STANDIN_RECORD names a file: the arguments it was given, the folder it ran in, the archive
// java was told to run and the stand-in Java that ran it.
#include <QList>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct TStandInStart {
    QStringList Arguments;
    QString WorkingDirectory;
    QString Jar; // the archive as java was given it after -jar
    qint64 Pid = 0;
    QString Java; // the stand-in Java that ran it (tests/support/StandInJava.h); empty for another
};

// The starts recorded in the file, in order; none when the file does not exist.
QList<TStandInStart> ReadStandInRecord(const QString& Path);

}
