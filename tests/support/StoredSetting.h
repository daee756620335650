#pragma once
// The program's settings as a test needs them before the main window starts: stored through the
// program's own settings object, so that a test never spells the store's names itself.
#include "forms/Settings.h"
#include "platform/system/Registry.h"
#include "tests/support/TestSupport.h"
#include <QFileInfo>

namespace TestSupport {

// Stores where vmex.jar lies, as a choice made in an earlier run would; true when the program's
// next read finds exactly that.
inline bool StoreVmexPath(const QString& Path)
{
    TSettings settings;
    settings.SetVmexPath(Path);
    TSettings read;
    return read.Load() && read.HasVmexPath() && read.VmexPath() == Path;
}

// A settings folder of the test's own, in which the stand-in decompiler the build made
// (ORVALUNE_STANDIN_JAR) is the stored one; false when there is none or it was not stored.
inline bool StoreStandInVmex()
{
    const QString jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
    if (!QFileInfo(jar).isFile())
        return false;
    FreshConfigFolder();
    return StoreVmexPath(jar);
}

// Whether a version of the program that kept nothing but the decompiler's location still reads
// Path there: the same key and value, as text.
inline bool StoredVmexPathReadsAsBefore(const QString& Path)
{
    TRegistry registry;
    const QString name = QStringLiteral("vmex_path");
    return registry.OpenKey(QStringLiteral("Software\\Orvalune"), false) && registry.ValueExists(name)
           && registry.ReadString(name) == Path;
}

}
