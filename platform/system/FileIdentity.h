#pragma once
// Whether two paths name the same file: by the system's identity of a file (links followed) when
// both exist, else by their texts once "." and ".." are resolved. Relative paths count from our current
// folder; an empty path names no file.
#include <QString>

bool SameFile(const QString& A, const QString& B);
