#pragma once
// Finds a Java that can run a Java archive: `java` as the PATH finds it, when it can; otherwise
// JAVA_HOME's, then those the system installed (Linux: /usr/lib/jvm/*; Windows: those that the JDK
// and JRE installers name under HKLM\SOFTWARE, and their folders under Program Files), the newest
// first. A Java's version comes from its `release` file, or else from `java -version`, and is kept
// for as long as the program runs.
#include "platform/system/JarReader.h"
#include "platform/system/JavaFailure.h"
#include <QString>
#include <optional>
#include <vector>

struct TJava {
    QString Program; // the launcher, as it is started
    QString Home;    // the folder it was installed in, the one that holds bin
    QString Version; // "17.0.15"; empty when it could not be told
    int Major = 0;   // 17; 0 when unknown
};

// The Java chosen for an archive, and what was weighed.
struct TJavaChoice {
    TJarInfo Jar;
    // The oldest Java that runs the archive; 0 when the archive does not say.
    int Needed = 0;
    // Every Java found, in the order they were weighed.
    std::vector<TJava> Found;
    std::optional<TJava> Chosen;
};

TJavaChoice ChooseJavaFor(const QString& Jar);

// The Javas of this machine in the order they are weighed: the PATH's, JAVA_HOME's, then the
// system's, newest first; each once, however many ways lead to it.
std::vector<TJava> FindJavas();
// The first of Found, in order, that runs what needs Java Needed (any, when Needed is 0). One whose
// version is unknown is taken only when none of a known version will do.
std::optional<size_t> PickJava(const std::vector<TJava>& Found, int Needed);

// The Java whose launcher is Program; its version fields empty when it cannot be told.
TJava JavaAt(const QString& Program);
// Forgets the versions learnt so far, as a program started anew would not know them.
void ForgetJavaVersions();
// "17.0.15" from a release file's line JAVA_VERSION="17.0.15"; empty when there is none.
QString VersionInRelease(QByteArrayView Release);
// "17.0.15" from what `java -version` writes: openjdk version "17.0.15" 2025-04-15.
QString VersionInVersionOutput(QByteArrayView Output);
// 8 for "1.8.0_351", 17 for "17.0.15", 22 for "22-ea"; 0 for what is no version.
int JavaMajorOf(QStringView Version);

// Why no Java can run the archive, as the user is told before anything starts; empty when one was
// chosen.
QString JavaRefusalText(const TJavaChoice& Choice);
// The same in its two parts.
TJavaWords JavaRefusalWords(const TJavaChoice& Choice);
// The first line of the decompiler's console: the Java that runs it.
QString JavaUsedText(const TJavaChoice& Choice);
