#pragma once
// What the file dialogs do each system's own way; FileDialog.cpp is common to every system.
#include <QString>

namespace FileDialogSystem {

// The system's own dialogs, as its users know them (Windows); otherwise Qt's, dressed for the
// program's language.
bool UsesSystemDialogs();
// Where a dialog opens when it is given no folder of its own; empty leaves that to Qt (the current
// folder).
QString FirstFolder();

}
