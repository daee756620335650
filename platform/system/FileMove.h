#pragma once
// The system's file move: never replaces an existing destination, even one that appears while the
// move runs; a rename within a file system (folders too), a copy across file systems. A failed move
// leaves the source as it was and no destination; errno then says why.
#include <QString>

bool MoveFile(const QString& From, const QString& To);

// Test-only seam: tests set it to make a step fail (return false) or to act between steps.
enum class TMoveFileStage {
    RenameWithoutReplace, // false: as if the file system refused the no-replace flag
    FirstChunkCopied,     // false: the copy fails after its first chunk
    BeforePlacing,        // false: the copy cannot be placed at the destination
};
// Path: the file being renamed, or the temporary copy beside the destination.
using TMoveFileHook = bool (*)(TMoveFileStage Stage, const QString& Path);
extern TMoveFileHook MoveFileTestHook;
