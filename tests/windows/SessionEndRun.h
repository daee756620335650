#pragma once
// The end of the Windows session during a run, through the messages Windows sends the program's
// window: WM_QUERYENDSESSION is quitting answered "&Oui", as SIGTERM on Linux; WM_ENDSESSION,
// after which Windows ends the process, finds the run stopped and everything in place. A
// decompiler rewrites an older result in chunks meanwhile (java is the stand-in java.exe).
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "forms/Settings.h"
#include "platform/system/AsideJournal.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/SessionEnd.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SessionMessages.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// As the program's start wires them; Main, the window to quit.
inline void WatchSessionEndAsTheProgramDoes(QPointer<TMainForm>& Main)
{
    TestSupport::FreshConfigFolder();
    WatchSessionEnd([&Main] {
        if (Main)
            Main->QuitWithoutAsking();
    });
    TApplication::SetOnAbruptEnd([] { TDecompileJob::AbandonAllNow(); });
}

// Asked alone (and called off afterwards), the program quits once the run has stopped; asked
// and ended at once, as Windows does when nothing holds the session, the run is stopped before
// WM_ENDSESSION returns, with no event loop after it. Either way the older result is byte for byte
// what it was, no part of the new one is left, nothing lies under another name, the journal is
// gone and the decompiler has ended. One way a test program: a quit ends every loop of its process
// for good, those of boxes to come too, and Qt tells of a session's end once per process.
inline void SessionEndStopsTheRunAndLosesNothing(bool endedAtOnce, QPointer<TMainForm>& Main)
{
    const QString jar = QDir::fromNativeSeparators(qEnvironmentVariable("ORVALUNE_STANDIN_JAR"));
    QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");

    const QString maps = TestSupport::PrivateFolder(endedAtOnce ? QStringLiteral("fin") : QStringLiteral("question"));
    const QString record = maps + QStringLiteral("/record.txt");
    qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(QDir::toNativeSeparators(record)));
    const QString source = maps + QStringLiteral("/niveau.bsp"), result = maps + QStringLiteral("/niveau_d.vmf");
    QByteArray older;
    for (int i = 0; older.size() < 58 * 1024; ++i)
        older += "// ligne " + QByteArray::number(i) + " de la carte que je retouche\n";
    QVERIFY(TestSupport::WriteFile(source, "CHUNKS 200 100\n") && TestSupport::WriteFile(result, older));
    QVERIFY(TestSupport::StoreVmexPath(jar));
    TMainForm form(Application);
    Main = &form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.E_Source->SetText(QDir::toNativeSeparators(source));
    form.E_Destination->SetText(QDir::toNativeSeparators(result));
    TestSupport::WhenModal([](QWidget* Box) { TestSupport::ClickButton(Box, QStringLiteral("&Oui")); });
    QTest::mouseClick(form.IB_Decompiler, Qt::LeftButton);
    QVERIFY(TestSupport::AllAnswered());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(result).size() > 0 && TestSupport::ReadFile(result) != older, 30000);

    // Qt ends its loop once the session has ended; Windows then ends the process.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QVERIFY(TestSupport::AskSessionToEnd(&form));
    if (endedAtOnce) {
        TestSupport::EndSession(&form, true);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(Application->Terminated(), 30000);
        // The session's end called off: the program has quit all the same.
        TestSupport::EndSession(&form, false);
    }

    QCOMPARE(TestSupport::ReadFile(result), older);
    QCOMPARE(QDir(maps).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList {"niveau.bsp", "niveau_d.vmf", "record.txt"}));
    QCOMPARE(QDir(TSettings::Folder()).entryList({TAsideJournal::FilePrefix + u'*'}, QDir::Files), QStringList());
    const auto starts = TestSupport::ReadStandInRecord(record);
    QCOMPARE(starts.size(), 1);
    QVERIFY(TestSupport::ProcessEnded(starts.first().Pid, 5000));
    QCOMPARE(quitting.count(), endedAtOnce ? 1 : 0);
}
