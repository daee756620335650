#include "platform/widgets/SessionEnd.h"

void WatchSessionEnd(std::function<void()>)
{
}
