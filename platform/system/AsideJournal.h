#pragma once
// Files moved out of the way of a program that would write over them, each under a name of its
// own beside it (<name>.orvalune-XXXXXXXX, moved, never copied), until they go back or their
// replacement takes their place. Each move aside is written first to this process's journal in a
// folder given (the settings folder), so that what a process that died left aside is found by the
// next one, which puts it back where its name is free.
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

struct TAside {
    QString Path;      // where the file was, and goes back to
    QString AsidePath; // where it lies meanwhile

    bool operator==(const TAside&) const = default;
};

class TAsideJournal {
public:
    // The journal lives in Folder (made when missing) from the first file put aside until none is
    // left there.
    explicit TAsideJournal(const QString& Folder);
    // What is still aside stays in the journal, for the next start to put back.
    ~TAsideJournal();
    TAsideJournal(const TAsideJournal&) = delete;
    TAsideJournal& operator=(const TAsideJournal&) = delete;

    QString Folder() const { return FFolder; }
    // The files put aside and neither back nor replaced yet.
    const QList<TAside>& Entries() const { return FEntries; }

    // Moves the file at Path aside once the journal says so. False, with the reason, when either
    // could not be done: the file is then where it was.
    bool PutAside(const QString& Path, TAside& Aside, QString& Reason);
    // Moves it back, never over another file; false when its name is taken or the move failed:
    // it then stays aside, and in the journal.
    bool PutBack(const TAside& Aside);
    // Its replacement has taken its place: it goes.
    void Discard(const TAside& Aside);
    // The user has been told where the file lies aside: it stays there, and the journal forgets
    // it, so that no later start tells of it again.
    void LetGo(const QString& AsidePath);

    // What the journals of processes that have ended left in this journal's folder: each file put
    // back where its name is free (Restored, the paths), the others left where they lie (Kept) and
    // taken into this journal until it lets go of them, so that they are told of again if this
    // process ends first; those journals then go. Journals of processes still running are left
    // alone.
    struct TRecovery {
        QStringList Restored;
        QList<TAside> Kept;
    };
    TRecovery Recover();

    // A journal's text, and the entries read back from one: only those a journal writes, an
    // absolute path and its own aside name beside it; anything else in the text is passed over,
    // so that no file the program did not put aside is ever moved.
    static QByteArray Format(const QList<TAside>& Entries);
    static QList<TAside> Parse(QByteArrayView Text);

    // The journals' names in their folder: <prefix><8 hex digits>.txt, and .lock beside each while
    // its process lives.
    static const QString FilePrefix;

private:
    bool Save(QString* Reason);
    QString JournalPath() const;
    QString LockPath() const;

    QString FFolder;
    QString FName; // without its extension
    std::unique_ptr<QLockFile> FLock;
    QList<TAside> FEntries;
};
