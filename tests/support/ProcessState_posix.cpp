#include "tests/support/ProcessState.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace TestSupport {
namespace {
// Gone, or a zombie nobody has reaped yet: either way it runs no more.
bool EndedNow(qint64 Pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}
}

bool ProcessEnded(qint64 Pid, int WithinMs)
{
    const QDeadlineTimer deadline(WithinMs);
    while (!EndedNow(Pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

}
