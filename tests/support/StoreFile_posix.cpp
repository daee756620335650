#include "tests/support/StoreFile.h"
#include "platform/system/RegistryStore.h"
#include <QDir>
#include <QFile>

namespace TestSupport {

bool AddStoredValue(const QString& KeyFolder, const QString& Name, const QString& Type, const QString& Data)
{
    QFile values(KeyFolder + u'/' + RegistryStore::ValuesFileName);
    const QByteArray line = (Name + u'=' + Type + u':' + Data + u'\n').toUtf8();
    return QDir().mkpath(KeyFolder) && values.open(QIODevice::Append) && values.write(line) == line.size();
}

}
