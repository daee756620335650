// Whether two paths name the same file: by identity when both exist, else by their texts with
// "." and ".." resolved.
#include "platform/system/FileIdentity.h"
#include "tests/support/FileLinks.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileIdentity : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    QString FStart;
    bool FLinks = false; // the symbolic links could be made

    QString In(const QString& Relative) const { return FDir->path() + u'/' + Relative; }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        QVERIFY(QDir(FDir->path()).mkpath(QStringLiteral("cartes")));
        QVERIFY(QDir(FDir->path()).mkpath(QStringLiteral("sorties")));
        for (const char* name : {"cartes/niveau_d.vmf", "cartes/autre.vmf"}) {
            QFile file(In(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        FLinks = TestSupport::MakeSymbolicLink(In(QStringLiteral("cartes")), In(QStringLiteral("lien")))
                 && TestSupport::MakeSymbolicLink(In(QStringLiteral("cartes/niveau_d.vmf")),
                                                  In(QStringLiteral("sorties/raccourci.vmf")));
        QVERIFY(TestSupport::MakeHardLink(In(QStringLiteral("cartes/niveau_d.vmf")),
                                          In(QStringLiteral("sorties/dur.vmf"))));
        FStart = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FDir->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(FStart);
        FDir.reset();
    }

    // {w}: the temporary folder, where cartes/niveau_d.vmf and cartes/autre.vmf exist, lien
    // links to cartes, sorties/raccourci.vmf links to the result and sorties/dur.vmf is a hard
    // link to it.
    void sameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString result = QStringLiteral("{w}/cartes/niveau_d.vmf");
        QTest::newRow("the same text") << result << result << true;
        QTest::newRow("through .") << "{w}/cartes/./niveau_d.vmf" << result << true;
        QTest::newRow("through ..") << "{w}/sorties/../cartes/niveau_d.vmf" << result << true;
        QTest::newRow("doubled slash") << "{w}/cartes//niveau_d.vmf" << result << true;
        QTest::newRow("relative") << "cartes/niveau_d.vmf" << result << true;
        QTest::newRow("relative through ./ and ..") << "./sorties/../cartes/niveau_d.vmf" << result << true;
        QTest::newRow("linked folder") << "{w}/lien/niveau_d.vmf" << result << true;
        QTest::newRow("symbolic link to it") << "{w}/sorties/raccourci.vmf" << result << true;
        QTest::newRow("hard link to it") << "{w}/sorties/dur.vmf" << result << true;
        QTest::newRow("another file") << "{w}/cartes/autre.vmf" << result << false;
        // The same file where names ignore their letter case (Windows).
        QTest::newRow("differs in letter case") << "{w}/cartes/Niveau_d.vmf" << result << !TestSupport::NamesHeedCase();
        QTest::newRow("missing file") << "{w}/sorties/niveau.vmf" << result << false;
        QTest::newRow("both missing, same once resolved") << "{w}/sorties/../absent/x.vmf"
                                                          << "{w}/absent/x.vmf" << true;
        QTest::newRow("both missing, different") << "{w}/absent/x.vmf"
                                                 << "{w}/absent/y.vmf" << false;
        QTest::newRow("empty") << "" << result << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
    }
    void sameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        if (!FLinks && (a.contains(QStringLiteral("lien")) || a.contains(QStringLiteral("raccourci"))))
            QSKIP("The system makes no symbolic link for this user");
        a.replace(QStringLiteral("{w}"), FDir->path());
        b.replace(QStringLiteral("{w}"), FDir->path());
        QTEST(SameFile(a, b), "same");
        QTEST(SameFile(b, a), "same");
    }
};

QTEST_GUILESS_MAIN(TestFileIdentity)
#include "tst_fileidentity.moc"
