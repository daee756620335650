#pragma once
// The words the program was started with, after its own name, as text. Windows hands main() its
// arguments in the ANSI code page, where a map's name may not fit; its own wide command line is
// read there instead.
#include <QStringList>

QStringList CommandLineArguments(int argc, char** argv);
