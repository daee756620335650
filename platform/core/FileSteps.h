#pragma once
// The system's side of reading an outside file (BoundedRead.h): opens FileName without waiting on
// anything, reads it only when it is a regular file, hands its size when opened to SizeHint (a
// hint only: it is read to its end) and then each step read to Take, at most FileStep bytes at a
// time, never more than MaxBytes in all.
#include "platform/core/BoundedRead.h"
#include <functional>

inline constexpr qint64 FileStep = 64 * 1024;

TReadStatus ReadFileInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                            const std::function<void(const char*, qsizetype)>& Take);
