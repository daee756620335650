#include "platform/system/AtomicFile_posix.h"
#include "platform/core/WriteAll.h"
#include "platform/system/AtomicFile.h"
#include <QFile>
#include <QRandomGenerator>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace AtomicFile {

namespace {

bool SameFile(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

QByteArray RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(TNewFile::SuffixLength, '0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

bool FailWith(int Cause)
{
    errno = Cause;
    return false;
}

}

bool TDescriptor::Close()
{
    const int handle = std::exchange(FHandle, -1);
    return handle < 0 || ::close(handle) == 0;
}

void TDescriptor::Reset()
{
    if (FHandle >= 0) {
        const int cause = errno;
        ::close(std::exchange(FHandle, -1));
        errno = cause;
    }
}

QString SystemReason(int Cause)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(Cause, buffer, sizeof buffer));
}

QByteArray FolderOf(const QByteArray& Path)
{
    const qsizetype slash = Path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : Path.left(slash);
}

TDescriptor OpenFolder(const QByteArray& Path)
{
    return TDescriptor(::open(Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool SyncFolder(int Folder)
{
    return ::fsync(Folder) == 0 || errno == EINVAL || errno == EROFS;
}

bool RenameWithoutReplace(int FromFolder, const char* From, int ToFolder, const char* To, bool UseFlag)
{
    if (UseFlag) {
        if (::renameat2(FromFolder, From, ToFolder, To, RENAME_NOREPLACE) == 0)
            return true;
    } else {
        errno = EINVAL;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    const int refusal = errno;
    struct stat source;
    if (::fstatat(FromFolder, From, &source, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(source.st_mode))
        return FailWith(refusal);
    if (::linkat(FromFolder, From, ToFolder, To, 0) != 0)
        return false;
    if (::unlinkat(FromFolder, From, 0) != 0)
        return Fail([&] { ::unlinkat(ToFolder, To, 0); });
    return true;
}

TNewFile::~TNewFile()
{
    Discard();
}

bool TNewFile::Create(bool Nameless)
{
    if (Nameless) {
        FOut = TDescriptor(::openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (FOut.Valid()) {
            // Locked as a named file is, should it be given a name before its place.
            ::flock(FOut.Get(), LOCK_EX);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    for (;;) {
        const QByteArray name = FPrefix + RandomSuffix();
        TDescriptor out(::openat(FFolder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.Valid()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A file system without locks gives no lock to anyone, so that nobody takes it for a leftover.
        ::flock(out.Get(), LOCK_EX);
        struct stat created;
        if (::fstat(out.Get(), &created) != 0)
            return Fail([&] { ::unlinkat(FFolder, name.constData(), 0); });
        // Another writer took it for a leftover between its making and the lock: once more.
        if (created.st_nlink == 0)
            continue;
        FOut = std::move(out);
        FName = name;
        return true;
    }
}

bool TNewFile::LinkUnderOwnName()
{
    // Linking by descriptor needs a privilege; the descriptor's name in /proc does not.
    const QByteArray byName = "/proc/self/fd/" + QByteArray::number(FOut.Get());
    for (;;) {
        const QByteArray name = FPrefix + RandomSuffix();
        if (::linkat(FOut.Get(), "", FFolder, name.constData(), AT_EMPTY_PATH) == 0
            || ((errno == ENOENT || errno == EPERM)
                && ::linkat(AT_FDCWD, byName.constData(), FFolder, name.constData(), AT_SYMLINK_FOLLOW) == 0)) {
            FName = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
}

bool TNewFile::PlaceNew(const QByteArray& Final, bool UseFlag)
{
    bool placed = false;
    if (FName.isEmpty()) {
        const QByteArray byName = "/proc/self/fd/" + QByteArray::number(FOut.Get());
        placed = ::linkat(FOut.Get(), "", FFolder, Final.constData(), AT_EMPTY_PATH) == 0
                 || ((errno == ENOENT || errno == EPERM)
                     && ::linkat(AT_FDCWD, byName.constData(), FFolder, Final.constData(), AT_SYMLINK_FOLLOW) == 0);
    } else {
        placed = RenameWithoutReplace(FFolder, FName.constData(), FFolder, Final.constData(), UseFlag);
    }
    FPlaced = placed;
    return placed;
}

bool TNewFile::Replace(const QByteArray& Final)
{
    // A rename replaces the old file in one step; it needs a name to rename from.
    if (FName.isEmpty() && !LinkUnderOwnName())
        return false;
    FPlaced = ::renameat(FFolder, FName.constData(), FFolder, Final.constData()) == 0;
    return FPlaced;
}

void TNewFile::Discard()
{
    const int cause = errno;
    if (!FPlaced && !FName.isEmpty())
        ::unlinkat(FFolder, FName.constData(), 0);
    FName.clear();
    FOut.Reset();
    errno = cause;
}

void TNewFile::RemoveLeftovers(int Folder, const QByteArray& Prefix)
{
    DIR* listing = ::fdopendir(::dup(Folder));
    if (!listing)
        return;
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, Prefix.constData(), size_t(Prefix.size())) == 0
            && std::strlen(entry->d_name) == size_t(Prefix.size()) + SuffixLength)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    const int cause = errno;
    for (const QByteArray& name : names) {
        TDescriptor copy(::openat(Folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened, named;
        if (!copy.Valid() || ::fstat(copy.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::flock(copy.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::fstatat(Folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(Folder, name.constData(), 0);
    }
    errno = cause;
}

bool ReplaceWhole(const QByteArray& Path, const QByteArray& Data, mode_t Mode)
{
    const TDescriptor folder = OpenFolder(FolderOf(Path));
    if (!folder.Valid())
        return false;
    const QByteArray name = Path.mid(Path.lastIndexOf('/') + 1);
    const QByteArray prefix = name + ".nouveau-";
    TNewFile::RemoveLeftovers(folder.Get(), prefix);
    struct stat old;
    if (::fstatat(folder.Get(), name.constData(), &old, 0) == 0)
        Mode = old.st_mode & 07777;
    TNewFile file(folder.Get(), prefix);
    if (!file.Create() || !WriteAll(file.Handle(), Data.constData(), Data.size()) || ::fchmod(file.Handle(), Mode) != 0
        || ::fsync(file.Handle()) != 0 || !file.Replace(name))
        return false;
    return file.Close() && SyncFolder(folder.Get());
}

}

bool WriteFileWhole(const QString& Path, const QByteArray& Data, QString* Reason)
{
    if (AtomicFile::ReplaceWhole(QFile::encodeName(Path), Data))
        return true;
    if (Reason)
        *Reason = AtomicFile::SystemReason(errno);
    return false;
}
