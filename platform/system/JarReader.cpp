#include "platform/system/JarReader.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Limits.h"
#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <optional>
#include <zlib.h>

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kZip64EndSignature = 0x06064b50;
constexpr quint32 kZip64LocatorSignature = 0x07064b50;
constexpr quint32 kDirectorySignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr qint64 kEndBytes = 22;
constexpr qint64 kZip64EndBytes = 56;
constexpr qint64 kZip64LocatorBytes = 20;
constexpr qint64 kDirectoryEntryBytes = 46;
constexpr qint64 kLocalHeaderBytes = 30;
constexpr qint64 kLongestComment = 0xFFFF;
// The 32-bit fields that say "the true value is in the zip64 record".
constexpr quint32 kZip64Field = 0xFFFFFFFF;
constexpr qint64 kStep = 64 * 1024;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint32 kClassMagic = 0xCAFEBABE;

// Zip's numbers are little-endian.
template <typename T>
T Le(const char* At)
{
    return qFromLittleEndian<T>(At);
}

// Why the archive was refused; thrown inside the reader, caught where it returns.
struct TRefusal {
    TJarStatus Status;
    QString Part;
    qint64 Limit = 0;
};

[[noreturn]] void Refuse(TJarStatus Status, const QString& Part, qint64 Limit = 0)
{
    throw TRefusal {Status, Part, Limit};
}

// Reads parts of the archive at given places, each wholly inside it.
class TArchive {
public:
    explicit TArchive(QIODevice& Device) : FDevice(Device), FSize(Device.size()) {}
    qint64 Size() const { return FSize; }

    QByteArray At(qint64 Offset, qint64 Count, const QString& Part)
    {
        if (Offset < 0 || Count < 0 || Offset > FSize || Count > FSize - Offset)
            Refuse(TJarStatus::Damaged, Part);
        if (!FDevice.seek(Offset))
            Refuse(TJarStatus::Unreadable, Part);
        QByteArray bytes(qsizetype(Count), Qt::Uninitialized);
        for (qint64 got = 0; got < Count;) {
            const qint64 n = FDevice.read(bytes.data() + got, Count - got);
            if (n <= 0) // a file cut short while it is read
                Refuse(n < 0 ? TJarStatus::Unreadable : TJarStatus::Damaged, Part);
            got += n;
        }
        return bytes;
    }

private:
    QIODevice& FDevice;
    qint64 FSize;
};

// Where the central directory lies, and where the zip begins in the file: a program may come
// before it (a launcher stub), and the zip's offsets count from its own start.
struct TDirectory {
    qint64 Start = 0;
    qint64 Bytes = 0;
    qint64 Base = 0;
};

// The zip64 end record, when the end record says its values are there and the locator is found.
bool ReadZip64End(TArchive& Archive, qint64 EndAt, quint64& DirectoryBytes, quint64& DirectoryOffset, quint32& Disk,
                  quint32& DirectoryDisk, qint64& DirectoryEnd)
{
    const QString part = QStringLiteral("fin de l'archive");
    if (EndAt < kZip64LocatorBytes)
        return false;
    const QByteArray locator = Archive.At(EndAt - kZip64LocatorBytes, kZip64LocatorBytes, part);
    if (Le<quint32>(locator.constData()) != kZip64LocatorSignature)
        return false;
    // Where the locator says, or, when a stub shifts the zip, just before the locator.
    const quint64 claimed = Le<quint64>(locator.constData() + 8);
    const qint64 before = EndAt - kZip64LocatorBytes - kZip64EndBytes;
    for (const qint64 at : {claimed < quint64(Archive.Size()) ? qint64(claimed) : qint64(-1), before}) {
        if (at < 0 || at > before)
            continue;
        const QByteArray end = Archive.At(at, kZip64EndBytes, part);
        if (Le<quint32>(end.constData()) != kZip64EndSignature)
            continue;
        Disk = Le<quint32>(end.constData() + 16);
        DirectoryDisk = Le<quint32>(end.constData() + 20);
        DirectoryBytes = Le<quint64>(end.constData() + 40);
        DirectoryOffset = Le<quint64>(end.constData() + 48);
        DirectoryEnd = at;
        return true;
    }
    Refuse(TJarStatus::Damaged, part);
}

TDirectory FindDirectory(TArchive& Archive)
{
    const QString part = QStringLiteral("fin de l'archive");
    if (Archive.Size() < kEndBytes)
        Refuse(TJarStatus::NotZip, part);
    const qint64 tailBytes = std::min(Archive.Size(), kEndBytes + kLongestComment);
    const qint64 tailAt = Archive.Size() - tailBytes;
    const QByteArray tail = Archive.At(tailAt, tailBytes, part);
    // The last end record whose comment fits before the end of the file.
    for (qint64 at = tailBytes - kEndBytes; at >= 0; --at) {
        const char* end = tail.constData() + at;
        if (Le<quint32>(end) != kEndSignature || at + kEndBytes + Le<quint16>(end + 20) > tailBytes)
            continue;
        quint32 disk = Le<quint16>(end + 4), directoryDisk = Le<quint16>(end + 6);
        quint64 directoryBytes = Le<quint32>(end + 12), directoryOffset = Le<quint32>(end + 16);
        qint64 directoryEnd = tailAt + at;
        if (Le<quint16>(end + 10) == 0xFFFF || directoryBytes == kZip64Field || directoryOffset == kZip64Field)
            ReadZip64End(Archive, tailAt + at, directoryBytes, directoryOffset, disk, directoryDisk, directoryEnd);
        if (disk != 0 || directoryDisk != 0)
            Refuse(TJarStatus::Unsupported, QStringLiteral("archive en plusieurs fichiers"));
        const QString directory = QStringLiteral("répertoire central");
        if (directoryBytes > quint64(Limits::JarDirectoryBytes))
            Refuse(TJarStatus::TooLarge, directory, Limits::JarDirectoryBytes);
        if (directoryBytes > quint64(directoryEnd) || directoryOffset > quint64(directoryEnd))
            Refuse(TJarStatus::Damaged, directory);
        TDirectory found;
        found.Bytes = qint64(directoryBytes);
        found.Start = directoryEnd - found.Bytes;
        found.Base = found.Start - qint64(directoryOffset);
        if (found.Base < 0)
            Refuse(TJarStatus::Damaged, directory);
        return found;
    }
    Refuse(TJarStatus::NotZip, part);
}

struct TEntry {
    quint16 Flags = 0;
    quint16 Method = 0;
    quint64 Stored = 0; // bytes in the archive
    quint64 LocalOffset = 0;
};

// The zip64 values of an entry whose 32-bit fields say they are there, in the order they come.
void ReadZip64Extra(QByteArrayView Extra, quint32 Size, TEntry& Entry)
{
    const QString part = QStringLiteral("répertoire central");
    for (qsizetype at = 0; at + 4 <= Extra.size();) {
        const quint16 id = Le<quint16>(Extra.data() + at), bytes = Le<quint16>(Extra.data() + at + 2);
        if (at + 4 + bytes > Extra.size())
            Refuse(TJarStatus::Damaged, part);
        if (id == 0x0001) {
            QByteArrayView values = Extra.sliced(at + 4, bytes);
            const auto next = [&values, &part]() {
                if (values.size() < 8)
                    Refuse(TJarStatus::Damaged, part);
                const quint64 value = Le<quint64>(values.data());
                values = values.sliced(8);
                return value;
            };
            if (Size == kZip64Field)
                next();
            if (Entry.Stored == kZip64Field)
                Entry.Stored = next();
            if (Entry.LocalOffset == kZip64Field)
                Entry.LocalOffset = next();
            return;
        }
        at += 4 + bytes;
    }
}

// The first entry of the central directory whose name Wanted accepts.
std::optional<TEntry> FindEntry(const QByteArray& Directory, const std::function<bool(QByteArrayView)>& Wanted)
{
    const QString part = QStringLiteral("répertoire central");
    qsizetype at = 0;
    while (at < Directory.size()) {
        if (at + kDirectoryEntryBytes > Directory.size())
            Refuse(TJarStatus::Damaged, part);
        const char* record = Directory.constData() + at;
        if (Le<quint32>(record) != kDirectorySignature)
            Refuse(TJarStatus::Damaged, part);
        const qsizetype nameBytes = Le<quint16>(record + 28), extraBytes = Le<quint16>(record + 30),
                        commentBytes = Le<quint16>(record + 32);
        const qsizetype next = at + kDirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
        if (next > Directory.size())
            Refuse(TJarStatus::Damaged, part);
        if (Wanted(QByteArrayView(record + kDirectoryEntryBytes, nameBytes))) {
            TEntry entry;
            entry.Flags = Le<quint16>(record + 8);
            entry.Method = Le<quint16>(record + 10);
            entry.Stored = Le<quint32>(record + 20);
            entry.LocalOffset = Le<quint32>(record + 42);
            ReadZip64Extra(QByteArrayView(record + kDirectoryEntryBytes + nameBytes, extraBytes),
                           Le<quint32>(record + 24), entry);
            return entry;
        }
        at = next;
    }
    return std::nullopt;
}

// Hands the entry's data, inflated, to Take piece by piece until Take has enough (answers false)
// or the data ends; what lies beyond is never read. Refused when more than JarEntryBytes of the
// archive would be read for it.
void ReadEntry(TArchive& Archive, const TDirectory& Directory, const TEntry& Entry, const QString& Part,
               const std::function<bool(QByteArrayView)>& Take)
{
    if (Entry.Flags & 0x0001)
        Refuse(TJarStatus::Unsupported, Part + QStringLiteral(" : données chiffrées"));
    if (Entry.Method != kStored && Entry.Method != kDeflated)
        Refuse(TJarStatus::Unsupported, Part + QStringLiteral(" : méthode de compression %1").arg(Entry.Method));
    if (Entry.LocalOffset > quint64(Directory.Start))
        Refuse(TJarStatus::Damaged, Part);
    const qint64 localAt = Directory.Base + qint64(Entry.LocalOffset);
    const QByteArray local = Archive.At(localAt, kLocalHeaderBytes, Part);
    if (Le<quint32>(local.constData()) != kLocalSignature)
        Refuse(TJarStatus::Damaged, Part);
    const qint64 dataAt
        = localAt + kLocalHeaderBytes + Le<quint16>(local.constData() + 26) + Le<quint16>(local.constData() + 28);
    // Every entry's data lies before the central directory.
    if (Entry.Stored > quint64(Directory.Start) || dataAt > Directory.Start - qint64(Entry.Stored))
        Refuse(TJarStatus::Damaged, Part);
    const qint64 stored = qint64(Entry.Stored);
    qint64 consumed = 0;
    const auto nextInput = [&]() {
        if (consumed >= Limits::JarEntryBytes)
            Refuse(TJarStatus::TooLarge, Part, Limits::JarEntryBytes);
        const qint64 bytes = std::min({kStep, stored - consumed, Limits::JarEntryBytes - consumed});
        QByteArray input = Archive.At(dataAt + consumed, bytes, Part);
        consumed += bytes;
        return input;
    };

    if (Entry.Method == kStored) {
        while (consumed < stored)
            if (!Take(nextInput()))
                return;
        return;
    }

    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        Refuse(TJarStatus::Unreadable, Part);
    struct TEnd {
        z_stream& Stream;
        ~TEnd() { inflateEnd(&Stream); }
    } end {stream};
    QByteArray input;
    QByteArray output(qsizetype(kStep), Qt::Uninitialized);
    for (;;) {
        if (stream.avail_in == 0 && consumed < stored) {
            input = nextInput();
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(input.size());
        }
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = uInt(output.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = output.size() - qsizetype(stream.avail_out);
        if (produced > 0 && !Take(QByteArrayView(output.constData(), produced)))
            return;
        if (result == Z_STREAM_END)
            return;
        // Z_BUF_ERROR: no progress was possible, which with all the input given is a cut stream.
        if ((result != Z_OK && result != Z_BUF_ERROR) || (result == Z_BUF_ERROR && consumed >= stored))
            Refuse(TJarStatus::Damaged, Part);
    }
}

// Gathers the manifest up to the end of its main section: the first blank line, whichever of
// CR LF, LF or CR ends its lines.
class TMainSection {
public:
    bool Take(QByteArrayView Piece)
    {
        for (const char c : Piece) {
            if (FAfterCarriageReturn) {
                FAfterCarriageReturn = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\r' || c == '\n') {
                if (FAtLineStart)
                    return false;
                FAtLineStart = true;
                FAfterCarriageReturn = c == '\r';
            } else {
                FAtLineStart = false;
            }
            FText += c;
            if (FText.size() > Limits::JarManifestBytes)
                Refuse(TJarStatus::TooLarge, QStringLiteral("section principale du manifeste"),
                       Limits::JarManifestBytes);
        }
        return true;
    }
    const QByteArray& Text() const { return FText; }

private:
    QByteArray FText;
    bool FAtLineStart = true;
    bool FAfterCarriageReturn = false;
};

// The value of Main-Class in the main section, continuation lines joined; empty when none.
QString MainClassIn(const QByteArray& Section)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i <= Section.size(); ++i) {
        const char c = i < Section.size() ? Section[i] : '\n';
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < Section.size() && Section[i + 1] == '\n')
            ++i;
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines << line;
        line.clear();
    }
    for (const QByteArray& header : lines) {
        const qsizetype colon = header.indexOf(':');
        if (colon > 0 && header.left(colon).compare("Main-Class", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(header.mid(colon + 1)).trimmed();
    }
    return {};
}

bool IsManifest(QByteArrayView Name, Qt::CaseSensitivity Case)
{
    return Name.compare(QByteArrayView("META-INF/MANIFEST.MF"), Case) == 0;
}

// Fills Info as far as it can read; a refusal leaves what it had read.
void Read(TArchive& Archive, TJarInfo& Info)
{
    const TDirectory directory = FindDirectory(Archive);
    const QByteArray entries = Archive.At(directory.Start, directory.Bytes, QStringLiteral("répertoire central"));
    std::optional<TEntry> manifest
        = FindEntry(entries, [](QByteArrayView Name) { return IsManifest(Name, Qt::CaseSensitive); });
    // As java does, a manifest whose name is written otherwise serves when there is no other.
    if (!manifest)
        manifest = FindEntry(entries, [](QByteArrayView Name) { return IsManifest(Name, Qt::CaseInsensitive); });
    if (!manifest)
        Refuse(TJarStatus::NoManifest, QStringLiteral("manifeste"));
    TMainSection section;
    ReadEntry(Archive, directory, *manifest, QStringLiteral("manifeste"),
              [&section](QByteArrayView Piece) { return section.Take(Piece); });
    Info.MainClass = MainClassIn(section.Text());
    if (Info.MainClass.isEmpty())
        Refuse(TJarStatus::NoMainClass, QStringLiteral("manifeste"));

    const QString part = QStringLiteral("classe principale ") + Info.MainClass;
    const QByteArray className = QString(Info.MainClass).replace(u'.', u'/').toUtf8() + ".class";
    const std::optional<TEntry> classEntry
        = FindEntry(entries, [&className](QByteArrayView Name) { return Name == className; });
    if (!classEntry)
        Refuse(TJarStatus::NoClassFile, part);
    QByteArray head;
    ReadEntry(Archive, directory, *classEntry, part, [&head](QByteArrayView Piece) {
        head += Piece.first(std::min<qsizetype>(Piece.size(), 8 - head.size()));
        return head.size() < 8;
    });
    // The magic number, then the minor and the major version.
    if (head.size() < 8 || qFromBigEndian<quint32>(head.constData()) != kClassMagic
        || qFromBigEndian<quint16>(head.constData() + 6) < 45)
        Refuse(TJarStatus::NotAClass, part);
    Info.ClassVersion = qFromBigEndian<quint16>(head.constData() + 6);
}

} // namespace

int JavaOfClassVersion(int Version)
{
    return Version >= 45 ? Version - 44 : Version > 0 ? 1 : 0;
}

int TJarInfo::JavaNeeded() const
{
    return Status == TJarStatus::Read ? JavaOfClassVersion(ClassVersion) : 0;
}

TJarInfo ReadJar(QIODevice& Archive)
{
    TJarInfo info;
    try {
        TArchive archive(Archive);
        Read(archive, info);
    } catch (const TRefusal& refusal) {
        info.Status = refusal.Status;
        info.Part = refusal.Part;
        info.Limit = refusal.Limit;
    }
    return info;
}

TJarInfo ReadJar(const QString& Path)
{
    QFile file;
    TJarInfo info;
    switch (OpenRegularFile(Path, file)) {
    case TReadStatus::Read: return ReadJar(file);
    case TReadStatus::Missing: info.Status = TJarStatus::Missing; break;
    case TReadStatus::NotRegular: info.Status = TJarStatus::NotRegular; break;
    case TReadStatus::TooLarge:
    case TReadStatus::Failed: info.Status = TJarStatus::Unreadable; break;
    }
    return info;
}

QString JarStatusText(const TJarInfo& Info)
{
    switch (Info.Status) {
    case TJarStatus::Read: return {};
    case TJarStatus::Missing: return QStringLiteral("le fichier n'existe pas.");
    case TJarStatus::NotRegular: return QStringLiteral("ce n'est pas un fichier ordinaire.");
    case TJarStatus::Unreadable: return QStringLiteral("le fichier ne peut pas être lu.");
    case TJarStatus::NotZip: return QStringLiteral("ce n'est pas une archive Java (zip).");
    case TJarStatus::Damaged: return QStringLiteral("l'archive est endommagée (%1).").arg(Info.Part);
    case TJarStatus::TooLarge:
        return QStringLiteral("l'archive dépasse la taille permise (%1 : %2 octets au plus).")
            .arg(Info.Part)
            .arg(Info.Limit);
    case TJarStatus::Unsupported:
        return QStringLiteral("l'archive est d'une forme qu'Orvalune ne lit pas (%1).").arg(Info.Part);
    case TJarStatus::NoManifest: return QStringLiteral("l'archive n'a pas de manifeste (META-INF/MANIFEST.MF).");
    case TJarStatus::NoMainClass:
        return QStringLiteral("son manifeste ne nomme aucune classe principale (Main-Class).");
    case TJarStatus::NoClassFile: return QStringLiteral("sa %1 n'est pas dans l'archive.").arg(Info.Part);
    case TJarStatus::NotAClass: return QStringLiteral("sa %1 n'est pas une classe Java.").arg(Info.Part);
    }
    return {};
}
