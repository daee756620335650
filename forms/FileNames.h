#pragma once
// The program's text rules for file names. Positions count from 1; comparisons are exact.
#include <QString>

namespace FileNames {
// Position of the last "." in the whole text, folder names included; 0 when there is none.
qsizetype LastDot(const QString& Text);
// After the last dot; the whole text when there is no dot.
QString Extension(const QString& Text);
// Before the last dot; empty when the last dot is the first character or there is none.
QString Base(const QString& Text);
// Where the decompiler writes its result for a source: the base followed by "_d.vmf".
QString ResultName(const QString& Source);
// Text with Suffix ("bsp") appended as ".bsp" unless its extension already lower-cases (A to Z
// only) to it.
QString WithExtension(const QString& Text, const QString& Suffix);
}
