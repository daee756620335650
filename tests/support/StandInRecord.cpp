#include "tests/support/StandInRecord.h"
#include <QFile>

namespace TestSupport {
namespace {
// The stand-in writes "\" as "\\", a line feed as "\n" and a carriage return as "\r".
QString Unescape(const QString& Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\' && i + 1 < Text.size()) {
            const QChar next = Text[++i];
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            out += Text[i];
        }
    }
    return out;
}
}

QList<TStandInStart> ReadStandInRecord(const QString& Path)
{
    QList<TStandInStart> starts;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return starts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"args="))
            starts.append(TStandInStart {});
        else if (line.startsWith(u"arg[") && !starts.isEmpty())
            starts.last().Arguments << Unescape(line.mid(line.indexOf(u"]=") + 2));
        else if (line.startsWith(u"cwd=") && !starts.isEmpty())
            starts.last().WorkingDirectory = Unescape(line.mid(4));
        else if (line.startsWith(u"jar=") && !starts.isEmpty())
            starts.last().Jar = Unescape(line.mid(4));
        else if (line.startsWith(u"pid=") && !starts.isEmpty())
            starts.last().Pid = line.mid(4).toLongLong();
        else if (line.startsWith(u"java=") && !starts.isEmpty())
            starts.last().Java = Unescape(line.mid(5));
    }
    return starts;
}

}
