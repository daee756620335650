#pragma once
// Between the common test support and each system's way of driving its file dialogs.
#include <QStringList>
#include <functional>

class QWidget;

namespace TestSupport {

// Cancels Dialog when it is a file dialog that the system shows itself; false otherwise.
bool CancelSystemFileDialog(QWidget* Dialog);
// From now on, notes the folders that each system's file dialog reports showing (before it is
// answered, it has reported its first).
void WatchSystemFileDialogs();
// The names a dialog's file list shows (Names reads them), once it shows all of WaitFor (up to
// 5 s): the list fills in the background; what it shows without all of them is the answer too.
QStringList NamesOnceListed(const std::function<QStringList()>& Names, const QStringList& WaitFor);

}
