#include "platform/system/FileIdentity.h"
#include "platform/core/NativePath.h"
#include <QDir>
#include <optional>
#include <windows.h>

namespace {

struct TIdentity {
    DWORD Volume;
    DWORD IndexHigh;
    DWORD IndexLow;
    bool operator==(const TIdentity&) const = default;
};

std::optional<TIdentity> IdentityOf(const QString& Path)
{
    // No access asked for, and every sharing allowed: only the file's identity is read. Folders
    // need the backup flag to be opened at all.
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(NativeLongPath(Path).utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool read = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!read)
        return std::nullopt;
    return TIdentity {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

} // namespace

bool SameFile(const QString& A, const QString& B)
{
    if (A.isEmpty() || B.isEmpty())
        return false;
    const std::optional<TIdentity> a = IdentityOf(A);
    const std::optional<TIdentity> b = a ? IdentityOf(B) : std::nullopt;
    if (a && b)
        return *a == *b;
    // Names on Windows are compared without letter case.
    return QDir::cleanPath(QDir::current().absoluteFilePath(A))
               .compare(QDir::cleanPath(QDir::current().absoluteFilePath(B)), Qt::CaseInsensitive)
           == 0;
}
