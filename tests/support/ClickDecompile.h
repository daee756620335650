#pragma once
// A decompile run as the user starts one, for the tests of the windows: a main window that reads
// the stored decompiler, its fields filled, a real click on Décompiler; each box answered "OK" and
// noted, and the console left on screen read once the run is over.
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QTest>

namespace TestSupport {

struct TClickedRun {
    QList<BoxSeen> Boxes;
    QString ConsoleText;
    bool Ended = false;
};

inline TClickedRun ClickDecompile(const QString& Jar, const QString& Source, const QString& Destination)
{
    TClickedRun run;
    if (!StoreVmexPath(Jar))
        qWarning("the setting was not stored");
    TMainForm main(Application);
    main.Show();
    main.E_Source->SetText(Source);
    main.E_Destination->SetText(Destination);
    for (int i = 0; i < 2; ++i)
        WhenModal([&run](QWidget* Box) {
            run.Boxes << Describe(Box);
            ClickButton(Box, QStringLiteral("OK"));
        });
    QTest::mouseClick(main.IB_Decompiler, Qt::LeftButton);
    run.Ended = QTest::qWaitFor([&main] { return main.findChildren<TDecompileJob*>().isEmpty(); }, 120000);
    QCoreApplication::processEvents();
    ClearAnswers();
    for (TConsoleWindow* console : main.findChildren<TConsoleWindow*>())
        if (console->Visible())
            run.ConsoleText = console->Text();
    return run;
}

}
