#pragma once
// Seams that tests set and the program never does: what a test must choose that the machine
// would otherwise decide. Not installed with the layer's headers.

namespace TestHooks {
// How many cores the program counts; 0 leaves it to the machine.
inline int Cores = 0;
}
