// Message boxes lay their text out on the lines it is written in; only a line wider than the box
// may grow is wrapped, and the box then still fits the screen.
#include "platform/widgets/MessageBox.h"
#include "tests/support/TestSupport.h"
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace {

struct TLaidOut {
    int Lines = 0;
    int LabelWidth = 0;
    int WidestLine = 0;
    QRect Frame;
};

TLaidOut LaidOut(QWidget* Modal)
{
    TLaidOut seen;
    auto* label = Modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return seen;
    const QFontMetrics metrics(label->font());
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect laid = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), flags, label->text());
    seen.Lines = qRound(qreal(laid.height()) / metrics.lineSpacing());
    seen.LabelWidth = label->contentsRect().width();
    for (const QString& line : label->text().split(u'\n'))
        seen.WidestLine = std::max(seen.WidestLine, metrics.horizontalAdvance(line));
    seen.Frame = Modal->frameGeometry();
    return seen;
}

}

class TestMessageLines : public QObject {
    Q_OBJECT
private slots:
    void textKeepsItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("lines"); // 0: wrapped, more lines than written
        QTest::newRow("one short line") << "Fichier introuvable." << unsigned(MB_OK | MB_ICONERROR) << 1;
        QTest::newRow("the first-start question")
            << "Vous devez définir le décompileur vmex à utiliser pour pouvoir décompiler une carte.\n"
               "Souhaitez vous le définir mainteant ?"
            << unsigned(MB_YESNO | MB_ICONINFORMATION) << 2;
        QTest::newRow("four lines with paths")
            << "Une erreur est survenue pendant le déplacement du fichier résultat.\n"
               "Vous le trouverez donc non pas ici :\n"
               "/home/joueur/cartes/sorties/niveau_final.vmf mais là :\n"
               "/home/joueur/cartes/niveau_final_d.vmf"
            << unsigned(MB_OK | MB_ICONERROR) << 4;
        QTest::newRow("a line wider than the screen")
            << QStringLiteral("Chemin : ") + QStringList(QList<QString>(60, QStringLiteral("dossier"))).join(u' ')
            << unsigned(MB_OK | MB_ICONERROR) << 0;
    }

    void textKeepsItsLines()
    {
        QFETCH(QString, text);
        QFETCH(unsigned, flags);
        QFETCH(int, lines);
        TLaidOut seen;
        TestSupport::WhenModal([&](QWidget* box) {
            seen = LaidOut(box);
            if ((flags & 0xF) == MB_YESNO)
                TestSupport::ClickButton(box, QStringLiteral("&Non"));
            else
                TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        ShowMessageBox(text, QStringLiteral("Erreur"), flags);
        QVERIFY(TestSupport::AllAnswered());

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(seen.Frame), "the box does not fit the screen");
        if (lines > 0) {
            QCOMPARE(seen.Lines, lines);
            QVERIFY2(seen.LabelWidth >= seen.WidestLine,
                     qPrintable(QStringLiteral("%1 < %2").arg(seen.LabelWidth).arg(seen.WidestLine)));
        } else {
            QVERIFY2(seen.WidestLine > screen.width(), "the sample line is not wider than the screen");
            QVERIFY2(seen.Lines > 1, qPrintable(QString::number(seen.Lines)));
        }
    }

    // A path wider than any line of the box gives way in the middle, on its own line as written;
    // the whole of it stays in the box's details. An unbounded one is cut before it is measured.
    void longPathsGiveWayInTheMiddle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("wholeInDetails");
        QTest::newRow("400 characters") << QStringLiteral("/home/joueur/") + QString(380, u'd') + "/niveau_d.vmf"
                                        << true;
        QTest::newRow("a megabyte") << QStringLiteral("/home/joueur/") + QString(1 << 20, u'd') + "/niveau_d.vmf"
                                    << false;
    }
    void longPathsGiveWayInTheMiddle()
    {
        QFETCH(QString, path);
        QFETCH(bool, wholeInDetails);
        const QString text = QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                            "Vous le trouverez donc non pas ici :\n")
                             + path + QStringLiteral(" mais là :\n/home/joueur/niveau_d.vmf");
        TLaidOut seen;
        QString shown;
        QString details;
        TestSupport::WhenModal([&](QWidget* box) {
            seen = LaidOut(box);
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            details = static_cast<QMessageBox*>(box)->detailedText();
            TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        ShowMessageBox(text, QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
        QVERIFY(TestSupport::AllAnswered());

        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(seen.Frame));
        QCOMPARE(seen.Lines, 4);
        QVERIFY2(seen.LabelWidth >= seen.WidestLine,
                 qPrintable(QStringLiteral("%1 < %2").arg(seen.LabelWidth).arg(seen.WidestLine)));
        const QStringList lines = shown.split(u'\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[1], QStringLiteral("Vous le trouverez donc non pas ici :"));
        QVERIFY(lines[2].startsWith(QStringLiteral("/home/")));
        QVERIFY(lines[2].endsWith(QStringLiteral("d/niveau_d.vmf mais là :"))
                || lines[2].endsWith(QStringLiteral("/niveau_d.vmf mais là :")));
        QVERIFY(lines[2].contains(u'\u2026'));
        QCOMPARE(lines[3], QStringLiteral("/home/joueur/niveau_d.vmf"));
        if (wholeInDetails) {
            QCOMPARE(details, text);
        } else {
            QVERIFY2(details.size() < 10000, qPrintable(QString::number(details.size())));
            QVERIFY(details.startsWith(text.left(200)));
            QVERIFY(details.endsWith(QStringLiteral("/niveau_d.vmf mais là :\n/home/joueur/niveau_d.vmf")));
        }
    }

    // A text with nothing too wide shows no details.
    void shortTextsHaveNoDetails()
    {
        QString details = QStringLiteral("unset");
        TestSupport::WhenModal([&](QWidget* box) {
            details = static_cast<QMessageBox*>(box)->detailedText();
            TestSupport::ClickButton(box, QStringLiteral("OK"));
        });
        ShowMessageBox(QStringLiteral("Fichier introuvable :\n/home/joueur/cartes/niveau.bsp"),
                       QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
        QCOMPARE(details, QString());
    }
};

ORVALUNE_TEST_MAIN(TestMessageLines)
#include "tst_messagelines.moc"
