// The read-me explains every error a decompile run can end with: each line of each text the user
// may be shown (the paths aside) is found in it, numbers and signal names left open.
#include "forms/DecompileOutcome.h"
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
            for (TResultState state : {TResultState::Absent, TResultState::Empty, TResultState::Written})
                for (TResultFate fate : {TResultFate::Kept, TResultFate::Removed}) {
                    const QString text = FailureText(end, state, result, fate);
                    texts += !text.isEmpty();
                    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                        if (line != result && !readme.contains(Normalized(line)))
                            missing << line;
                }
        QVERIFY(texts > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
