#include "platform/system/QuitSignals.h"

void WatchQuitSignals(std::function<void()>)
{
}
