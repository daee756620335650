// Files put aside and brought back: moved, never copied, journaled before each move, and found by
// the next process when the one that put them aside died.
#include "platform/system/AsideJournal.h"
#include "tests/support/Processes.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

ino_t InodeOf(const QString& Path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList Names(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}

class TestAsideJournal : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> work;
    QString Files() const { return work->filePath(QStringLiteral("cartes")); }
    QString Journals() const { return work->filePath(QStringLiteral("réglages")); }

    // A file holding Content at Path, put aside by Journal; an empty aside when it could not be.
    static TAside WrittenThenAside(TAsideJournal& Journal, const QString& Path, const QByteArray& Content)
    {
        TAside aside;
        QString reason;
        if (!TestSupport::WriteFile(Path, Content) || !Journal.PutAside(Path, aside, reason))
            return {};
        return aside;
    }

    // A child process that puts each of Paths aside, then dies by SIGKILL as a crash would.
    void PutAsideThenDie(const QStringList& Paths)
    {
#ifdef Q_OS_WIN
        Q_UNUSED(Paths);
        QFAIL("no forked child on Windows");
#else
        QVERIFY(TestSupport::DieAfter([&] {
            TAsideJournal journal(Journals());
            for (const QString& path : Paths) {
                TAside aside;
                QString reason;
                if (!journal.PutAside(path, aside, reason))
                    return false;
            }
            return true;
        }));
#endif
    }

private slots:
    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        QVERIFY(QDir().mkpath(Files()));
    }

    // Aside and back: the very file (no copy), nothing left under another name, no journal once
    // nothing is aside; a file replaced goes for good.
    void putAsideThenBackOrReplaced()
    {
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        QVERIFY(TestSupport::WriteFile(path, "ancien résultat"));
        const ino_t inode = InodeOf(path);
        TAsideJournal journal(Journals());
        TAside aside;
        QString reason;
        QVERIFY(journal.PutAside(path, aside, reason));
        QCOMPARE(aside.Path, path);
        QVERIFY(aside.AsidePath.startsWith(path + QStringLiteral(".orvalune-")));
        QCOMPARE(aside.AsidePath.size(), path.size() + 18);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(InodeOf(aside.AsidePath), inode);
        // The journal says so while it lies there, and it is locked by this process.
        const QStringList journals = Names(Journals());
        QCOMPARE(journals.size(), 2);
        QVERIFY(journals[0].startsWith(TAsideJournal::FilePrefix) && journals[0].endsWith(QStringLiteral(".lock")));
        QVERIFY(TestSupport::ReadFile(Journals() + u'/' + journals[1]).contains(QFile::encodeName(aside.AsidePath)));

        QVERIFY(journal.PutBack(aside));
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("ancien résultat"));
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(Names(Files()), QStringList {QStringLiteral("niveau_d.vmf")});
        QCOMPARE(Names(Journals()), QStringList());

        QVERIFY(journal.PutAside(path, aside, reason));
        QVERIFY(TestSupport::WriteFile(path, "nouveau"));
        journal.Discard(aside);
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("nouveau"));
        QCOMPARE(Names(Files()), QStringList {QStringLiteral("niveau_d.vmf")});
        QCOMPARE(Names(Journals()), QStringList());
    }

    // A file does not go back over another: it stays aside, and in the journal.
    void neverBackOverAnotherFile()
    {
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        TAsideJournal journal(Journals());
        const TAside aside = WrittenThenAside(journal, path, "ancien");
        QVERIFY(!aside.AsidePath.isEmpty());
        QVERIFY(TestSupport::WriteFile(path, "autre"));
        QVERIFY(!journal.PutBack(aside));
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("autre"));
        QCOMPARE(TestSupport::ReadFile(aside.AsidePath), QByteArray("ancien"));
        QCOMPARE(journal.Entries(), QList<TAside> {aside});
    }

    // Without a journal no file is moved: the move could not be undone after a crash.
    void noJournalNoMove()
    {
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        QVERIFY(TestSupport::WriteFile(path, "ancien"));
        QVERIFY(TestSupport::WriteFile(Journals(), "un fichier là où le dossier irait"));
        TAsideJournal journal(Journals());
        TAside aside;
        QString reason;
        QVERIFY(!journal.PutAside(path, aside, reason));
        QVERIFY2(reason.contains(QDir::toNativeSeparators(Journals())), qPrintable(reason));
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("ancien"));
        QCOMPARE(Names(Files()), QStringList {QStringLiteral("niveau_d.vmf")});
        // Nor a file that is not there.
        QVERIFY(QFile::remove(Journals()));
        QVERIFY(!journal.PutAside(Files() + QStringLiteral("/absent.vmf"), aside, reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(Names(Journals()), QStringList());
    }

    // What a process that died left aside is put back by the next one where its name is free,
    // and named where it is not; names with tabs and line ends come back whole. A live process's
    // journal is left alone.
    void nextProcessPutsBackWhatADeadOneLeft()
    {
#ifdef Q_OS_WIN
        QSKIP("a crash is played by a forked child, which Windows has not");
#endif
        const QString free = Files() + QStringLiteral("/libre_d.vmf");
        const QString taken = Files() + QStringLiteral("/pris_d.vmf");
        const QString odd = Files() + QStringLiteral("/nom\tà\nlignes_d.vmf");
        QVERIFY(TestSupport::WriteFile(free, "libre") && TestSupport::WriteFile(taken, "pris")
                && TestSupport::WriteFile(odd, "bizarre"));
        const QString live = Files() + QStringLiteral("/vivant_d.vmf");
        TAsideJournal living(Journals());
        const TAside livingAside = WrittenThenAside(living, live, "vivant");
        QVERIFY(!livingAside.AsidePath.isEmpty());

        PutAsideThenDie({free, taken, odd});
        QVERIFY(!QFileInfo::exists(free) && !QFileInfo::exists(taken) && !QFileInfo::exists(odd));
        QVERIFY(TestSupport::WriteFile(taken, "arrivé depuis"));

        TAsideJournal next(Journals());
        const TAsideJournal::TRecovery recovery = next.Recover();
        QCOMPARE(recovery.Restored, (QStringList {free, odd}));
        QCOMPARE(recovery.Kept.size(), 1);
        QCOMPARE(recovery.Kept[0].Path, taken);
        QCOMPARE(TestSupport::ReadFile(recovery.Kept[0].AsidePath), QByteArray("pris"));
        QCOMPARE(TestSupport::ReadFile(free), QByteArray("libre"));
        QCOMPARE(TestSupport::ReadFile(odd), QByteArray("bizarre"));
        QCOMPARE(TestSupport::ReadFile(taken), QByteArray("arrivé depuis"));
        // The dead one's journal is gone; the living one's is there, its file still aside, and
        // the file kept is in the journal that recovered it until it lets go.
        QCOMPARE(next.Entries(), recovery.Kept);
        QCOMPARE(Names(Journals()).size(), 4);
        next.LetGo(recovery.Kept[0].AsidePath);
        QCOMPARE(Names(Journals()).size(), 2);
        QCOMPARE(TestSupport::ReadFile(recovery.Kept[0].AsidePath), QByteArray("pris"));
        QVERIFY(!QFileInfo::exists(live));
        QCOMPARE(TAsideJournal(Journals()).Recover().Restored, QStringList());
        QVERIFY(living.PutBack(livingAside));
        QCOMPARE(TestSupport::ReadFile(live), QByteArray("vivant"));
        QCOMPARE(Names(Journals()), QStringList());
    }

    // A file kept aside, its name taken, is told of at each start until the journal that found it
    // lets go (the user was told): a process that dies before that leaves it to the next start,
    // one that lets go leaves nothing to tell; the file stays where it was kept either way.
    void keptFileIsToldUntilLetGo_data()
    {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("killed before the user was told") << false;
        QTest::newRow("let go once told") << true;
    }
    void keptFileIsToldUntilLetGo()
    {
#ifdef Q_OS_WIN
        QSKIP("no forked child on Windows");
#endif
        QFETCH(bool, letGo);
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        QVERIFY(TestSupport::WriteFile(path, "ancien"));
        PutAsideThenDie({path});
        QVERIFY(TestSupport::WriteFile(path, "arrivé depuis"));
        QVERIFY(TestSupport::DieAfter([&] {
            TAsideJournal journal(Journals());
            const TAsideJournal::TRecovery recovery = journal.Recover();
            if (recovery.Kept.size() != 1)
                return false;
            if (letGo)
                journal.LetGo(recovery.Kept[0].AsidePath);
            return true;
        }));

        TAsideJournal next(Journals());
        const TAsideJournal::TRecovery again = next.Recover();
        QCOMPARE(again.Restored, QStringList());
        QCOMPARE(again.Kept.size(), letGo ? 0 : 1);
        const QStringList aside = Names(Files()).filter(QStringLiteral("niveau_d.vmf.orvalune-"));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(TestSupport::ReadFile(Files() + u'/' + aside[0]), QByteArray("ancien"));
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("arrivé depuis"));
        if (!letGo)
            next.LetGo(again.Kept[0].AsidePath);
        QCOMPARE(Names(Journals()), QStringList());
    }

    // A journal left by hand, or damaged, moves only what a journal would have put aside: a path
    // and its own aside name beside it; any other line, and any other file, is left alone.
    void aJournalMovesOnlyWhatItPutAside()
    {
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        const QString aside = path + QStringLiteral(".orvalune-0123abcd");
        const QString victim = Files() + QStringLiteral("/autre.vmf"), target = Files() + QStringLiteral("/cible.vmf");
        QVERIFY(TestSupport::WriteFile(aside, "ancien") && TestSupport::WriteFile(victim, "à ne pas bouger"));
        QVERIFY(QDir().mkpath(Journals()));
        const QByteArray text = TAsideJournal::Format({{path, aside}}) + QFile::encodeName(target) + '\t'
                                + QFile::encodeName(victim) + "\n" + "relatif_d.vmf\trelatif_d.vmf.orvalune-0123abcd\n"
                                + QFile::encodeName(path) + '\t' + QFile::encodeName(path) + ".orvalune-0123ABCD\n"
                                + "ni tabulation ni rien\n\t\n\xff\xfe\t\x01";
        QCOMPARE(TAsideJournal::Parse(text), QList<TAside>({{path, aside}}));
        QVERIFY(TestSupport::WriteFile(Journals() + u'/' + TAsideJournal::FilePrefix + QStringLiteral("0000dead.txt"),
                                       text));

        QCOMPARE(TAsideJournal(Journals()).Recover().Restored, QStringList {path});
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("ancien"));
        QCOMPARE(TestSupport::ReadFile(victim), QByteArray("à ne pas bouger"));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(Names(Journals()), QStringList());
    }

    // A process that ends with files still aside leaves its journal for the next start.
    void whatIsLeftAsideOutlivesItsProcess()
    {
        const QString path = Files() + QStringLiteral("/niveau_d.vmf");
        {
            TAsideJournal journal(Journals());
            QVERIFY(!WrittenThenAside(journal, path, "ancien").AsidePath.isEmpty());
        }
        QCOMPARE(TAsideJournal(Journals()).Recover().Restored, QStringList {path});
        QCOMPARE(TestSupport::ReadFile(path), QByteArray("ancien"));
        QCOMPARE(Names(Journals()), QStringList());
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestAsideJournal)
#include "tst_asidejournal.moc"
