// The read-mes, one per system: each explains every error a decompile run can end with there
// (each line of each text the user may be shown, the paths aside, is found in it, numbers, signal
// and exception names left open), tells where that system keeps the setting, and is written as
// that system's editors read it (Notepad: CRLF and UTF-8 with a byte-order mark); and every word of
// Java's, on the system whose Javas it tells of.
#include "forms/DecompileOutcome.h"
#include "platform/core/TestHooks.h"
#include "platform/system/JavaFailure.h"
#include "platform/system/JavaFinder.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTest>

namespace {

// Whitespace as one space (the read-me wraps its lines), numbers as N, an exit status as (...).
QString Normalized(QString Text)
{
    Text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    Text.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("N"));
    Text.replace(
        QRegularExpression(QStringLiteral("\\((code de sortie N|signal N(, SIG[A-Z]+)?|exception Nx[0-9A-FN]+(, "
                                          "[A-Z_]+)?|fin forcée par Orvalune)\\)")),
        QStringLiteral("(...)"));
    return Text;
}

// The read-me's text once its byte-order mark, if any, is left out.
QString TextOf(const QString& File)
{
    QFile readMe(QFINDTESTDATA(QStringLiteral("../../resources/") + File));
    if (!readMe.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(readMe.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

TDecompilerEnd Abnormal(bool Stopped, const char* Description, const char* EndedBy)
{
    return TDecompilerEnd {Stopped, true, 0, QString::fromUtf8(Description), QString::fromUtf8(EndedBy)};
}

}

Q_DECLARE_METATYPE(QList<TDecompilerEnd>)

class TestReadme : public QObject {
    Q_OBJECT

private slots:
    void readMeOfEachSystem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<TDecompilerEnd>>("ends");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("untold");
        const QList<TDecompilerEnd> common = {{false, false, 0, {}, {}}, {false, false, 1, {}, {}}};
        QTest::newRow("Linux")
            << "lisez_moi.txt"
            << (common
                + QList<TDecompilerEnd> {{true, false, 143, {}, {}},
                                         Abnormal(false, "signal 9, SIGKILL", "le signal 9 (SIGKILL)"),
                                         Abnormal(false, "signal 64", "le signal 64"),
                                         Abnormal(true, "signal 15, SIGTERM", "le signal 15 (SIGTERM)")})
            << false << QStringList {QStringLiteral("~/.config/Orvalune/")}
            << QStringList {QStringLiteral("HKEY_CURRENT_USER")};
        QTest::newRow("Windows")
            << "lisez_moi_windows.txt"
            << (common
                + QList<TDecompilerEnd> {Abnormal(false, "exception 0xC0000005, STATUS_ACCESS_VIOLATION",
                                                  "l'exception 0xC0000005 (STATUS_ACCESS_VIOLATION)"),
                                         Abnormal(false, "exception 0xE0434352", "l'exception 0xE0434352"),
                                         Abnormal(true, "fin forcée par Orvalune", "Orvalune")})
            << true
            << QStringList {QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvalune"),
                            QStringLiteral("vmex_path"),
                            QStringLiteral("(exception 0x"),
                            QStringLiteral("C:\\Program Files\\Orvalune"),
                            QStringLiteral("Orvalune-<version>-installation.exe"),
                            QStringLiteral("Orvalune-<version>-windows-x64.zip")}
            << QStringList {QStringLiteral("~/.config"), QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("signal"),
                            QStringLiteral("qt6-translations-l10n")};
    }
    void readMeOfEachSystem()
    {
        QFETCH(QString, file);
        QFETCH(QList<TDecompilerEnd>, ends);
        QFETCH(bool, windows);
        QFETCH(QStringList, told);
        QFETCH(QStringList, untold);
        QFile readMe(QFINDTESTDATA(QStringLiteral("../../resources/") + file));
        QVERIFY(readMe.open(QIODevice::ReadOnly));
        const QByteArray bytes = readMe.readAll();

        // Notepad takes a file without a mark for the ANSI code page, and lines for LF alone.
        const QByteArray mark("\xEF\xBB\xBF");
        QCOMPARE(bytes.startsWith(mark), windows);
        const qsizetype lines = bytes.count('\n');
        QVERIFY(lines > 100);
        QCOMPARE(bytes.count("\r\n"), windows ? lines : 0);
        QCOMPARE(bytes.count('\r'), windows ? lines : 0);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(windows ? bytes.mid(mark.size()) : bytes);
        QVERIFY2(!utf8.hasError(), "not UTF-8");
        for (const QString& word : told)
            QVERIFY2(text.contains(word), qPrintable(word));
        for (const QString& word : untold)
            QVERIFY2(!text.contains(word), qPrintable(word));

        const QString readme = Normalized(text);
        const QString result
            = windows ? QStringLiteral("C:\\cartes\\niveau_d.vmf") : QStringLiteral("/cartes/niveau_d.vmf");
        QStringList missing;
        int texts = 0;
        for (const TDecompilerEnd& end : ends)
            for (TResultState state : {TResultState::Absent, TResultState::Empty, TResultState::Written})
                for (TResultFate fate : {TResultFate::Kept, TResultFate::Removed}) {
                    const QString shown = FailureText(EndOutcome(end, state, result, fate));
                    texts += !shown.isEmpty();
                    for (const QString& line : shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                        if (line != result && !readme.contains(Normalized(line)))
                            missing << line;
                }
        QVERIFY(texts > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // Every word of Java's: why no Java can run the decompiler, and each failure of a Java start,
    // paths written as the read-me writes them. The places where Javas are installed are the
    // system's own: each read-me is read on its system.
    void explainsWhatJavaMeans_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("windows");
        QTest::newRow("Linux") << "lisez_moi.txt" << false;
        QTest::newRow("Windows") << "lisez_moi_windows.txt" << true;
    }
    void explainsWhatJavaMeans()
    {
        QFETCH(QString, file);
        QFETCH(bool, windows);
        if (windows != (QSysInfo::kernelType() == QLatin1String("winnt")))
            QSKIP("The Javas' places are those of the system that runs the test");
        const QString text = TextOf(file);
        QVERIFY(!text.isEmpty());
        const QString readme = Normalized(text);

        // On Linux, the folder the read-me names; on Windows, the system's own places.
        if (!windows)
            TestHooks::JavaInstallFolder = QStringLiteral("/usr/lib/jvm");
        const TJava found {windows ? QStringLiteral("C:\\Java\\bin\\java.exe") : QStringLiteral("/usr/bin/java"),
                           QStringLiteral("<dossier>"), QStringLiteral("17.0.15"), 17};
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
        for (const QString& shown : texts)
            for (const QString& line : shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!readme.contains(Normalized(line)))
                    missing << line;
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
