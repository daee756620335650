/*
 * Reads files, resources and open streams into bytes or text under a size limit. ReadRegularFile
 * and ReadWholeText both go through ReadInSteps, which sends resource names to ReadUpTo and other
 * names to the platform's ReadFileInSteps. Results travel as a TReadStatus, which RaiseFor turns
 * into an exception for the callers that want one.
 */
#include "platform/core/BoundedRead.h"
#include "platform/core/Exception.h"
#include "platform/core/FileSteps.h"
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <functional>

namespace {

bool IsResource(const QString& FileName)
{
    return FileName.startsWith(u':') || FileName.startsWith(QLatin1String("qrc:"));
}

TReadStatus ReadResource(const QString& FileName, qint64 MaxBytes, QByteArray& Data)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? TReadStatus::Failed : TReadStatus::Missing;
    if (file.size() > MaxBytes)
        return TReadStatus::TooLarge;
    return ReadUpTo(file, MaxBytes, Data);
}

// Reads FileName as ReadRegularFile does, handing each step read to Take, which holds at most
// FileStep bytes at a time; the size it had when opened is given first (a hint only).
TReadStatus ReadInSteps(const QString& FileName, qint64 MaxBytes, const std::function<void(qint64)>& SizeHint,
                        const std::function<void(const char*, qsizetype)>& Take)
{
    if (FileName.isEmpty())
        return TReadStatus::Missing;
    if (IsResource(FileName)) {
        QByteArray data;
        const TReadStatus status = ReadResource(FileName, MaxBytes, data);
        if (status == TReadStatus::Read) {
            // A resource is already whole in memory here, so it is handed over as a single step.
            SizeHint(data.size());
            Take(data.constData(), data.size());
        }
        return status;
    }
    return ReadFileInSteps(FileName, MaxBytes, SizeHint, Take);
}

QString Shown(const QString& FileName)
{
    return QDir::toNativeSeparators(FileName);
}

// Raises the French error of a read that did not succeed.
void RaiseFor(TReadStatus Status, const QString& FileName, qint64 MaxBytes)
{
    switch (Status) {
    case TReadStatus::Read: return;
    case TReadStatus::Missing:
    case TReadStatus::Failed: break;
    case TReadStatus::NotRegular:
        throw EStreamError(QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire").arg(Shown(FileName)));
    case TReadStatus::TooLarge:
        throw EStreamError(QStringLiteral("Le fichier %1 dépasse la taille permise (%2 octets au plus)")
                               .arg(Shown(FileName))
                               .arg(MaxBytes));
    }
    // Missing and Failed both arrive here; whether the file exists at this moment picks the
    // message, not the status.
    if (!QFile::exists(FileName))
        throw EStreamError(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(Shown(FileName)));
    throw EStreamError(QStringLiteral("Impossible de lire le fichier %1").arg(Shown(FileName)));
}

} // namespace

TReadStatus ReadRegularFile(const QString& FileName, qint64 MaxBytes, QByteArray& Data)
{
    Data.clear();
    const TReadStatus status = ReadInSteps(
        FileName, MaxBytes, [&Data](qint64 Size) { Data.reserve(qsizetype(Size)); },
        [&Data](const char* Bytes, qsizetype Count) { Data.append(Bytes, Count); });
    // Steps may have been appended before the failure or the limit was met, so the partial data is
    // dropped.
    if (status != TReadStatus::Read)
        Data.clear();
    return status;
}

QByteArray ReadWholeFile(const QString& FileName, qint64 MaxBytes)
{
    QByteArray data;
    RaiseFor(ReadRegularFile(FileName, MaxBytes, data), FileName, MaxBytes);
    return data;
}

QString ReadWholeText(const QString& FileName, qint64 MaxBytes)
{
    QString text;
    // One decoder serves all the steps because it keeps its state: the two bytes of an é split
    // between two steps still give one character.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const TReadStatus status = ReadInSteps(
        FileName, MaxBytes, [&text](qint64 Size) { text.reserve(qsizetype(Size)); },
        [&text, &decoder](const char* Bytes, qsizetype Count) {
            text += decoder.decode(QByteArrayView(Bytes, Count));
        });
    if (status != TReadStatus::Read)
        text.clear();
    RaiseFor(status, FileName, MaxBytes);
    return text;
}

TReadStatus ReadUpTo(QIODevice& Stream, qint64 MaxBytes, QByteArray& Data)
{
    Data.clear();
    for (;;) {
        const qsizetype before = Data.size();
        // One byte beyond the limit is asked for, to tell a full stream from one too long. With
        // MaxBytes 10 and 10 bytes held, wanted is 1: reading 0 bytes returns Read, reading 1
        // makes 11 and returns TooLarge.
        const qint64 wanted = std::min(FileStep, MaxBytes + 1 - before);
        Data.resize(before + qsizetype(wanted));
        const qint64 got = Stream.read(Data.data() + before, wanted);
        // Cuts the buffer back to what was really read; a failed read gives -1, counted here as 0.
        Data.resize(before + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0 || Data.size() > MaxBytes) {
            Data.clear();
            return got < 0 ? TReadStatus::Failed : TReadStatus::TooLarge;
        }
        if (got == 0)
            return TReadStatus::Read;
    }
}
