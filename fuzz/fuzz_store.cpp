// The settings store: any file in its place is read or refused, and a value written to it then
// reads back exactly, whatever else the file held.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Exception.h"
#include "platform/system/Registry.h"
#include "platform/system/RegistryStore.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> Home;
const QString Key = QStringLiteral("Software\\Orvalune");
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is a /dev/shm: every run writes the store.
    Home = std::make_unique<QTemporaryDir>(QDir(QStringLiteral("/dev/shm")).exists()
                                               ? QStringLiteral("/dev/shm/orvalune-fuzz-XXXXXX")
                                               : QDir::tempPath() + QStringLiteral("/orvalune-fuzz-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home->path()));
    QDir().mkpath(Home->path() + QStringLiteral("/Orvalune"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    {
        QFile Store(Home->path() + QStringLiteral("/Orvalune/") + RegistryStore::ValuesFileName);
        if (!Store.open(QIODevice::WriteOnly) || Store.write(BytesOf(Data, Size)) != qint64(Size))
            Broken("le fichier de valeurs ne s'écrit pas");
    }
    TRegistry Registry;
    if (!Registry.OpenKey(Key, false))
        Broken("la clé ne s'ouvre pas");
    try {
        if (Registry.ValueExists(QStringLiteral("vmex_path")))
            (void)Registry.ReadString(QStringLiteral("vmex_path"));
    } catch (const ERegistryException&) {
    }
    const QString Written = QStringLiteral("/opt/vmex\n\\été=#:") + QChar(0xd800);
    try {
        Registry.WriteString(QStringLiteral("vmex_path"), Written);
    } catch (const ERegistryException&) {
        return 0; // a store too large to be read is not written over either
    }
    if (Registry.ReadString(QStringLiteral("VMEX_PATH")) != Written)
        Broken("la valeur écrite ne se relit pas");
    return 0;
}
