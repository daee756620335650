// The Java archive reader: any bytes are read or refused within its bounds, and what it says of
// them holds together.
#include "fuzz/FuzzSupport.h"
#include "platform/system/JarReader.h"
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    QByteArray Bytes = BytesOf(Data, Size);
    QBuffer Archive(&Bytes);
    if (!Archive.open(QIODevice::ReadOnly))
        Broken("le tampon ne s'ouvre pas");
    const TJarInfo Info = ReadJar(Archive);
    if (Info.Status == TJarStatus::Read) {
        if (Info.MainClass.isEmpty() || Info.ClassVersion < 45 || Info.JavaNeeded() <= 0)
            Broken("une archive lue sans classe principale ni version");
        if (!JarStatusText(Info).isEmpty())
            Broken("une archive lue a une raison d'échec");
    } else if (JarStatusText(Info).isEmpty() || Info.JavaNeeded() != 0) {
        Broken("une archive refusée sans raison");
    }
    return 0;
}
