#include "platform/core/FileSteps.h"
#include "platform/core/NativePath.h"
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// Others may go on writing, renaming or removing the file while it is read. A pipe or a device
// opens at once or not at all; nothing is read before the handle is known to be a file. Handle is
// open only when Read.
TReadStatus OpenRegular(const QString& FileName, HANDLE& Handle, qint64& Size)
{
    Handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(NativeLongPath(FileName).utf16()), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        const DWORD cause = ::GetLastError();
        return cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND ? TReadStatus::Missing
                                                                              : TReadStatus::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(Handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(Handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(Handle);
        Handle = INVALID_HANDLE_VALUE;
        return TReadStatus::NotRegular;
    }
    Size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return TReadStatus::Read;
}

}

TReadStatus ReadFileInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                            const std::function<void(const char*, qsizetype)>& Take)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    qint64 size = 0;
    const TReadStatus opened = OpenRegular(FileName, handle, size);
    if (opened != TReadStatus::Read)
        return opened;
    const auto done = [handle](TReadStatus Status) {
        ::CloseHandle(handle);
        return Status;
    };
    if (size > MaxBytes)
        return done(TReadStatus::TooLarge);
    SizeHint(size);
    QByteArray buffer(qsizetype(std::min<qint64>(FileStep, MaxBytes + 1)), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(handle, buffer.data(), DWORD(buffer.size()), &got, nullptr))
            return done(TReadStatus::Failed);
        if (got == 0)
            return done(TReadStatus::Read);
        total += got;
        if (total > MaxBytes)
            return done(TReadStatus::TooLarge);
        Take(buffer.constData(), qsizetype(got));
    }
}

TReadStatus OpenRegularFile(const QString& FileName, QFile& File)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    qint64 size = 0;
    const TReadStatus opened = OpenRegular(FileName, handle, size);
    if (opened != TReadStatus::Read)
        return opened;
    // The C library's descriptor owns the handle from here on, and QFile the descriptor.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return TReadStatus::Failed;
    }
    if (!File.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(descriptor);
        return TReadStatus::Failed;
    }
    return TReadStatus::Read;
}
