#pragma once
// The words the program was started with, after its own name, as text. Windows hands main() its
// arguments in the ANSI code page, where a map's name may not fit; its own wide command line is
// read there instead. Elsewhere a word may not be text in the system's encoding at all (a file
// named on a system that writes another): it names no file that the program could open, and
// goes to NotText, when given, as near as it can be shown, rather than among the words.
#include <QStringList>

QStringList CommandLineArguments(int argc, char** argv, QStringList* NotText = nullptr);
