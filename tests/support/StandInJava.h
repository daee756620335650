#pragma once
// Folders that stand for installed Javas, for the tests of which Java runs the decompiler: each
// has a bin/java (bin\java.exe on Windows) that runs the stand-in decompiler as the real java does
// (on Windows the stand-in java.exe, tests/fixtures/java), and names itself in the stand-in's
// record (StandInRecord.h).
#include <QString>

namespace TestSupport {

// Makes Home such a Java. Its release file says JAVA_VERSION="Release"; with Release empty it has
// none, and `java -version` answers Answer (with Answer empty too, nothing that tells a version).
bool MakeStandInJava(const QString& Home, const QString& Release, const QString& Answer = {});
// Home's release file, saying JAVA_VERSION="Version"; nothing when Version is empty.
bool WriteStandInRelease(const QString& Home, const QString& Version);
// Its launcher, as the finder finds it.
QString StandInLauncher(const QString& Home);
// How many times the stand-in Java in Home was asked `java -version`.
int VersionQuestions(const QString& Home);

}
