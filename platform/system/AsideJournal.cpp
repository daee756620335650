#include "platform/system/AsideJournal.h"
#include "platform/core/BoundedRead.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileMove.h"
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

const QString TAsideJournal::FilePrefix = QStringLiteral("mis-de-cote-");

namespace {

const QByteArray Header = "# Orvalune : fichiers mis de c\xc3\xb4t\xc3\xa9 (chemin, puis nom pendant ce temps), "
                          "remis en place au prochain d\xc3\xa9marrage si le programme s'arr\xc3\xaa"
                          "te avant de l'avoir fait\n";

QString Hex8()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// A name holds something, even a link to nothing.
bool Taken(const QString& Path)
{
    const QFileInfo info(Path);
    return info.exists() || info.isSymLink();
}

// Paths hold any character but NUL: tabs and line ends are written as escapes.
QString Escape(const QString& Path)
{
    QString out;
    out.reserve(Path.size());
    for (const QChar c : Path) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString Unescape(QStringView Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'\\' || i + 1 == Text.size()) {
            out += Text[i];
            continue;
        }
        const QChar next = Text[++i];
        out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

QString AsideNameOf(const QString& Path, const QString& Suffix)
{
    return Path + QStringLiteral(".orvalune-") + Suffix;
}

// What a journal's entry must be: a path of the system's, and beside it the name PutAside gives.
bool WellFormed(const TAside& Entry)
{
    if (!QDir::isAbsolutePath(Entry.Path) || Entry.Path.contains(QChar(u'\0'))
        || Entry.AsidePath.size() != Entry.Path.size() + 18 || !Entry.AsidePath.startsWith(AsideNameOf(Entry.Path, {})))
        return false;
    for (const QChar c : QStringView(Entry.AsidePath).last(8))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

}

QByteArray TAsideJournal::Format(const QList<TAside>& Entries)
{
    QByteArray text = Header;
    for (const TAside& entry : Entries)
        text += (Escape(entry.Path) + u'\t' + Escape(entry.AsidePath)).toUtf8() + '\n';
    return text;
}

QList<TAside> TAsideJournal::Parse(QByteArrayView Text)
{
    QList<TAside> entries;
    for (const QByteArray& line : Text.toByteArray().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString text = QString::fromUtf8(line);
        const qsizetype tab = text.indexOf(u'\t');
        if (tab <= 0)
            continue;
        const TAside entry {Unescape(QStringView(text).left(tab)), Unescape(QStringView(text).sliced(tab + 1))};
        if (WellFormed(entry))
            entries.append(entry);
    }
    return entries;
}

TAsideJournal::TAsideJournal(const QString& Folder) : FFolder(Folder), FName(FilePrefix + Hex8())
{
}

TAsideJournal::~TAsideJournal() = default;

QString TAsideJournal::JournalPath() const
{
    return QDir(FFolder).filePath(FName + QStringLiteral(".txt"));
}

QString TAsideJournal::LockPath() const
{
    return QDir(FFolder).filePath(FName + QStringLiteral(".lock"));
}

bool TAsideJournal::Save(QString* Reason)
{
    if (FEntries.isEmpty()) {
        // The journal goes before its lock: a journal without a lock is one nobody holds.
        QFile::remove(JournalPath());
        FLock.reset();
        return true;
    }
    const auto refused = [&](const QString& Why) {
        if (Reason)
            *Reason = Why;
        return false;
    };
    if (!FLock) {
        if (!QDir().mkpath(FFolder))
            return refused(
                QStringLiteral("le dossier %1 ne peut pas être créé").arg(QDir::toNativeSeparators(FFolder)));
        // A name no other journal has, a dead one's included: its entries are not ours.
        for (int attempt = 0; attempt < 16 && QFileInfo::exists(JournalPath()); ++attempt)
            FName = FilePrefix + Hex8();
        auto lock = std::make_unique<QLockFile>(LockPath());
        lock->setStaleLockTime(0);
        if (QFileInfo::exists(JournalPath()) || !lock->tryLock(0))
            return refused(
                QStringLiteral("le fichier %1 ne peut pas être créé").arg(QDir::toNativeSeparators(LockPath())));
        FLock = std::move(lock);
    }
    QString why;
    if (!WriteFileWhole(JournalPath(), Format(FEntries), &why))
        return refused(QStringLiteral("le fichier %1 ne peut pas être écrit (%2)")
                           .arg(QDir::toNativeSeparators(JournalPath()), why));
    return true;
}

bool TAsideJournal::PutAside(const QString& Path, TAside& Aside, QString& Reason)
{
    // A name nobody holds: the move never replaces, so a name taken meanwhile only costs a try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Aside = {Path, AsideNameOf(Path, Hex8())};
        if (Taken(Aside.AsidePath))
            continue;
        FEntries.append(Aside);
        QString why;
        if (!Save(&why)) {
            FEntries.removeLast();
            Save(nullptr);
            Reason = QStringLiteral("le journal des fichiers mis de côté n'a pas pu être écrit : ") + why;
            return false;
        }
        const TMoveOutcome moved = MoveFile(Path, Aside.AsidePath);
        if (moved.Result == TMoveResult::Moved)
            return true;
        FEntries.removeLast();
        Save(nullptr);
        if (!Taken(Aside.AsidePath) || !Taken(Path)) {
            Reason = moved.Reason;
            return false;
        }
    }
    Reason = QStringLiteral("aucun nom libre n'a été trouvé à côté de lui");
    return false;
}

bool TAsideJournal::PutBack(const TAside& Aside)
{
    if (!FEntries.contains(Aside))
        return false;
    // Gone meanwhile, by another's hand: there is nothing left to put back.
    if (Taken(Aside.AsidePath) && MoveFile(Aside.AsidePath, Aside.Path).Result != TMoveResult::Moved)
        return false;
    FEntries.removeOne(Aside);
    Save(nullptr);
    return true;
}

void TAsideJournal::Discard(const TAside& Aside)
{
    if (!FEntries.contains(Aside))
        return;
    // The file goes before its entry: a journal may name a file that is gone, never forget one.
    QFile::remove(Aside.AsidePath);
    FEntries.removeOne(Aside);
    Save(nullptr);
}

void TAsideJournal::LetGo(const QString& AsidePath)
{
    const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                    [&AsidePath](const TAside& Entry) { return Entry.AsidePath == AsidePath; });
    if (found == FEntries.end())
        return;
    FEntries.erase(found);
    Save(nullptr);
}

TAsideJournal::TRecovery TAsideJournal::Recover()
{
    TRecovery recovery;
    const QDir folder(FFolder);
    const QStringList journals
        = folder.entryList({FilePrefix + QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : journals) {
        const QString base = name.chopped(4);
        // A live process holds its lock; one that ended holds nothing, or a lock of a process gone.
        QLockFile lock(folder.filePath(base + QStringLiteral(".lock")));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        QByteArray text;
        if (ReadRegularFile(folder.filePath(name), Limits::StoreBytes, text) != TReadStatus::Read)
            text.clear();
        QList<TAside> kept;
        for (const TAside& entry : Parse(text)) {
            if (!Taken(entry.AsidePath))
                continue;
            if (!Taken(entry.Path) && MoveFile(entry.AsidePath, entry.Path).Result == TMoveResult::Moved)
                recovery.Restored << entry.Path;
            else
                kept << entry;
        }
        recovery.Kept += kept;
        // What stays aside is in this journal before the dead one goes; if it cannot be, the dead
        // one stays, for the next start to tell of.
        const qsizetype before = FEntries.size();
        FEntries += kept;
        if (!kept.isEmpty() && !Save(nullptr)) {
            FEntries.resize(before);
            Save(nullptr);
            continue;
        }
        QFile::remove(folder.filePath(name));
    }
    return recovery;
}
