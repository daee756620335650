// The journal of files put aside, as the next start reads it: any text gives only the entries a
// journal writes, which read back the same once written again.
#include "fuzz/FuzzSupport.h"
#include "platform/system/AsideJournal.h"
#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    const QList<TAside> entries = TAsideJournal::Parse(BytesOf(Data, Size));
    for (const TAside& entry : entries)
        if (!QDir::isAbsolutePath(entry.Path) || !entry.AsidePath.startsWith(entry.Path + QStringLiteral(".orvalune-"))
            || entry.AsidePath.size() != entry.Path.size() + 18)
            Broken("une entrée lue n'est pas de celles qu'écrit un journal");
    if (TAsideJournal::Parse(TAsideJournal::Format(entries)) != entries)
        Broken("les entrées écrites ne se relisent pas");
    return 0;
}
