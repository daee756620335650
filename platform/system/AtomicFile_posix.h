#pragma once
// The steps that make a new file appear whole or not at all on a POSIX system, for every writer of
// the layer (the file move, the settings store, whole-file writes): the file is written nameless
// (O_TMPFILE) in the folder where it is to live, or, where the file system has no nameless files,
// under a name of its own that its writer holds locked while it lives; it is made durable, then
// given its name, and the folder is synced. What a writer that died left under such a name goes
// at the next write into that folder. Included only by the POSIX sources.
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <sys/types.h>
#include <utility>

namespace AtomicFile {

// A descriptor closed when it goes out of scope, without touching the errno of a failure.
class TDescriptor {
public:
    TDescriptor() = default;
    explicit TDescriptor(int Handle) : FHandle(Handle) {}
    ~TDescriptor() { Reset(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    TDescriptor& operator=(TDescriptor&& Other) noexcept
    {
        Reset();
        std::swap(FHandle, Other.FHandle);
        return *this;
    }
    int Get() const { return FHandle; }
    bool Valid() const { return FHandle >= 0; }
    // Closes now; a failing close of a written file means its data may be lost.
    bool Close();
    void Reset();

private:
    int FHandle = -1;
};

// Runs Undo after a failure without letting it change errno, and answers false.
template <typename CleanUp>
bool Fail(CleanUp&& Undo)
{
    const int cause = errno;
    Undo();
    errno = cause;
    return false;
}

// The system's account of an errno value.
QString SystemReason(int Cause);

// The folder part of a path ("." for a bare name).
QByteArray FolderOf(const QByteArray& Path);
// Opens a folder for the steps below.
TDescriptor OpenFolder(const QByteArray& Path);
// Makes the names given in Folder durable; a file system that cannot sync a folder at all is no
// failure.
bool SyncFolder(int Folder);

// Renames From to To, each relative to its folder, failing when To exists, even one made
// meanwhile. A file system that refuses the no-replace flag, or UseFlag false, has the file
// linked under the new name, which fails just as surely, then unlinked from the old.
bool RenameWithoutReplace(int FromFolder, const char* From, int ToFolder, const char* To, bool UseFlag = true);

// A new file being written in one folder.
class TNewFile {
public:
    // Folder is borrowed and must outlive the file. A name given to the file while nameless
    // files are refused begins with Prefix, followed by six characters.
    TNewFile(int Folder, const QByteArray& Prefix) : FFolder(Folder), FPrefix(Prefix) {}
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    // Nameless where the file system allows it and Nameless is asked for, else under a name of
    // its own, locked; only a file system without nameless files falls back to a name.
    bool Create(bool Nameless = true);
    int Handle() const { return FOut.Get(); }
    // The name it has in the folder so far; empty while it is nameless.
    const QByteArray& Name() const { return FName; }

    // Gives it Final, failing when Final exists (UseFlag: as for RenameWithoutReplace).
    bool PlaceNew(const QByteArray& Final, bool UseFlag = true);
    // Gives it Final, replacing in one step whatever Final held.
    bool Replace(const QByteArray& Final);
    // Closes it; false when its data may be lost.
    bool Close() { return FOut.Close(); }
    // Gives up the file: the name it bears goes, unless it has been placed.
    void Discard();

    // Removes the files of the given prefix in Folder that their writers left when they died: a
    // live writer holds its file locked.
    static void RemoveLeftovers(int Folder, const QByteArray& Prefix);
    static constexpr size_t SuffixLength = 6; // mkostemp's XXXXXX

private:
    // A nameless file gets a name of the prefix, to be renamed from.
    bool LinkUnderOwnName();

    int FFolder;
    QByteArray FPrefix;
    TDescriptor FOut;
    QByteArray FName;
    bool FPlaced = false;
};

// Writes Data into a new file of Path's folder and renames it over Path, keeping Path's
// permissions (Mode when it is new). False with errno when it could not; Path is then as it was.
bool ReplaceWhole(const QByteArray& Path, const QByteArray& Data, mode_t Mode = 0600);

}
