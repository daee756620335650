#include "tests/support/FileLinks.h"
#include <QDir>
#include <QFileInfo>
#include <windows.h>

namespace TestSupport {
bool MakeHardLink(const QString& Existing, const QString& Link)
{
    const QString link = QDir::toNativeSeparators(Link), existing = QDir::toNativeSeparators(Existing);
    return ::CreateHardLinkW(reinterpret_cast<const wchar_t*>(link.utf16()),
                             reinterpret_cast<const wchar_t*>(existing.utf16()), nullptr);
}

// QFile::link makes a shortcut here, which the system does not follow. Wine answers that it made
// the link and makes none: the link counts once it is there.
bool MakeSymbolicLink(const QString& Target, const QString& Link)
{
    const QString link = QDir::toNativeSeparators(Link), target = QDir::toNativeSeparators(Target);
    const DWORD flags
        = (QFileInfo(Target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    const auto path = reinterpret_cast<const wchar_t*>(link.utf16());
    return ::CreateSymbolicLinkW(path, reinterpret_cast<const wchar_t*>(target.utf16()), flags)
           && ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool NamesHeedCase()
{
    return false;
}

}
