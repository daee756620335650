// The read-me explains every error a decompile run can end with: each line of each text the user
// may be shown (the paths aside) is found in it, numbers and signal names left open; those that
// tell of Java as well.
#include "forms/DecompileOutcome.h"
#include "platform/core/TestHooks.h"
#include "platform/system/JavaFailure.h"
#include "platform/system/JavaFinder.h"
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Whitespace as one space (the read-me wraps its lines), numbers as N, an exit status as (...).
QString Normalized(QString Text)
{
    Text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    Text.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("N"));
    Text.replace(QRegularExpression(QStringLiteral("\\((code de sortie N|signal N(, SIG[A-Z]+)?)\\)")),
                 QStringLiteral("(...)"));
    return Text;
}

}

class TestReadme : public QObject {
    Q_OBJECT

private slots:
    void explainsEveryRunFailure()
    {
        QFile file(QFINDTESTDATA("../../resources/lisez_moi.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = Normalized(QString::fromUtf8(file.readAll()));

        const QString result = QStringLiteral("/cartes/niveau_d.vmf");
        const auto abnormal = [](bool Stopped, const char* Description, const char* EndedBy) {
            return TDecompilerEnd {Stopped, true, 0, QString::fromUtf8(Description), QString::fromUtf8(EndedBy)};
        };
        const TDecompilerEnd ends[] = {
            {false, false, 0, {}, {}},
            {false, false, 1, {}, {}},
            {true, false, 143, {}, {}},
            abnormal(false, "signal 9, SIGKILL", "le signal 9 (SIGKILL)"),
            abnormal(false, "signal 64", "le signal 64"),
            abnormal(true, "signal 15, SIGTERM", "le signal 15 (SIGTERM)"),
        };
        QStringList missing;
        int texts = 0;
        for (const TDecompilerEnd& end : ends)
            for (TResultState state : {TResultState::Absent, TResultState::Empty, TResultState::Written}) {
                const QString text = FailureText(end, state, result);
                texts += !text.isEmpty();
                for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    if (line != result && !readme.contains(Normalized(line)))
                        missing << line;
            }
        QVERIFY(texts > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // And every word of Java's: why no Java can run the decompiler, and each failure of a Java
    // start, paths written as the read-me writes them.
    void explainsWhatJavaMeans()
    {
        QFile file(QFINDTESTDATA("../../resources/lisez_moi.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = Normalized(QString::fromUtf8(file.readAll()));

        TestHooks::JavaInstallFolder = QStringLiteral("/usr/lib/jvm");
        const TJava found {QStringLiteral("/usr/bin/java"), QStringLiteral("<dossier>"), QStringLiteral("17.0.15"), 17};
        QStringList texts;
        for (const int needed : {0, 22}) {
            TJavaChoice choice;
            choice.Needed = needed;
            texts << JavaRefusalText(choice);
            for (int count = 1; needed > 0 && count <= 2; ++count) {
                choice.Found.push_back(found);
                texts << JavaRefusalText(choice);
            }
        }
        TestHooks::JavaInstallFolder.clear();
        using K = TJavaFailureKind;
        const QString jar = QStringLiteral("<vmex.jar>");
        for (const TJavaFailure& failure :
             {TJavaFailure {K::ClassVersionTooNew, 66, 61, {}, {}}, TJavaFailure {K::ClassVersionTooNew, 66, 0, {}, {}},
              TJavaFailure {K::NoMainManifest, 0, 0, jar, {}}, TJavaFailure {K::NoMainManifest, 0, 0, {}, {}},
              TJavaFailure {K::JarInaccessible, 0, 0, jar, {}}, TJavaFailure {K::JarCorrupt, 0, 0, jar, {}},
              TJavaFailure {K::OutOfMemory, 0, 0, {}, QStringLiteral("Java heap space")},
              TJavaFailure {K::OutOfMemory, 0, 0, {}, {}}})
            texts << JavaFailureText(failure);
        QStringList missing;
        for (const QString& text : texts)
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!readme.contains(Normalized(line)))
                    missing << line;
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
