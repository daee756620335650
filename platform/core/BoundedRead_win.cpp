/*
 * Reads a disk file through the Windows API and hands it to Take step by step. The handle is
 * checked first, then SizeHint is called once, then the loop reads to the end of the file.
 */
#include "platform/core/FileSteps.h"
#include "platform/core/NativePath.h"
#include <algorithm>
#include <windows.h>

TReadStatus ReadFileInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                            const std::function<void(const char*, qsizetype)>& Take)
{
    // Others may go on writing, renaming or removing the file while it is read. A pipe or a
    // device opens at once or not at all; nothing is read before the handle is known to be a file.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(NativeLongPath(FileName).utf16()),
                                        GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD cause = ::GetLastError();
        return cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND ? TReadStatus::Missing
                                                                              : TReadStatus::Failed;
    }
    // Closes the handle on each way out once it is open, so returns below must go through it.
    const auto done = [handle](TReadStatus Status) {
        ::CloseHandle(handle);
        return Status;
    };
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info))
        return done(TReadStatus::NotRegular);
    // Backup semantics let a directory be opened too, and it counts as a disk file, so its
    // attribute has to be tested.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return done(TReadStatus::NotRegular);
    // Joins the two 32-bit halves: high 1 and low 0 give 4294967296 bytes.
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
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
        // The file may have grown since its size was taken. Testing before Take keeps the bytes
        // handed over within MaxBytes.
        if (total > MaxBytes)
            return done(TReadStatus::TooLarge);
        Take(buffer.constData(), qsizetype(got));
    }
}
