#include "platform/system/JavaPlaces.h"
#include <QDir>

namespace {
const QString kJvm = QStringLiteral("/usr/lib/jvm");
}

QStringList SystemJavaHomes()
{
    QStringList homes;
    const QDir jvm(kJvm);
    for (const QString& name : jvm.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        homes << jvm.filePath(name);
    return homes;
}

QString SystemJavaPlacesText()
{
    return kJvm;
}
