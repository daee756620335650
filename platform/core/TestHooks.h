#pragma once
// Seams that tests set and the program never does: what a test must choose that the machine
// would otherwise decide, and the failures a test must cause. Compiled into the libraries, so that
// the tests run the code that ships; not installed with the layer's headers.
#include <QString>

namespace TestHooks {
// How many cores the program counts; 0 leaves it to the machine.
inline int Cores = 0;
// A folder whose sub-folders stand for the Javas the system installed (/usr/lib/jvm on Linux, the
// registry and Program Files on Windows); empty leaves it to the system.
inline QString JavaInstallFolder;
// The next construction of the credits window fails, as a missing layout would.
inline bool FailCreditForm = false;
// The next picture button's construction fails at its picture number N (0 down, 1 up,
// 2 disabled); -1: none.
inline int FailImageButtonPicture = -1;

// The steps of a file move, at each of which FileMoveStep is called.
enum class TMoveFileStage {
    RenameWithoutReplace, // false: as if the file system refused to rename without replacing
    AnonymousCopy,        // false: as if the destination's file system had no nameless files
    ChunkWanted,          // before each chunk; false: that chunk reads as end of file (a short copy)
    ChunkCopied,          // after each chunk; false: the copy fails there with an I/O error
    BeforePlacing,        // false: the finished copy cannot be placed at the destination
};
// Makes a step of a file move fail, or acts on the files between steps as another program would.
// Path: the file being renamed, the named copy beside the destination, or empty for a nameless
// copy. Null: every step goes on.
inline bool (*FileMoveStep)(TMoveFileStage Stage, const QString& Path) = nullptr;
}
