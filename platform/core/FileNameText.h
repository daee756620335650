#pragma once
// File names that are not text in the system's encoding (on Linux, bytes that are not UTF-8, from
// a system that writes another): Qt neither lists nor opens such a file, and shows its name with
// the bytes it cannot read replaced. Windows names files in UTF-16: every name is text there.
#include <QString>

// Path names nothing as text, yet stands for a file whose name, or the name of a folder on its
// way, is not text: shown so, the undecodable bytes replaced, it reads as Path.
bool StandsForNameNotText(const QString& Path);
