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
