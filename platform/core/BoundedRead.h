#pragma once
// Reading outside files and streams without trusting them: only regular files are read (a FIFO
// would hang the reader, a device would never end), never more than a given number of bytes, and
// a file being opened never waits on anything.
#include "platform/core/Limits.h"
#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

enum class TReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the whole of FileName (a path, or a resource path ":/...") into Data when it is a regular
// file of at most MaxBytes; otherwise says why not and leaves Data empty.
TReadStatus ReadRegularFile(const QString& FileName, qint64 MaxBytes, QByteArray& Data);

// The same, raising EStreamError with a French message that names the file (and the limit).
QByteArray ReadWholeFile(const QString& FileName, qint64 MaxBytes = Limits::FileBytes);
// The same for a text in UTF-8, decoded step by step as it is read: the file's bytes are never
// held beside the whole text.
QString ReadWholeText(const QString& FileName, qint64 MaxBytes = Limits::FileBytes);

// Opens FileName (a path) for reading when it is a regular file, as ReadRegularFile does, for a
// reader that takes only parts of it: File may then seek and read it. Read when it is open.
TReadStatus OpenRegularFile(const QString& FileName, QFile& File);

// Reads what is left of Stream to its end, in small steps, when that is at most MaxBytes.
TReadStatus ReadUpTo(QIODevice& Stream, qint64 MaxBytes, QByteArray& Data);
