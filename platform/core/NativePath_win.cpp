#include "platform/core/NativePath.h"
#include <QDir>

QString NativeLongPath(const QString& Path)
{
    if (Path.isEmpty())
        return Path;
    // The prefix turns off the system's own clean-up of "." and "..": done here instead.
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(Path)));
    if (native.startsWith(QStringLiteral("\\\\?\\")) || native.startsWith(QStringLiteral("\\\\.\\")))
        return native;
    if (native.startsWith(QStringLiteral("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    return QStringLiteral("\\\\?\\") + native;
}
