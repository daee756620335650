#include "tests/support/StoreFile.h"
#include "platform/system/RegistryStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace TestSupport {

// The key's folder, as the store makes it: a leading "Software" is dropped.
QString StoreFolder(const QString& Key)
{
    QStringList parts = Key.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    return RegistryStore::RootPath() + u'/' + parts.join(u'/');
}

QString StoreValuesFile(const QString& Key)
{
    return StoreFolder(Key) + u'/' + RegistryStore::ValuesFileName;
}

bool AddStoredValue(const QString& Key, const QString& Name, const QString& Type, const QString& Data)
{
    const QString folder = StoreFolder(Key);
    QFile values(StoreValuesFile(Key));
    const QByteArray line = (Name + u'=' + Type + u':' + Data + u'\n').toUtf8();
    return QDir().mkpath(folder) && values.open(QIODevice::Append) && values.write(line) == line.size();
}

bool StoredKeyExists(const QString& Key)
{
    return QFileInfo(StoreFolder(Key)).isDir();
}

bool StoreIsAFile()
{
    return true;
}

bool MakeFifo(const QString& Path)
{
    return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
}

}
