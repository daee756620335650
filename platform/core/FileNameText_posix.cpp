#include "platform/core/FileNameText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <memory>

namespace {

// Whether Folder holds an entry whose name is not text and reads as Name once shown.
bool HoldsNotTextAs(const QString& Folder, const QString& Name)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(Folder).constData()), ::closedir);
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray native(entry->d_name);
        const QString shown = QFile::decodeName(native);
        if (shown == Name && QFile::encodeName(shown) != native)
            return true;
    }
    return false;
}

}

bool StandsForNameNotText(const QString& Path)
{
    if (Path.isEmpty() || QFileInfo::exists(Path))
        return false;
    // The first part of the path that is not there as text is the one to look for.
    const QStringList parts = QDir::cleanPath(QFileInfo(Path).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& part : parts) {
        const QString next = QDir(folder).filePath(part);
        if (!QFileInfo::exists(next))
            return HoldsNotTextAs(folder, part);
        folder = next;
    }
    return false;
}
