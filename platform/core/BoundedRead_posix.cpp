#include "platform/core/FileSteps.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK: opening a FIFO waits for a writer otherwise. Nothing is read before fstat has said
// the file is a regular one, whatever its name pointed at. Handle is open only when Read.
TReadStatus OpenRegular(const QString& FileName, int& Handle, qint64& Size)
{
    Handle = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Handle < 0)
        return errno == ENOENT ? TReadStatus::Missing : TReadStatus::Failed;
    struct stat info {};
    const TReadStatus status = ::fstat(Handle, &info) != 0 ? TReadStatus::Failed
                               : !S_ISREG(info.st_mode)    ? TReadStatus::NotRegular
                                                           : TReadStatus::Read;
    if (status != TReadStatus::Read) {
        ::close(Handle);
        Handle = -1;
    }
    Size = info.st_size;
    return status;
}

}

TReadStatus ReadFileInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                            const std::function<void(const char*, qsizetype)>& Take)
{
    int handle = -1;
    qint64 size = 0;
    const TReadStatus opened = OpenRegular(FileName, handle, size);
    if (opened != TReadStatus::Read)
        return opened;
    const auto done = [handle](TReadStatus Status) {
        ::close(handle);
        return Status;
    };
    if (size > MaxBytes)
        return done(TReadStatus::TooLarge);
    SizeHint(size);
    // The size is a hint only: the file may grow while it is read, and it is read to its end.
    QByteArray buffer(qsizetype(std::min<qint64>(FileStep, MaxBytes + 1)), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(handle, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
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
    int handle = -1;
    qint64 size = 0;
    const TReadStatus opened = OpenRegular(FileName, handle, size);
    if (opened != TReadStatus::Read)
        return opened;
    if (!File.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return TReadStatus::Failed;
    }
    return TReadStatus::Read;
}
