#include "platform/system/FreeMemory.h"
#include <malloc.h>

void GiveBackFreeMemory()
{
    // glibc's heap returns only what lies at its top; freed pages between live blocks stay.
    ::malloc_trim(0);
}
