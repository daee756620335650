#include "platform/core/BoundedRead.h"
#include "platform/core/Exception.h"
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 Step = 64 * 1024;

bool IsResource(const QString& FileName)
{
    return FileName.startsWith(u':') || FileName.startsWith(QLatin1String("qrc:"));
}

TReadStatus ReadResource(const QString& FileName, qint64 MaxBytes, QByteArray& Data)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? TReadStatus::Failed : TReadStatus::Missing;
    if (file.size() > MaxBytes)
        return TReadStatus::TooLarge;
    return ReadUpTo(file, MaxBytes, Data);
}

} // namespace

TReadStatus ReadRegularFile(const QString& FileName, qint64 MaxBytes, QByteArray& Data)
{
    Data.clear();
    if (FileName.isEmpty())
        return TReadStatus::Missing;
    if (IsResource(FileName))
        return ReadResource(FileName, MaxBytes, Data);
    // O_NONBLOCK: opening a FIFO waits for a writer otherwise. Nothing is read before fstat has
    // said the file is a regular one, whatever its name pointed at.
    const int handle = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return errno == ENOENT ? TReadStatus::Missing : TReadStatus::Failed;
    const auto done = [handle, &Data](TReadStatus Status) {
        ::close(handle);
        if (Status != TReadStatus::Read)
            Data.clear();
        return Status;
    };
    struct stat info;
    if (::fstat(handle, &info) != 0)
        return done(TReadStatus::Failed);
    if (!S_ISREG(info.st_mode))
        return done(TReadStatus::NotRegular);
    if (info.st_size > MaxBytes)
        return done(TReadStatus::TooLarge);
    // The size is a hint only: the file may grow while it is read, and it is read to its end.
    Data.reserve(qsizetype(info.st_size));
    for (;;) {
        const qint64 room = MaxBytes - Data.size();
        const qsizetype wanted = qsizetype(std::min(room + 1, std::max<qint64>(Step, info.st_size - Data.size())));
        const qsizetype before = Data.size();
        Data.resize(before + wanted);
        const ssize_t got = ::read(handle, Data.data() + before, size_t(wanted));
        if (got < 0 && errno == EINTR) {
            Data.resize(before);
            continue;
        }
        if (got < 0)
            return done(TReadStatus::Failed);
        Data.resize(before + got);
        if (got == 0)
            return done(TReadStatus::Read);
        if (Data.size() > MaxBytes)
            return done(TReadStatus::TooLarge);
    }
}

QByteArray ReadWholeFile(const QString& FileName, qint64 MaxBytes)
{
    QByteArray data;
    const QString shown = QDir::toNativeSeparators(FileName);
    switch (ReadRegularFile(FileName, MaxBytes, data)) {
    case TReadStatus::Read: return data;
    case TReadStatus::Missing:
    case TReadStatus::Failed: break;
    case TReadStatus::NotRegular:
        throw EStreamError(QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire").arg(shown));
    case TReadStatus::TooLarge:
        throw EStreamError(
            QStringLiteral("Le fichier %1 dépasse la taille permise (%2 octets au plus)").arg(shown).arg(MaxBytes));
    }
    if (!QFile::exists(FileName))
        throw EStreamError(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(shown));
    throw EStreamError(QStringLiteral("Impossible de lire le fichier %1").arg(shown));
}

TReadStatus ReadUpTo(QIODevice& Stream, qint64 MaxBytes, QByteArray& Data)
{
    Data.clear();
    for (;;) {
        const qsizetype before = Data.size();
        const qint64 wanted = std::min(Step, MaxBytes + 1 - before);
        Data.resize(before + qsizetype(wanted));
        const qint64 got = Stream.read(Data.data() + before, wanted);
        Data.resize(before + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0 || Data.size() > MaxBytes) {
            Data.clear();
            return got < 0 ? TReadStatus::Failed : TReadStatus::TooLarge;
        }
        if (got == 0)
            return TReadStatus::Read;
    }
}
