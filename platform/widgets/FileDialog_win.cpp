#include "platform/widgets/FileDialogSystem.h"
#include <QStandardPaths>

// Windows' own dialogs, with the places its users expect (Desktop, Documents, Downloads...).
bool FileDialogSystem::UsesSystemDialogs()
{
    return true;
}

// Started from the Start menu, the current folder is the program's own, in Program Files: the
// user's documents instead, as other Windows programs do.
QString FileDialogSystem::FirstFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
