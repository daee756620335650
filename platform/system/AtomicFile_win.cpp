#include "platform/system/AtomicFile.h"
#include <QSaveFile>

// Qt's own: the data goes to a new file beside the old, flushed to the disk, then moved over it
// by the system in one step.
bool WriteFileWhole(const QString& Path, const QByteArray& Data, QString* Reason)
{
    QSaveFile file(Path);
    if (file.open(QIODevice::WriteOnly) && file.write(Data) == Data.size() && file.commit())
        return true;
    if (Reason)
        *Reason = file.errorString();
    return false;
}
