#pragma once
// Settings values the program itself never writes (expandable texts, integers, binary data),
// written into the store's file by hand as another program would leave them.
#include <QString>

namespace TestSupport {

// Adds a value to the store of the key whose folder is KeyFolder (made when missing): Type and
// Data as the file spells them ("REG_DWORD", "0x00000005"); Name is written as it is.
bool AddStoredValue(const QString& KeyFolder, const QString& Name, const QString& Type, const QString& Data);

}
