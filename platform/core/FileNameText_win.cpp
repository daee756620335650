#include "platform/core/FileNameText.h"

bool StandsForNameNotText(const QString&)
{
    return false;
}
