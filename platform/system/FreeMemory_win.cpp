#include "platform/system/FreeMemory.h"

void GiveBackFreeMemory()
{
}
