#include "platform/widgets/FileDialogSystem.h"

// The desktops' own dialogs differ from one desktop to the next and speak the desktop's language:
// Qt's, the same everywhere, in French.
bool FileDialogSystem::UsesSystemDialogs()
{
    return false;
}

QString FileDialogSystem::FirstFolder()
{
    return QString();
}
