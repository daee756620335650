#pragma once
// Links as each system makes them, for the tests of what names the same file.
#include <QString>

namespace TestSupport {

// A hard link Link to the file Existing.
bool MakeHardLink(const QString& Existing, const QString& Link);
// A symbolic link Link to Target (a file or a folder); false where the system makes none for this
// user (Windows asks for a privilege, or developer mode).
bool MakeSymbolicLink(const QString& Target, const QString& Link);
// Whether the system's names differ by their letter case (Linux) or not (Windows).
bool NamesHeedCase();

}
