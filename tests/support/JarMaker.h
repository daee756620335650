#pragma once
// Java archives made on the spot: zips laid out as the jar tool lays them out (a manifest, entries
// stored or deflated, a class of a chosen class-file version), and ones that lie about themselves,
// for the jar reader's tests, its fuzzer's seeds and the runs of the real java.
#include <QByteArray>
#include <vector>

namespace JarMaker {

struct TEntry {
    QByteArray Name;
    // The entry's content; with Raw, the bytes as they lie in the archive (already deflated when
    // Deflated).
    QByteArray Data;
    bool Deflated = true;
    bool Raw = false;
    // What the records say in place of the truth, where it is not -1.
    qint64 ClaimedSize = -1;
    qint64 ClaimedStored = -1;
    qint64 ClaimedOffset = -1;
    int ClaimedMethod = -1;
    quint16 Flags = 0;
};

struct TArchive {
    std::vector<TEntry> Entries;
    // What comes before the zip: a launcher stub, whose length the zip's offsets do not count.
    QByteArray Before;
    // The end told in zip64 records as well, every entry's sizes and offset in its zip64 field.
    bool Zip64 = false;
};

QByteArray Zip(const TArchive& Archive);

// Raw deflate, as zip entries hold it.
QByteArray Deflate(const QByteArray& Data);
// Head then Count bytes of Byte, deflated piece by piece: never held whole.
QByteArray DeflatedRun(const QByteArray& Head, char Byte, qint64 Count);

// A manifest as the jar tool writes it, naming MainClass (none when empty).
QByteArray Manifest(const QByteArray& MainClass);
// The first bytes of a class file of class-file version Version: magic, versions, a little more.
QByteArray ClassHead(int Version);
// The stand-in decompiler's class as the test build compiled it (ORVALUNE_STANDIN_CLASS), its
// class-file version made Version (0: as compiled).
QByteArray StandInClass(int Version = 0);
// The stand-in decompiler in an archive of its own, its class of class-file version Version.
QByteArray StandInJar(int Version = 0, bool Deflated = true);

// An archive of a small class of version 61 whose manifest, stored, claims Claimed bytes.
QByteArray ClaimingManifest(quint64 Claimed);
// An archive of a small class of version 61 whose manifest, deflated, inflates to Bytes bytes of
// one endless header line: a zip bomb, some thousand times smaller than what it inflates to.
QByteArray InflatingManifest(qint64 Bytes);

}
