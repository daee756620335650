#include "platform/system/OutputEcho.h"
#include <QString>
#include <algorithm>
#include <windows.h>

// Only a console counts as a terminal: a file or a pipe gets nothing. Text goes to the console in
// UTF-16, whatever its code page; a character cut between two writes of the child's is dropped.
// Unlike a terminal on Linux, a console cannot be written to without waiting: one whose window
// is being selected in holds the write until the selection ends.
qintptr TOutputEcho::OpenTerminal(TStandardStream Stream)
{
    const HANDLE stream = ::GetStdHandle(Stream == TStandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE || ::GetFileType(stream) != FILE_TYPE_CHAR
        || !::GetConsoleMode(stream, &mode))
        return NoTerminal;
    return reinterpret_cast<qintptr>(stream);
}

qsizetype TOutputEcho::WriteAtOnce(qintptr Terminal, const char* Data, qsizetype Size)
{
    // Up to the last whole character.
    qsizetype whole = Size;
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, Size); ++back) {
        const uchar c = uchar(Data[Size - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back)
            whole = Size - back;
        break;
    }
    const QString text = QString::fromUtf8(Data, whole);
    DWORD written = 0;
    if (!text.isEmpty()
        && !::WriteConsoleW(reinterpret_cast<HANDLE>(Terminal), text.utf16(), DWORD(text.size()), &written, nullptr))
        return -1;
    return Size;
}

void TOutputEcho::CloseTerminal(qintptr)
{
    // The handle is the process's own standard one, not ours to close.
}
