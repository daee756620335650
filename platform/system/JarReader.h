#pragma once
// Reads what a Java archive needs to run: the main class its manifest names, and the class-file
// version of that class, which tells the oldest Java that runs it. Only what says so is read from
// the zip: its end record, its central directory, the main section of the manifest and the first
// bytes of one class, each within the bounds of Limits.h, so that no archive can hang the reader or
// exhaust memory. Entries stored or deflated are read; anything else is refused, and said why.
#include <QString>

class QIODevice;

enum class TJarStatus {
    Read,
    Missing,     // no file of that name
    NotRegular,  // a folder, a FIFO, a device
    Unreadable,  // the system refused to open or read it
    NotZip,      // no end record of a zip
    Damaged,     // a record is cut short, or points outside the archive
    TooLarge,    // beyond one of the bounds; Limit says which
    Unsupported, // split over several files, encrypted, or compressed otherwise than deflated
    NoManifest,  // no META-INF/MANIFEST.MF
    NoMainClass, // the manifest names no Main-Class
    NoClassFile, // the main class is not in the archive
    NotAClass,   // the main class's entry is not a class file
};

struct TJarInfo {
    TJarStatus Status = TJarStatus::Read;
    // What was being read when it went wrong ("le manifeste", "la classe principale ...").
    QString Part;
    // The bound passed, for TooLarge.
    qint64 Limit = 0;
    QString MainClass;
    // The main class's class-file version: 61 for Java 17.
    int ClassVersion = 0;

    // The oldest Java that runs the archive (17 for class files of version 61); 0 when unknown.
    int JavaNeeded() const;
};

// The Java that first wrote class files of Version (45 and older: 1).
int JavaOfClassVersion(int Version);

TJarInfo ReadJar(const QString& Path);
// The same from any device that seeks, as a file or a buffer.
TJarInfo ReadJar(QIODevice& Archive);

// Why the archive's needs could not be read, in French, to follow "Le décompileur n'a pas pu être
// lu : ": "son manifeste ne nomme aucune classe principale (Main-Class)." Empty when it was read.
QString JarStatusText(const TJarInfo& Info);
