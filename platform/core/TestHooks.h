#pragma once
// Seams that tests set and the program never does: what a test must choose that the machine
// would otherwise decide. Not installed with the layer's headers.
#include <QString>

namespace TestHooks {
// How many cores the program counts; 0 leaves it to the machine.
inline int Cores = 0;
// A folder whose sub-folders stand for the Javas the system installed (/usr/lib/jvm on Linux, the
// registry and Program Files on Windows); empty leaves it to the system.
inline QString JavaInstallFolder;
}
