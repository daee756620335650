#include "platform/system/FileMove.h"
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

TMoveFileHook MoveFileTestHook = nullptr;

namespace {

constexpr size_t ChunkSize = 1 << 20;

bool HookAllows(TMoveFileStage Stage, const QByteArray& Path)
{
    return !MoveFileTestHook || MoveFileTestHook(Stage, QFile::decodeName(Path));
}

// Clean-up after a failure must not hide the errno of the failure itself.
template <typename CleanUp>
bool Fail(CleanUp&& Undo)
{
    const int cause = errno;
    Undo();
    errno = cause;
    return false;
}

// A file system that refuses the no-replace flag says EINVAL; a file is then linked under the new
// name, which fails just as surely on an existing one, and unlinked from the old.
bool RenameWithoutReplace(const QByteArray& From, const QByteArray& To)
{
    if (HookAllows(TMoveFileStage::RenameWithoutReplace, From)) {
        if (::renameat2(AT_FDCWD, From.constData(), AT_FDCWD, To.constData(), RENAME_NOREPLACE) == 0)
            return true;
    } else {
        errno = EINVAL;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    const int refusal = errno;
    struct stat source;
    if (::lstat(From.constData(), &source) != 0)
        return false;
    if (S_ISDIR(source.st_mode)) {
        errno = refusal;
        return false;
    }
    if (::link(From.constData(), To.constData()) != 0)
        return false;
    if (::unlink(From.constData()) != 0)
        return Fail([&] { ::unlink(To.constData()); });
    return true;
}

enum class TCopyMethod { KernelRange, SendFile, ReadWrite };

bool WriteAll(int Out, const char* Data, ssize_t Size)
{
    while (Size > 0) {
        const ssize_t written = ::write(Out, Data, size_t(Size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        Data += written;
        Size -= written;
    }
    return true;
}

// Copies the next chunk at both files' offsets, falling back to a slower method where the kernel
// refuses a faster one (copy_file_range refuses most pairs of file systems). Returns the bytes
// copied, 0 at the end of the source, -1 on failure.
ssize_t CopyChunk(int In, int Out, TCopyMethod& Method, std::unique_ptr<char[]>& Buffer)
{
    for (;;) {
        ssize_t copied = -1;
        switch (Method) {
        case TCopyMethod::KernelRange:
            copied = ::copy_file_range(In, nullptr, Out, nullptr, ChunkSize, 0);
            if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                Method = TCopyMethod::SendFile;
                continue;
            }
            break;
        case TCopyMethod::SendFile:
            copied = ::sendfile(Out, In, nullptr, ChunkSize);
            if (copied < 0 && (errno == EINVAL || errno == ENOSYS)) {
                Method = TCopyMethod::ReadWrite;
                continue;
            }
            break;
        case TCopyMethod::ReadWrite:
            if (!Buffer)
                Buffer = std::make_unique<char[]>(ChunkSize);
            copied = ::read(In, Buffer.get(), ChunkSize);
            if (copied > 0 && !WriteAll(Out, Buffer.get(), copied))
                return -1;
            break;
        }
        if (copied < 0 && errno == EINTR)
            continue;
        return copied;
    }
}

QByteArray FolderOf(const QByteArray& Path)
{
    const qsizetype slash = Path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : Path.left(slash);
}

bool SyncFolder(const QByteArray& Folder)
{
    const int handle = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // Some file systems cannot sync a folder at all; that is no failure of the move.
    const bool synced = ::fsync(handle) == 0 || errno == EINVAL || errno == EROFS;
    const int cause = errno;
    ::close(handle);
    errno = cause;
    return synced;
}

// Copies into a new file beside the destination, makes it durable, then puts it in place without
// replacing anything; the source goes last, so every failure leaves it whole and nothing else.
bool MoveAcross(const QByteArray& From, const QByteArray& To)
{
    struct stat source;
    if (::lstat(From.constData(), &source) != 0)
        return false;
    if (!S_ISREG(source.st_mode)) {
        errno = EXDEV;
        return false;
    }
    struct stat existing;
    if (::lstat(To.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    const int in = ::open(From.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    QByteArray copyPath = FolderOf(To) + "/.orvalune-move-XXXXXX";
    const int out = ::mkostemp(copyPath.data(), O_CLOEXEC);
    if (out < 0)
        return Fail([&] { ::close(in); });
    const auto discardCopy = [&] {
        ::close(in);
        ::close(out);
        ::unlink(copyPath.constData());
    };

    TCopyMethod method = TCopyMethod::KernelRange;
    std::unique_ptr<char[]> buffer;
    bool first = true;
    for (;;) {
        const ssize_t copied = CopyChunk(in, out, method, buffer);
        if (copied < 0)
            return Fail(discardCopy);
        if (copied == 0)
            break;
        if (first && !HookAllows(TMoveFileStage::FirstChunkCopied, copyPath)) {
            errno = EIO;
            return Fail(discardCopy);
        }
        first = false;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (::fchmod(out, source.st_mode & 07777) != 0 || ::futimens(out, times) != 0 || ::fsync(out) != 0)
        return Fail(discardCopy);
    ::close(in);
    const int closed = ::close(out);
    const auto discardFile = [&] { ::unlink(copyPath.constData()); };
    if (closed != 0)
        return Fail(discardFile);
    if (!HookAllows(TMoveFileStage::BeforePlacing, copyPath)) {
        errno = EIO;
        return Fail(discardFile);
    }
    if (!RenameWithoutReplace(copyPath, To))
        return Fail(discardFile);

    const auto withdraw = [&] { ::unlink(To.constData()); };
    if (!SyncFolder(FolderOf(To)))
        return Fail(withdraw);
    if (::unlink(From.constData()) != 0)
        return Fail(withdraw);
    return true;
}

} // namespace

bool MoveFile(const QString& From, const QString& To)
{
    if (From.isEmpty() || To.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    if (RenameWithoutReplace(from, to))
        return true;
    if (errno != EXDEV)
        return false;
    return MoveAcross(from, to);
}
