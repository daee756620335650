// A console's lines without any window: what a program that has ended keeps, packed and unpacked
// again, and what each write tells whoever shows them.
#include "platform/widgets/ConsoleLines.h"
#include "tests/support/StandInLines.h"
#include "tests/support/TestSupport.h"
#include <QTest>
#include <cstring>

namespace {

// Output as a program writes it, read straight into the lines in pieces of a pipe's size.
void Feed(TConsoleLines& Lines, const QByteArray& Output)
{
    constexpr qsizetype piece = 64 * 1024;
    for (qsizetype at = 0; at < Output.size(); at += piece) {
        const qsizetype size = std::min(piece, Output.size() - at);
        std::memcpy(Lines.Utf8Room(size), Output.constData() + at, size_t(size));
        Lines.WroteUtf8(size);
    }
}

}

class TestConsoleLines : public QObject {
    Q_OBJECT

private slots:
    // Once the program has ended its last lines stay, and nothing else: the rooms of its output
    // go, whether the lines were taken while it ran or never, and whether their bound was already
    // what the end keeps; taken again, the lines are whole, and packed again, they give their
    // room back again.
    void finishedKeepsItsLastLinesAndNothingElse_data()
    {
        QTest::addColumn<bool>("shownWhileRunning");
        QTest::addColumn<int>("bound");
        QTest::newRow("never shown") << false << TConsoleLines::ShownLines;
        QTest::newRow("shown while it ran") << true << TConsoleLines::ShownLines;
        QTest::newRow("never shown, bound as kept") << false << 1000;
    }
    void finishedKeepsItsLastLinesAndNothingElse()
    {
        QFETCH(bool, shownWhileRunning);
        QFETCH(int, bound);
        TConsoleLines lines;
        lines.SetMaxLines(bound);
        const QByteArray output = TestSupport::StandInLines(1, 20000, 20000);
        Feed(lines, output);
        if (shownWhileRunning)
            QVERIFY(lines.Take());
        lines.WriteLine(QStringLiteral("Terminé : /cartes/niveau_d.vmf"));
        const qsizetype running = lines.Footprint();
        QVERIFY2(running > 200 * 1024, qPrintable(QString::number(running)));

        lines.Finish(1000);
        QVERIFY(lines.Packed());
        const qsizetype finished = lines.Footprint();
        // A thousand lines of forty characters, packed, and the object itself.
        QVERIFY2(finished < 16 * 1024, qPrintable(QString::number(finished)));

        QVERIFY(lines.Take());
        QVERIFY(!lines.Packed());
        QCOMPARE(lines.Count(), 1000);
        QCOMPARE(lines.Line(0), QStringLiteral("vmex: ligne 19002 sur 20000, décompilée"));
        QCOMPARE(lines.Line(998), QStringLiteral("vmex: ligne 20000 sur 20000, décompilée"));
        QCOMPARE(lines.Line(999), QStringLiteral("Terminé : /cartes/niveau_d.vmf"));
        lines.Pack();
        QVERIFY(lines.Packed());
        QCOMPARE(lines.Footprint(), finished);
        QVERIFY(lines.Text().endsWith(QStringLiteral("sur 20000, décompilée\nTerminé : /cartes/niveau_d.vmf")));
    }

    // Lines of a program still running are never packed; written to once finished, they unpack.
    void writingToFinishedLinesUnpacksThem()
    {
        TConsoleLines lines;
        Feed(lines, TestSupport::StandInLines(1, 3, 3));
        lines.Pack();
        QVERIFY(!lines.Packed());
        lines.Finish(2);
        QVERIFY(lines.Packed());
        lines.WriteLine(QStringLiteral("encore"));
        QCOMPARE(lines.Text(), QStringLiteral("vmex: ligne 3 sur 3, décompilée\nencore"));
        lines.Clear();
        QCOMPARE(lines.Text(), QString());
    }

    // Each write is told to whoever shows the lines, the lines untaken until asked for.
    void eachWriteIsTold()
    {
        TConsoleLines lines;
        int told = 0;
        lines.SetOnWritten([&told] { ++told; });
        lines.Write(QStringLiteral("un\n"));
        lines.WriteUtf8("deux\n");
        lines.WriteLine(QStringLiteral("trois"));
        QCOMPARE(told, 3);
        QVERIFY(lines.Take());
        QVERIFY(!lines.Take());
        QCOMPARE(lines.Count(), 3);
        lines.SetOnWritten(nullptr);
        lines.Write(QStringLiteral("quatre"));
        QCOMPARE(told, 3);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestConsoleLines)
#include "tst_consolelines.moc"
