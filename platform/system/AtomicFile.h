#pragma once
// A small file written whole or not at all: a reader, and a process killed at any moment of the
// write, find either the file as it was or the new one, never part of it. Each system does it its
// own way (AtomicFile_posix.cpp, AtomicFile_win.cpp).
#include <QByteArray>
#include <QString>

// Replaces the file at Path, or makes it, with Data; a file replaced keeps its permissions. False
// when it could not, with the system's reason in Reason, and the old file as it was.
bool WriteFileWhole(const QString& Path, const QByteArray& Data, QString* Reason = nullptr);
