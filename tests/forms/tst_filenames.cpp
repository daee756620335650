/*
 * Checks the string rules that turn a typed file name into a source name and an output name, with
 * one table driving every check. rules_data fills the table, and QTest then runs rules once per
 * row, comparing the FileNames functions and LowerCaseAZ with that row's columns. The rules are
 * chained in one place: the destination is computed from the expected source, with its ".bsp"
 * already settled, and not from the raw text. Nothing here opens a file or a window, so the test
 * runs without an application object.
 */
#include "forms/FileNames.h"
#include "platform/core/AsciiText.h"
#include <QTest>

// One row per name; each column is what one rule gives for it. "source" and "destination" are
// what the two file buttons make of the name: ".bsp" or ".vmf" appended unless already there, and
// the default destination of that source.
class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("lastDot");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("resultName");
        QTest::addColumn<QString>("lowerCase");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("asVmf");

        // The values must be streamed in the order and with the types of the addColumn calls. The
        // typed parameters see to that: a plain 7 becomes the qsizetype its column asks for.
        auto row = [](const char* name, const QString& text, qsizetype lastDot, const QString& extension,
                      const QString& base, const QString& resultName, const QString& lowerCase, const QString& source,
                      const QString& destination, const QString& asVmf) {
            QTest::newRow(name) << text << lastDot << extension << base << resultName << lowerCase << source
                                << destination << asVmf;
        };
        row("niveau.bsp", "niveau.bsp", 7, "bsp", "niveau", "niveau_d.vmf", "niveau.bsp", "niveau.bsp", "niveau_d.vmf",
            "niveau.bsp.vmf");
        row("capitals", "NIVEAU.BSP", 7, "BSP", "NIVEAU", "NIVEAU_d.vmf", "niveau.bsp", "NIVEAU.BSP", "NIVEAU_d.vmf",
            "NIVEAU.BSP.vmf");
        row("mixed case extension", "niveau.BsP", 7, "BsP", "niveau", "niveau_d.vmf", "niveau.bsp", "niveau.BsP",
            "niveau_d.vmf", "niveau.BsP.vmf");
        // A foreign extension is kept and added to, not replaced. So the destination is
        // "niveau.map_d.vmf", while ResultName on the raw text drops ".map" and gives
        // "niveau_d.vmf".
        row("other extension", "niveau.map", 7, "map", "niveau", "niveau_d.vmf", "niveau.map", "niveau.map.bsp",
            "niveau.map_d.vmf", "niveau.map.vmf");
        row("trailing blank is part of the extension", "niveau.bsp ", 7, "bsp ", "niveau", "niveau_d.vmf",
            "niveau.bsp ", "niveau.bsp .bsp", "niveau.bsp _d.vmf", "niveau.bsp .vmf");
        row("windows path", "C:\\cartes\\niveau.bsp", 17, "bsp", "C:\\cartes\\niveau", "C:\\cartes\\niveau_d.vmf",
            "c:\\cartes\\niveau.bsp", "C:\\cartes\\niveau.bsp", "C:\\cartes\\niveau_d.vmf",
            "C:\\cartes\\niveau.bsp.vmf");
        // The last dot is sought in the whole text, folders included: here it is the 7th
        // character, so the raw base is only "C:\mes". Appending ".bsp" first puts a later dot in
        // place, and the destination keeps its full path.
        row("dot in a windows folder", "C:\\mes.cartes\\niveau", 7, "cartes\\niveau", "C:\\mes", "C:\\mes_d.vmf",
            "c:\\mes.cartes\\niveau", "C:\\mes.cartes\\niveau.bsp", "C:\\mes.cartes\\niveau_d.vmf",
            "C:\\mes.cartes\\niveau.vmf");
        row("dot in a posix folder", "/home/a.b/niveau", 8, "b/niveau", "/home/a", "/home/a_d.vmf", "/home/a.b/niveau",
            "/home/a.b/niveau.bsp", "/home/a.b/niveau_d.vmf", "/home/a.b/niveau.vmf");
        row("empty", "", 0, "", "", "_d.vmf", "", ".bsp", "_d.vmf", ".vmf");
        // Positions count from 1, and 0 means no dot. What follows position 0 is the whole text,
        // so the extension is "niveau" and the base is empty.
        row("no dot", "niveau", 0, "niveau", "", "_d.vmf", "niveau", "niveau.bsp", "niveau_d.vmf", "niveau.vmf");
        row("lone extension", ".bsp", 1, "bsp", "", "_d.vmf", ".bsp", ".bsp", "_d.vmf", ".bsp.vmf");
        row("leading dot", ".profile", 1, "profile", "", "_d.vmf", ".profile", ".profile.bsp", ".profile_d.vmf",
            ".profile.vmf");
        row("several dots", "a.b.c", 4, "c", "a.b", "a.b_d.vmf", "a.b.c", "a.b.c.bsp", "a.b.c_d.vmf", "a.b.c.vmf");
        row("dot last", "niveau.", 7, "", "niveau", "niveau_d.vmf", "niveau.", "niveau..bsp", "niveau._d.vmf",
            "niveau..vmf");
        // É counts as one character, which puts the dot at 4, and it keeps its capital while the
        // plain T beside it is lowered.
        row("accented capitals stay", "ÉTÉ.BSP", 4, "BSP", "ÉTÉ", "ÉTÉ_d.vmf", "ÉtÉ.bsp", "ÉTÉ.BSP", "ÉTÉ_d.vmf",
            "ÉTÉ.BSP.vmf");
        // Only A to Z lower-case: a dotted capital I is no "i".
        row("look-alike capitals", "niveau.BSİ", 7, "BSİ", "niveau", "niveau_d.vmf", "niveau.bsİ", "niveau.BSİ.bsp",
            "niveau.BSİ_d.vmf", "niveau.BSİ.vmf");
        row("vmf capitals", "sortie.VMF", 7, "VMF", "sortie", "sortie_d.vmf", "sortie.vmf", "sortie.VMF.bsp",
            "sortie.VMF_d.vmf", "sortie.VMF");
        // ResultName does not look for an earlier "_d": a second pass adds another.
        row("result name", "niveau_d.vmf", 9, "vmf", "niveau_d", "niveau_d_d.vmf", "niveau_d.vmf", "niveau_d.vmf.bsp",
            "niveau_d.vmf_d.vmf", "niveau_d.vmf");
        row("no extension for the save", "sortie", 0, "sortie", "", "_d.vmf", "sortie", "sortie.bsp", "sortie_d.vmf",
            "sortie.vmf");
    }

    void rules()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, lastDot);
        QFETCH(QString, extension);
        QFETCH(QString, base);
        QFETCH(QString, resultName);
        QFETCH(QString, lowerCase);
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, asVmf);

        QCOMPARE(FileNames::LastDot(text), lastDot);
        QCOMPARE(FileNames::Extension(text), extension);
        QCOMPARE(FileNames::Base(text), base);
        QCOMPARE(FileNames::ResultName(text), resultName);
        QCOMPARE(LowerCaseAZ(text), lowerCase);
        QCOMPARE(FileNames::WithExtension(text, QStringLiteral("bsp")), source);
        // Takes the expected source rather than the one computed above, so a failure here points
        // at ResultName alone.
        QCOMPARE(FileNames::ResultName(source), destination);
        QCOMPARE(FileNames::WithExtension(text, QStringLiteral("vmf")), asVmf);
    }
};

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
