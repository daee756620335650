#include "platform/system/FileMove.h"
#include "platform/core/TestHooks.h"
#include "platform/core/WriteAll.h"
#include "platform/system/AtomicFile_posix.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

const char MoveFileLeftoverPrefix[] = ".orvalune-move-";

namespace {

using AtomicFile::Fail;
using AtomicFile::TDescriptor;

constexpr size_t ChunkSize = 1 << 20;

using TestHooks::TMoveFileStage;

bool HookAllows(TMoveFileStage Stage, const QByteArray& Path)
{
    return !TestHooks::FileMoveStep || TestHooks::FileMoveStep(Stage, QFile::decodeName(Path));
}

bool FailWith(int Cause)
{
    errno = Cause;
    return false;
}

bool SameFile(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

bool SameTime(const struct timespec& A, const struct timespec& B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// Whether the data read through the descriptor can have changed since Opened was taken.
bool ContentChanged(int In, const struct stat& Opened)
{
    struct stat now;
    if (::fstat(In, &now) != 0)
        return true;
    if (now.st_size != Opened.st_size || !SameTime(now.st_mtim, Opened.st_mtim))
        return true;
    // A write within the clock's granularity leaves the time as it was; one past the end shows.
    char beyond;
    return ::pread(In, &beyond, 1, Opened.st_size) != 0;
}

enum class TCopyMethod { KernelRange, SendFile, ReadWrite };

// Copies up to Size bytes at both files' offsets, falling back to a slower method where the kernel
// refuses a faster one (copy_file_range refuses most pairs of file systems). Returns the bytes
// copied, 0 at what the method takes for the end of the source, -1 on failure.
ssize_t CopyChunk(int In, int Out, size_t Size, TCopyMethod& Method, std::unique_ptr<char[]>& Buffer)
{
    for (;;) {
        ssize_t copied = -1;
        switch (Method) {
        case TCopyMethod::KernelRange:
            copied = ::copy_file_range(In, nullptr, Out, nullptr, Size, 0);
            if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                Method = TCopyMethod::SendFile;
                continue;
            }
            break;
        case TCopyMethod::SendFile:
            copied = ::sendfile(Out, In, nullptr, Size);
            if (copied < 0 && (errno == EINVAL || errno == ENOSYS)) {
                Method = TCopyMethod::ReadWrite;
                continue;
            }
            break;
        case TCopyMethod::ReadWrite:
            if (!Buffer)
                Buffer = std::make_unique<char[]>(ChunkSize);
            copied = ::read(In, Buffer.get(), std::min(Size, ChunkSize));
            if (copied > 0 && !WriteAll(Out, Buffer.get(), copied))
                return -1;
            break;
        }
        if (copied < 0 && errno == EINTR)
            continue;
        return copied;
    }
}

// Why a move failed where the system refused nothing: the checks of our own.
const QString SourceChanged = QStringLiteral("Le fichier a été modifié pendant sa copie");
const QString SourceRemoved = QStringLiteral("Le fichier a été supprimé pendant sa copie");
const QString SourceReplaced = QStringLiteral("Le nom du fichier désigne un autre fichier depuis sa copie");
const QString SourceAttributesChanged = QStringLiteral("Les attributs du fichier ont changé pendant sa copie");
const QString CopyEndedShort = QStringLiteral("La copie s'est arrêtée avant la fin du fichier");

// Copies exactly the Opened size of the source. A method that sees the end early hands over to a
// slower one (some file systems end a kernel copy short); when a plain read sees it too, the copy
// is short and fails, and Reason says whether the source changed meanwhile.
bool CopyWhole(int In, int Out, const struct stat& Opened, const QByteArray& CopyPath, QString& Reason)
{
    TCopyMethod method = TCopyMethod::KernelRange;
    std::unique_ptr<char[]> buffer;
    off_t done = 0;
    while (done < Opened.st_size) {
        const size_t wanted = size_t(std::min<off_t>(Opened.st_size - done, off_t(ChunkSize)));
        const ssize_t copied
            = HookAllows(TMoveFileStage::ChunkWanted, CopyPath) ? CopyChunk(In, Out, wanted, method, buffer) : 0;
        if (copied < 0)
            return false;
        if (copied == 0) {
            if (method != TCopyMethod::ReadWrite) {
                method = method == TCopyMethod::KernelRange ? TCopyMethod::SendFile : TCopyMethod::ReadWrite;
                continue;
            }
            Reason = ContentChanged(In, Opened) ? SourceChanged : CopyEndedShort;
            return false;
        }
        done += copied;
        if (!HookAllows(TMoveFileStage::ChunkCopied, CopyPath))
            return FailWith(EIO);
    }
    return true;
}

// Copies into a new file in the destination's folder, makes it durable, then gives it the
// destination's name without replacing anything; the source goes last, and only when its name
// still holds the file copied, so every failure leaves at least one whole file and nothing else.
// Reason is set where the failure is no refusal of the system's (errno says why otherwise); Kept
// when the finished copy stays at the destination.
bool MoveAcross(const QByteArray& From, const QByteArray& To, QString& Reason, bool& Kept)
{
    // Everything about the source comes from the one descriptor the copy reads: a name checked
    // first and opened afterwards could be another file by then. O_NONBLOCK: a FIFO must not hang.
    TDescriptor in(::open(From.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!in.Valid())
        return errno == ELOOP ? FailWith(EXDEV) : false;
    struct stat opened;
    if (::fstat(in.Get(), &opened) != 0)
        return false;
    if (!S_ISREG(opened.st_mode))
        return FailWith(EXDEV);
    struct stat existing;
    if (::lstat(To.constData(), &existing) == 0)
        return FailWith(EEXIST);

    const TDescriptor folder = AtomicFile::OpenFolder(AtomicFile::FolderOf(To));
    if (!folder.Valid())
        return false;
    const QByteArray name = To.mid(To.lastIndexOf('/') + 1);
    const QByteArray prefix = MoveFileLeftoverPrefix;
    AtomicFile::TNewFile::RemoveLeftovers(folder.Get(), prefix);
    AtomicFile::TNewFile copy(folder.Get(), prefix);
    if (!copy.Create(HookAllows(TMoveFileStage::AnonymousCopy, AtomicFile::FolderOf(To))))
        return false;
    const QByteArray copyPath = copy.Name().isEmpty() ? QByteArray() : AtomicFile::FolderOf(To) + '/' + copy.Name();
    const auto discardCopy = [&] { copy.Discard(); };
    const auto changed = [&](const auto& Undo) {
        Undo();
        Reason = SourceChanged;
        return false;
    };
    const int out = copy.Handle();
    if (!CopyWhole(in.Get(), out, opened, copyPath, Reason))
        return Fail(discardCopy);
    // A copy of a file that changed while it was read may mix two versions of it.
    if (ContentChanged(in.Get(), opened))
        return changed(discardCopy);
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    struct stat copied;
    if (::fchmod(out, opened.st_mode & 07777) != 0 || ::futimens(out, times) != 0 || ::fsync(out) != 0
        || ::fstat(out, &copied) != 0)
        return Fail(discardCopy);
    if (!HookAllows(TMoveFileStage::BeforePlacing, copyPath)) {
        errno = EIO;
        return Fail(discardCopy);
    }
    if (!copy.PlaceNew(name, copyPath.isEmpty() || HookAllows(TMoveFileStage::RenameWithoutReplace, copyPath)))
        return Fail(discardCopy);

    // Withdrawn only while the destination's name still holds this copy.
    const auto withdraw = [&] {
        struct stat named;
        if (::lstat(To.constData(), &named) == 0 && SameFile(named, copied))
            ::unlink(To.constData());
    };
    if (!copy.Close())
        return Fail(withdraw);
    if (!AtomicFile::SyncFolder(folder.Get()))
        return Fail(withdraw);

    // The source's name may now hold another file, or none; the copy is then all there is of the
    // file that was moved, and it stays where it was asked to go.
    const auto keep = [&](const QString& Why) {
        Kept = true;
        Reason = Why;
        return false;
    };
    struct stat named;
    if (::lstat(From.constData(), &named) != 0)
        return errno == ENOENT ? keep(SourceRemoved) : Fail(withdraw);
    if (!SameFile(named, opened))
        return keep(SourceReplaced);
    // Written to after the check above: the source holds newer data than the copy.
    if (ContentChanged(in.Get(), opened))
        return changed(withdraw);
    struct stat now;
    if (::fstat(in.Get(), &now) != 0 || !SameTime(now.st_ctim, opened.st_ctim))
        return keep(SourceAttributesChanged);
    if (::unlink(From.constData()) != 0)
        return Fail(withdraw);
    return true;
}

} // namespace

TMoveOutcome MoveFile(const QString& From, const QString& To)
{
    if (From.isEmpty() || To.isEmpty())
        return {TMoveResult::NotMoved, AtomicFile::SystemReason(ENOENT)};
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    if (AtomicFile::RenameWithoutReplace(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                         HookAllows(TMoveFileStage::RenameWithoutReplace, from)))
        return {TMoveResult::Moved, {}};
    if (errno != EXDEV)
        return {TMoveResult::NotMoved, AtomicFile::SystemReason(errno)};
    QString reason;
    bool kept = false;
    if (MoveAcross(from, to, reason, kept))
        return {TMoveResult::Moved, {}};
    return {kept ? TMoveResult::CopyKept : TMoveResult::NotMoved,
            reason.isEmpty() ? AtomicFile::SystemReason(errno) : reason};
}
