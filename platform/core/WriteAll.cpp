/*
 * Keeps calling write on whatever remains until nothing is left: a write of 40 bytes out of 100
 * leads to another of 60.
 */
#include "platform/core/WriteAll.h"
#include <cerrno>
#include <unistd.h>

bool WriteAll(int Fd, const char* Data, qsizetype Size)
{
    while (Size > 0) {
        const ssize_t written = ::write(Fd, Data, size_t(Size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        Data += written;
        Size -= written;
    }
    return true;
}
