#include "platform/system/JavaPlaces.h"

namespace {
const QString kJvm = QStringLiteral("/usr/lib/jvm");
}

QStringList SystemJavaHomes()
{
    return JavaHomesIn(kJvm);
}

QString SystemJavaPlacesText()
{
    return kJvm;
}
