#include "forms/Settings.h"
#include "platform/core/Exception.h"
#include "platform/system/Registry.h"

const QString TSettings::KeyName = QStringLiteral("Software\\Orvalune");
const QString TSettings::VmexPathName = QStringLiteral("vmex_path");
const QString TSettings::SourceFolderName = QStringLiteral("source_folder");
const QString TSettings::DestinationFolderName = QStringLiteral("destination_folder");

namespace {

QString ReadFolder(TRegistry& Registry, const QString& Name)
{
    try {
        return Registry.ValueExists(Name) ? Registry.ReadString(Name) : QString();
    } catch (const ERegistryException&) {
        return {};
    }
}

bool WriteFolder(const QString& Name, const QString& Value)
{
    try {
        TRegistry registry;
        if (!registry.OpenKey(TSettings::KeyName, true))
            return false;
        registry.WriteString(Name, Value);
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}

}

QString TSettings::Folder()
{
    return TRegistry::KeyFolder(KeyName);
}

bool TSettings::Load()
{
    TRegistry registry;
    if (!registry.OpenKey(KeyName, true))
        return false;
    FVmexPath.reset();
    if (registry.ValueExists(VmexPathName))
        FVmexPath = registry.ReadString(VmexPathName);
    FSourceFolder = ReadFolder(registry, SourceFolderName);
    FDestinationFolder = ReadFolder(registry, DestinationFolderName);
    return true;
}

void TSettings::SetVmexPath(const QString& Value)
{
    {
        TRegistry registry;
        if (registry.OpenKey(KeyName, true))
            registry.WriteString(VmexPathName, Value);
    }
    FVmexPath = Value;
}

void TSettings::SetSourceFolder(const QString& Value)
{
    if (Value.isEmpty() || Value == FSourceFolder)
        return;
    FSourceFolder = Value;
    WriteFolder(SourceFolderName, Value);
}

void TSettings::SetDestinationFolder(const QString& Value)
{
    if (Value.isEmpty() || Value == FDestinationFolder)
        return;
    FDestinationFolder = Value;
    WriteFolder(DestinationFolderName, Value);
}
