#pragma once
// The system's file move: never replaces an existing destination, even one that appears while the
// move runs; a rename within a file system (folders too), a copy across file systems.
//
// Across file systems the copy must hold exactly the bytes of the source as it was opened; it is
// made durable before it gets its name (so that a crash leaves nothing behind), and the source is
// removed only if its name still holds the very file copied, unchanged. A source written to while
// it is copied stays, and the copy is dropped.
#include <QString>

enum class TMoveResult {
    Moved,    // the file is at the destination and no longer at the source
    NotMoved, // the source is as it was, and the move made no destination
    // The source vanished, or its name came to hold another file or changed attributes, while it
    // was copied: the finished copy stays at the destination. Nothing is lost, but the move did
    // not happen as asked.
    CopyKept,
};

struct TMoveOutcome {
    TMoveResult Result = TMoveResult::NotMoved;
    // Why the move did not happen as asked, in the system's words where the system refused;
    // empty when it moved.
    QString Reason;
};

TMoveOutcome MoveFile(const QString& From, const QString& To);

// The name a copy in progress bears where the destination's file system cannot hold a nameless
// one; such a file left by a process that died is removed by the next move into that folder.
extern const char MoveFileLeftoverPrefix[];

// Test seam, compiled into the library so that the tests run the code that ships: a hook that the
// move calls at each step. Tests set it to make a step fail, or to act on the files between steps
// as another program would. Null, and without effect, in the program.
enum class TMoveFileStage {
    RenameWithoutReplace, // false: as if the file system refused to rename without replacing
    AnonymousCopy,        // false: as if the destination's file system had no nameless files
    ChunkWanted,          // before each chunk; false: that chunk reads as end of file (a short copy)
    ChunkCopied,          // after each chunk; false: the copy fails there with an I/O error
    BeforePlacing,        // false: the finished copy cannot be placed at the destination
};
// Path: the file being renamed, the named copy beside the destination, or empty for a nameless
// copy.
using TMoveFileHook = bool (*)(TMoveFileStage Stage, const QString& Path);
extern TMoveFileHook MoveFileTestHook;
