#pragma once
// What Java says when it cannot run a program, recognised in what it wrote, and what the user is
// told of it: the facts as a value, the French written from them in one function.
#include <QString>

enum class TJavaFailureKind {
    None,
    ClassVersionTooNew, // the program was compiled for a newer Java than the one that ran it
    NoMainManifest,     // the archive's manifest names no main class
    JarInaccessible,    // java could not open the archive
    JarCorrupt,         // java could not read the archive as one
    OutOfMemory,
};

struct TJavaFailure {
    TJavaFailureKind Kind = TJavaFailureKind::None;
    // ClassVersionTooNew: the class file's version, and the newest that the Java reads (0 where it
    // does not say, as Java 8 and older).
    int ClassVersion = 0;
    int SupportedVersion = 0;
    // The archive as java named it; empty where it did not.
    QString Jar;
    // OutOfMemory: what ran out, in Java's words ("Java heap space"); empty where it did not say.
    QString Detail;

    bool operator==(const TJavaFailure&) const = default;
};

// The first of the known failures that Output (a program's output, lines ended by "\n") tells of.
TJavaFailure RecognizeJavaFailure(QStringView Output);
// What the user is told of something Java could not do: what happened, on one line, then what to do.
struct TJavaWords {
    QString What;
    QString Advice;
};

// What happened and what to do, as the failure box says it before the rest; empty for None.
QString JavaFailureText(const TJavaFailure& Failure);
// The same in its two parts.
TJavaWords JavaFailureWords(const TJavaFailure& Failure);
