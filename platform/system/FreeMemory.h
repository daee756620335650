#pragma once
// The heap keeps what a program frees for its own later use, and a long batch frees much: what
// the heap holds free beyond a little is given back to the system here. Nothing where the system
// takes it back by itself.
void GiveBackFreeMemory();
