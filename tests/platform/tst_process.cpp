#include "platform/system/Process.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString& Path, const QByteArray& Content)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FJar;
    QString RecordPath() const { return FFolder->filePath(QStringLiteral("record.txt")); }

private slots:
    void initTestCase()
    {
        FJar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(FJar).isFile(), "ORVALUNE_STANDIN_JAR must name the built stand-in");
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty());
    }

    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(RecordPath()));
    }

    // The argument is a relative path, so the result beside it also proves the working directory.
    void argumentsArriveIntact_data()
    {
        QTest::addColumn<QByteArray>("ourLocale"); // LC_ALL in our own environment; empty: unset
        QTest::addColumn<bool>("emptySource");
        QTest::newRow("UTF-8 locale") << QByteArray() << false;
        QTest::newRow("C locale") << QByteArray("C") << false;
        QTest::newRow("empty argument stays an argument") << QByteArray() << true;
    }
    void argumentsArriveIntact()
    {
        QFETCH(QByteArray, ourLocale);
        QFETCH(bool, emptySource);
        const QByteArray saved = qgetenv("LC_ALL");
        const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        if (ourLocale.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", ourLocale);
        const auto restore = qScopeGuard([&] { hadLocale ? qputenv("LC_ALL", saved) : qunsetenv("LC_ALL"); });

        QString folder;
        while (folder.size() <= 300)
            folder += QStringLiteral("-dossier \"cité\" d'été  n°%1/").arg(folder.size());
        QVERIFY(QDir(FFolder->path()).mkpath(folder));
        const QString source = emptySource ? QString() : folder + QStringLiteral("-carte \"n°1\" é.bsp");
        if (!emptySource)
            QVERIFY(WriteFile(FFolder->filePath(source), "VBSP donnée de carte"));

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, FFolder->path()));
        process.WaitForExit();
        QCOMPARE(process.ExitCode(), emptySource ? 1 : 0);

        const auto records = TestSupport::ReadStandInRecord(RecordPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Arguments, QStringList {source}); // java keeps "-jar" and the archive
        QCOMPARE(records[0].WorkingDirectory, QDir(FFolder->path()).canonicalPath());
        if (!emptySource)
            QVERIFY(QFileInfo(FFolder->filePath(folder + QStringLiteral("-carte \"n°1\" é_d.vmf"))).isFile());
    }

    void workingDirectory_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given folder") << true;
        QTest::newRow("empty: our current folder") << false;
    }
    void workingDirectory()
    {
        QFETCH(bool, given);
        const QString map = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(map, "NOTHING\n"));
        QTemporaryDir elsewhere;
        const QString folder = given ? elsewhere.path() : QString();

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, map}, folder));
        process.WaitForExit();
        const auto records = TestSupport::ReadStandInRecord(RecordPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].WorkingDirectory, QDir(given ? folder : QDir::currentPath()).canonicalPath());
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory"); // "<tmp>" stands for the temporary folder
        QTest::newRow("not on PATH") << "programme-absent-du-path"
                                     << "";
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("only in our current folder") << "outil-local"
                                                    << "";
        QTest::newRow("working directory missing") << "java"
                                                   << "<tmp>/absent";
        QTest::newRow("working directory is a file") << "java"
                                                     << "<tmp>/fichier";
    }
    void startFailures()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        workingDirectory.replace(QStringLiteral("<tmp>"), FFolder->path());
        QVERIFY(WriteFile(FFolder->filePath(QStringLiteral("fichier")), "x"));
        const QString local = FFolder->filePath(QStringLiteral("outil-local"));
        QVERIFY(WriteFile(local, "#!/bin/sh\nexit 0\n"));
        QVERIFY(QFile::setPermissions(local, QFile::permissions(local) | QFile::ExeOwner));
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FFolder->path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(current); });

        TProcess process;
        QVERIFY(!process.Start(program, {QStringLiteral("-jar"), FJar, QStringLiteral("carte.bsp")}, workingDirectory));
        process.WaitForExit();
        QVERIFY(!QFileInfo::exists(RecordPath()));
    }

    void waitLastsUntilTheChildEnds_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("result");
        QTest::newRow("sleeps, then writes") << QByteArray("SLEEP 200\n") << false << 0 << true;
        QTest::newRow("writes nothing") << QByteArray("NOTHING\n") << false << 0 << false;
        QTest::newRow("fails") << QByteArray("FAIL\n") << false << 3 << false;
        QTest::newRow("killed") << QByteArray("SLEEP 600000\n") << true << -1 << false;
    }
    void waitLastsUntilTheChildEnds()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, kill);
        QFETCH(int, exitCode);
        QFETCH(bool, result);
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, map));

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        if (kill)
            QCOMPARE(::kill(pid_t(process.ProcessId()), SIGKILL), 0);
        process.WaitForExit();
        QCOMPARE(process.Crashed(), kill);
        if (!kill)
            QCOMPARE(process.ExitCode(), exitCode);
        QCOMPARE(QFileInfo::exists(FFolder->filePath(QStringLiteral("carte_d.vmf"))), result);
    }

    void childWritesToOurStandardError()
    {
        const QString captured = FFolder->filePath(QStringLiteral("stderr.txt"));
        const int saved = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(saved >= 0 && file >= 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        {
            TProcess process;
            const bool started = process.Start(
                QStringLiteral("java"),
                {QStringLiteral("-jar"), FJar, FFolder->filePath(QStringLiteral("absente.bsp"))}, QString());
            process.WaitForExit();
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            QVERIFY(started);
            QCOMPARE(process.ExitCode(), 1);
        }
        QFile output(captured);
        QVERIFY(output.open(QIODevice::ReadOnly));
        QVERIFY2(output.readAll().contains("vmex: cannot read"), "the child's error must reach our stderr");
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestProcess)
#include "tst_process.moc"
