#pragma once
// Between the common test support and each system's way of driving its file dialogs.
class QWidget;

namespace TestSupport {

// Cancels Dialog when it is a file dialog that the system shows itself; false otherwise.
bool CancelSystemFileDialog(QWidget* Dialog);
// From now on, notes the folders that each system's file dialog reports showing (before it is
// answered, it has reported its first).
void WatchSystemFileDialogs();

}
