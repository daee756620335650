#pragma once
// The lines the stand-in decompiler prints for LINES <Count> (tests/fixtures/vmex), from First to
// Last, as they reach the program; header only, so that the benchmarks write the same.
#include <QByteArray>
#include <QString>

namespace TestSupport {

inline QByteArray StandInLines(int First, int Last, int Count)
{
    QByteArray lines;
    for (int i = First; i <= Last; ++i)
        lines += QStringLiteral("vmex: ligne %1 sur %2, décompilée\n").arg(i).arg(Count).toUtf8();
    return lines;
}

}
