#pragma once
// Settings values the program itself never writes (expandable texts, integers, binary data),
// written into the test's own store by hand as another program would leave them: the store's file
// on Linux, the registry on Windows.
#include <QString>

namespace TestSupport {

// Adds a value to Key ("Software\\Orvalune"), made when missing: Type and Data as the registry's
// export spells them ("REG_DWORD", "0x00000005"; "REG_BINARY", "2f,61"; texts as they are).
bool AddStoredValue(const QString& Key, const QString& Name, const QString& Type, const QString& Data);
// Whether Key exists in the test's store.
bool StoredKeyExists(const QString& Key);
// Whether the store is a file of the test's own, which a test can damage (Linux), rather than the
// system's registry; and, where it is, Key's folder and the file of its values (empty elsewhere).
bool StoreIsAFile();
QString StoreFolder(const QString& Key);
QString StoreValuesFile(const QString& Key);
// A FIFO at Path, where the store is a file (in its place, it would hang a reader that waits).
bool MakeFifo(const QString& Path);

}
