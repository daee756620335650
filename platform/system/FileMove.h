#pragma once
// The system's file move: never replaces an existing destination, even one that appears while the
// move runs; a rename within a file system (folders too), a copy across file systems.
//
// Across file systems the copy is read through one open descriptor and must hold exactly the bytes
// of the source as it was opened; it is flushed before it gets its name (an anonymous file where
// the destination's file system has them, so that a crash leaves nothing behind), and the source
// is removed only if its name still holds the very file copied, unchanged. A failed move leaves the
// source as it was and no destination; errno then says why:
//   EIO     the copy ended short of the source's size (or the system reported an I/O error);
//   EBUSY   the source was written to while it was copied: it stays, the copy is dropped;
//   ENOENT  (with KeptCopy) the source vanished after it was copied;
//   ESTALE  (with KeptCopy) the source's name now holds another file, or the file's attributes
//           changed, so it is not removed.
// In the last two cases the finished copy is kept at the destination and KeptCopy, when given,
// names it; nothing is lost, but the move did not happen as asked.
#include <QString>

bool MoveFile(const QString& From, const QString& To, QString* KeptCopy = nullptr);

// The name a copy in progress bears where anonymous files are missing; such a file left by a
// process that died is removed by the next move into that folder.
extern const char MoveFileLeftoverPrefix[];

// Test seam, compiled into the library so that the tests run the code that ships: a hook that the
// move calls at each step. Tests set it to make a step fail, or to act on the files between steps
// as another program would. Null, and without effect, in the program.
enum class TMoveFileStage {
    RenameWithoutReplace, // false: as if the file system refused the no-replace flag
    AnonymousCopy,        // false: as if the destination's file system had no anonymous files
    ChunkWanted,          // before each chunk; false: that chunk reads as end of file (a short copy)
    ChunkCopied,          // after each chunk; false: the copy fails there with an I/O error
    BeforePlacing,        // false: the finished copy cannot be placed at the destination
};
// Path: the file being renamed, the named copy beside the destination, or empty for an anonymous
// copy.
using TMoveFileHook = bool (*)(TMoveFileStage Stage, const QString& Path);
extern TMoveFileHook MoveFileTestHook;
