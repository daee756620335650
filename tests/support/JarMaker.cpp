#include "tests/support/JarMaker.h"
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <zlib.h>

namespace JarMaker {
namespace {

void Put16(QByteArray& Out, quint64 Value)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(Value), bytes);
    Out.append(bytes, 2);
}

void Put32(QByteArray& Out, quint64 Value)
{
    char bytes[4];
    qToLittleEndian<quint32>(quint32(Value), bytes);
    Out.append(bytes, 4);
}

void Put64(QByteArray& Out, quint64 Value)
{
    char bytes[8];
    qToLittleEndian<quint64>(Value, bytes);
    Out.append(bytes, 8);
}

quint64 Claimed(qint64 Claim, qint64 Truth)
{
    return quint64(Claim >= 0 ? Claim : Truth);
}

// Deflates what Feed gives until it gives nothing.
template <typename TFeed>
QByteArray DeflateFrom(TFeed Feed)
{
    z_stream stream {};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        QByteArray input = Feed();
        const int flush = input.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = uInt(input.size());
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            result = deflate(&stream, flush);
            out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray Deflate(const QByteArray& Data)
{
    bool given = false;
    return DeflateFrom([&]() {
        if (given)
            return QByteArray();
        given = true;
        return Data;
    });
}

QByteArray DeflatedRun(const QByteArray& Head, char Byte, qint64 Count)
{
    bool headGiven = false;
    qint64 left = Count;
    return DeflateFrom([&]() {
        if (!headGiven) {
            headGiven = true;
            if (!Head.isEmpty())
                return Head;
        }
        const qint64 piece = std::min<qint64>(left, 1 << 20);
        left -= piece;
        return QByteArray(qsizetype(piece), Byte);
    });
}

QByteArray Zip(const TArchive& Archive)
{
    QByteArray zip;
    QByteArray directory;
    const quint64 wide = 0xFFFFFFFF;
    for (const TEntry& entry : Archive.Entries) {
        const QByteArray stored = entry.Raw ? entry.Data : entry.Deflated ? Deflate(entry.Data) : entry.Data;
        const quint64 size = Claimed(entry.ClaimedSize, entry.Raw ? 0 : entry.Data.size());
        const quint64 storedSize = Claimed(entry.ClaimedStored, stored.size());
        const quint64 offset = Claimed(entry.ClaimedOffset, zip.size());
        const quint32 crc
            = entry.Raw
                  ? 0
                  : quint32(crc32(0, reinterpret_cast<const Bytef*>(entry.Data.constData()), uInt(entry.Data.size())));
        const quint16 method = quint16(entry.ClaimedMethod >= 0 ? entry.ClaimedMethod : entry.Deflated ? 8 : 0);
        const quint16 needed = Archive.Zip64 ? 45 : 20;
        QByteArray localExtra, directoryExtra;
        if (Archive.Zip64) {
            Put16(localExtra, 0x0001);
            Put16(localExtra, 16);
            Put64(localExtra, size);
            Put64(localExtra, storedSize);
            Put16(directoryExtra, 0x0001);
            Put16(directoryExtra, 24);
            Put64(directoryExtra, size);
            Put64(directoryExtra, storedSize);
            Put64(directoryExtra, offset);
        }
        // The local header, then the data.
        Put32(zip, 0x04034b50);
        Put16(zip, needed);
        Put16(zip, entry.Flags);
        Put16(zip, method);
        Put16(zip, 0);      // time
        Put16(zip, 0x0021); // 1 January 1980
        Put32(zip, crc);
        Put32(zip, Archive.Zip64 ? wide : storedSize);
        Put32(zip, Archive.Zip64 ? wide : size);
        Put16(zip, entry.Name.size());
        Put16(zip, localExtra.size());
        zip += entry.Name + localExtra + stored;
        // Its record in the central directory.
        Put32(directory, 0x02014b50);
        Put16(directory, needed);
        Put16(directory, needed);
        Put16(directory, entry.Flags);
        Put16(directory, method);
        Put16(directory, 0);
        Put16(directory, 0x0021);
        Put32(directory, crc);
        Put32(directory, Archive.Zip64 ? wide : storedSize);
        Put32(directory, Archive.Zip64 ? wide : size);
        Put16(directory, entry.Name.size());
        Put16(directory, directoryExtra.size());
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, Archive.Zip64 ? wide : offset);
        directory += entry.Name + directoryExtra;
    }
    const quint64 directoryAt = zip.size();
    zip += directory;
    const quint64 count = Archive.Entries.size();
    if (Archive.Zip64) {
        const quint64 endAt = zip.size();
        Put32(zip, 0x06064b50);
        Put64(zip, 44); // the record's size after this field
        Put16(zip, 45);
        Put16(zip, 45);
        Put32(zip, 0);
        Put32(zip, 0);
        Put64(zip, count);
        Put64(zip, count);
        Put64(zip, directory.size());
        Put64(zip, directoryAt);
        Put32(zip, 0x07064b50);
        Put32(zip, 0);
        Put64(zip, endAt);
        Put32(zip, 1);
    }
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, Archive.Zip64 ? 0xFFFF : count);
    Put16(zip, Archive.Zip64 ? 0xFFFF : count);
    Put32(zip, Archive.Zip64 ? wide : directory.size());
    Put32(zip, Archive.Zip64 ? wide : directoryAt);
    Put16(zip, 0);
    return Archive.Before + zip;
}

QByteArray Manifest(const QByteArray& MainClass)
{
    QByteArray text = "Manifest-Version: 1.0\r\nCreated-By: 17 (Orvalune tests)\r\n";
    if (!MainClass.isEmpty())
        text += "Main-Class: " + MainClass + "\r\n";
    return text + "\r\n";
}

QByteArray ClassHead(int Version)
{
    QByteArray head;
    head.append("\xCA\xFE\xBA\xBE", 4);
    head.append('\0').append('\0');
    head.append(char(Version >> 8)).append(char(Version & 0xFF));
    // The start of a constant pool, as a class file goes on.
    return head + QByteArray::fromHex("001d0a0002000307000401001076617661");
}

QByteArray StandInClass(int Version)
{
    QFile file(qEnvironmentVariable("ORVALUNE_STANDIN_CLASS"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ORVALUNE_STANDIN_CLASS names no class file\n");
        return {};
    }
    QByteArray bytes = file.readAll();
    if (Version > 0 && bytes.size() >= 8) {
        bytes[6] = char(Version >> 8);
        bytes[7] = char(Version & 0xFF);
    }
    return bytes;
}

QByteArray StandInJar(int Version, bool Deflated)
{
    TArchive archive;
    archive.Entries.push_back({"META-INF/MANIFEST.MF", Manifest("VmexStandIn"), Deflated});
    archive.Entries.push_back({"VmexStandIn.class", StandInClass(Version), Deflated});
    return Zip(archive);
}

QByteArray ClaimingManifest(quint64 Claimed)
{
    TArchive archive;
    archive.Entries.push_back(
        {"META-INF/MANIFEST.MF", Manifest("Carte"), false, false, qint64(Claimed), qint64(Claimed)});
    archive.Entries.push_back({"Carte.class", ClassHead(61)});
    return Zip(archive);
}

QByteArray InflatingManifest(qint64 Bytes)
{
    TArchive archive;
    const QByteArray head = "Manifest-Version: 1.0\r\nX-Remplissage: ";
    archive.Entries.push_back({"META-INF/MANIFEST.MF", DeflatedRun(head, 'A', Bytes - head.size()), true, true, Bytes});
    archive.Entries.push_back({"Carte.class", ClassHead(61)});
    return Zip(archive);
}

}
