#include "platform/core/FileSteps.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TReadStatus ReadFileInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                            const std::function<void(const char*, qsizetype)>& Take)
{
    // O_NONBLOCK: opening a FIFO waits for a writer otherwise. Nothing is read before fstat has
    // said the file is a regular one, whatever its name pointed at.
    const int handle = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return errno == ENOENT ? TReadStatus::Missing : TReadStatus::Failed;
    const auto done = [handle](TReadStatus Status) {
        ::close(handle);
        return Status;
    };
    struct stat info;
    if (::fstat(handle, &info) != 0)
        return done(TReadStatus::Failed);
    if (!S_ISREG(info.st_mode))
        return done(TReadStatus::NotRegular);
    if (info.st_size > MaxBytes)
        return done(TReadStatus::TooLarge);
    SizeHint(info.st_size);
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
