// The console window of the layer: text as it comes in pieces, line ends of every kind, the
// bounded scroll-back, the view kept at the end, its font and look, and closing by its window.
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/TestSupport.h"
#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

namespace {

QAbstractScrollArea* View(TConsoleWindow* Console)
{
    return Console->findChild<QAbstractScrollArea*>();
}

}

class TestConsoleWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> owner;

private slots:
    void init()
    {
        owner = std::make_unique<QWidget>();
        owner->resize(320, 182);
        owner->move(240, 40);
    }
    void cleanup() { owner.reset(); }

    // Pieces are separated by "|" in the table: each one is one Write.
    void piecesMakeLines_data()
    {
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<int>("maxLineLength");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lines in one piece") << "un\ndeux\n" << 100 << "un\ndeux\n";
        QTest::newRow("a line cut anywhere") << "vm|ex: li|gne 1\nli|gne 2" << 100 << "vmex: ligne 1\nligne 2";
        QTest::newRow("CR LF ends a line") << "un\r\ndeux\r\n" << 100 << "un\ndeux\n";
        QTest::newRow("CR LF cut between pieces") << "un\r|\ndeux" << 100 << "un\ndeux";
        QTest::newRow("lone CR starts the line again") << "10 %\r20 %\r30 %\nfin" << 100 << "30 %\nfin";
        QTest::newRow("CR across pieces, line already shown") << "10 %|\r|20 %" << 100 << "20 %";
        QTest::newRow("CR keeps earlier lines") << "avant\n10 %\r\rapres" << 100 << "avant\napres";
        QTest::newRow("overlong line goes on") << "abcdefghij\nxy" << 4 << "abcd\nefgh\nij\nxy";
        QTest::newRow("overlong line across pieces") << "abc|def|gh" << 4 << "abcd\nefgh";
        QTest::newRow("accents") << "été à Noël\n" << 100 << "été à Noël\n";
        QTest::newRow("tabs to the next eighth column")
            << "é\tà\t\tñ\n\tx" << 100 << "é       à               ñ\n        x";
        QTest::newRow("tab at the end of the room") << "abc\tdef" << 6 << "abc   \ndef";
    }
    void piecesMakeLines()
    {
        QFETCH(QString, pieces);
        QFETCH(int, maxLineLength);
        auto* console = new TConsoleWindow(owner.get());
        console->SetMaxLineLength(maxLineLength);
        console->Show();
        // Shown one piece at a time, as output comes, with the loop running between pieces.
        for (const QString& piece : pieces.split(u'|')) {
            console->Write(piece);
            QTest::qWait(30);
        }
        QTEST(console->Text(), "shown");
    }

    // A burst taken into lines at once, of which only the newest lines stay, gives what the
    // same output gives when taken a few bytes at a time: line ends of every kind, tabs, control
    // characters, overlong lines and characters cut between pieces anywhere, lines pushed out by
    // the burst, and a burst too long to wait whole for the next refresh.
    void burstGivesWhatPiecesGive_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("maxLineLength");
        QTest::addColumn<int>("length");
        QTest::newRow("one line kept") << 1 << 100 << 6000;
        QTest::newRow("short lines kept") << 7 << 5 << 6000;
        QTest::newRow("long lines") << 50 << 40 << 6000;
        QTest::newRow("more room than text") << 100000 << 2000 << 6000;
        QTest::newRow("longer than what may wait") << 300 << 100 << 6000000;
    }
    void burstGivesWhatPiecesGive()
    {
        QFETCH(int, maxLines);
        QFETCH(int, maxLineLength);
        QFETCH(int, length);
        const QString alphabet = QStringLiteral("ab\u00e9\u4e2d \n\n\r\t\x1b"
                                                "0123456789abcdefghijklmnopqrstuvwxyz");
        for (quint32 seed = 1; seed <= (length > 10000 ? 1u : 20u); ++seed) {
            quint32 state = seed;
            QString text;
            const int size = length > 10000 ? length : int(seed * 997 % length);
            text.reserve(size);
            for (int i = 0; i < size; ++i) {
                state = state * 1664525u + 1013904223u;
                text += alphabet[int((state >> 8) % quint32(alphabet.size()))];
            }
            const QByteArray bytes = text.toUtf8();
            TConsoleWindow burst(owner.get()), pieces(owner.get());
            for (TConsoleWindow* console : {&burst, &pieces}) {
                console->SetMaxLines(maxLines);
                console->SetMaxLineLength(maxLineLength);
                console->Write(QStringLiteral("avant\r"));
                console->LineCount();
            }
            for (qsizetype at = 0; at < bytes.size(); at += 1 << 19)
                burst.WriteUtf8(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(1 << 19, bytes.size() - at)));
            const qsizetype longest = length > 10000 ? 5000 : 13;
            for (qsizetype at = 0, step = 1; at < bytes.size(); at += step, step = step % longest + 1) {
                pieces.WriteUtf8(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
                pieces.LineCount();
            }
            QCOMPARE(burst.LineCount(), pieces.LineCount());
            QCOMPARE(burst.Text(), pieces.Text());
            QVERIFY(burst.LineCount() <= maxLines);
        }
    }

    // Bytes that are not UTF-8 show as U+FFFD and break nothing around them.
    void notUtf8()
    {
        TConsoleWindow console(owner.get());
        console.WriteUtf8("caf\xc3");
        console.WriteUtf8("\xa9 \xff\n\xe2\x82");
        console.WriteUtf8("fin");
        const QStringList lines = console.Text().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("caf\u00e9 \ufffd"));
        // One replacement or one for each byte of the cut character, then the text that follows.
        QVERIFY(lines[1].startsWith(u'\ufffd') && lines[1].endsWith(QStringLiteral("\ufffdfin")));
        QCOMPARE(lines[1].count(u'\ufffd'), lines[1].size() - 3);
    }

    // Text is drawn at the next paint, without being asked for: light pixels appear where the
    // first line goes.
    void writtenTextShowsWithoutBeingAsked()
    {
        auto* console = new TConsoleWindow(owner.get());
        console->Show();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        const auto lightPixels = [console] {
            const QImage shown = TestSupport::Grab(View(console)->viewport());
            int light = 0;
            for (int y = 0; y < std::min(shown.height(), 30); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    light += qGray(shown.pixel(x, y)) > 150;
            return light;
        };
        QCOMPARE(lightPixels(), 0);
        console->Write(QStringLiteral("vmex: en attente\n"));
        QTRY_VERIFY(lightPixels() > 20);
        QCOMPARE(console->Text(), QStringLiteral("vmex: en attente\n"));
    }

    // However much comes, the console keeps at most its scroll-back, and the newest lines.
    void scrollBackIsBounded_data()
    {
        QTest::addColumn<int>("linesPerPiece");
        QTest::newRow("a line at a time") << 1;
        QTest::newRow("many lines between two showings") << 1000;
    }
    void scrollBackIsBounded()
    {
        QFETCH(int, linesPerPiece);
        auto* console = new TConsoleWindow(owner.get());
        console->SetMaxLines(100);
        console->Show();
        const int total = 20000;
        QString piece;
        for (int i = 1; i <= total; ++i) {
            piece += QStringLiteral("ligne %1\n").arg(i);
            if (i % linesPerPiece == 0) {
                console->Write(piece);
                piece.clear();
            }
            if (i % 2000 == 0)
                QCoreApplication::processEvents();
        }
        QVERIFY(console->LineCount() <= 100);
        const QStringList lines = console->Text().split(u'\n');
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[lines.size() - 2], QStringLiteral("ligne %1").arg(total));
        QCOMPARE(lines.first(), QStringLiteral("ligne %1").arg(total - lines.size() + 2));
    }

    // The view follows the end, unless the user has scrolled back to read.
    void viewFollowsTheEnd()
    {
        auto* console = new TConsoleWindow(owner.get());
        console->Show();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        QScrollBar* bar = View(console)->verticalScrollBar();
        for (int i = 1; i <= 200; ++i)
            console->Write(QStringLiteral("ligne %1\n").arg(i));
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // Its handle shows at the end of the bar, lighter than the groove (past the top arrow).
        const QImage drawn = TestSupport::Grab(bar);
        int handleTop = -1;
        for (int y = drawn.height() / 8; y < drawn.height() && handleTop < 0; ++y)
            if (qGray(drawn.pixel(drawn.width() / 2, y)) > 80)
                handleTop = y;
        QVERIFY2(handleTop > drawn.height() / 2, qPrintable(QString::number(handleTop)));
        QVERIFY(qGray(drawn.pixel(drawn.width() / 2, drawn.height() / 4)) < 60);

        bar->setValue(10);
        console->Write(QStringLiteral("encore\n"));
        QTest::qWait(60);
        QCOMPARE(bar->value(), 10);
        bar->setValue(bar->maximum());
        console->Write(QStringLiteral("et encore\n"));
        QCOMPARE(console->Text().right(10), QStringLiteral("et encore\n"));
        QCOMPARE(bar->value(), bar->maximum());
    }

    void lastLineOfItsOwn()
    {
        auto* console = new TConsoleWindow(owner.get());
        console->Write(QStringLiteral("sans fin de ligne"));
        console->WriteLine(QStringLiteral("Le décompileur s'est terminé avec le code de sortie 3."));
        QCOMPARE(console->Text(),
                 QStringLiteral("sans fin de ligne\nLe décompileur s'est terminé avec le code de sortie 3."));
        auto* other = new TConsoleWindow(owner.get());
        other->Write(QStringLiteral("ligne\n"));
        other->WriteLine(QStringLiteral("fin"));
        QCOMPARE(other->Text(), QStringLiteral("ligne\nfin"));
    }

    // Light text on black, every character in a cell of the same width: a row of the narrowest
    // and a row of the widest characters end in the same cell, on the screen as in the font's
    // measures.
    void looksLikeAConsole()
    {
        auto* console = new TConsoleWindow(owner.get());
        console->SetCaption(QStringLiteral("Décompilation de niveau.bsp"));
        const int cells = 30;
        console->Write(QString(cells, u'i') + u'\n' + QString(cells, u'M') + u'\n' + QString(cells, u'.'));
        console->Show();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        QCOMPARE(console->windowTitle(), QStringLiteral("Décompilation de niveau.bsp"));
        QVERIFY(console->isWindow());

        const QFontMetricsF metrics(View(console)->font());
        const qreal cell = metrics.horizontalAdvance(u'M');
        for (char16_t c = 0x20; c < 0x17F; ++c)
            if (c < 0x7F || c >= 0xA0)
                QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(QChar(c)), cell),
                         qPrintable(QStringLiteral("'%1' is not as wide as 'M'").arg(QChar(c))));

        const QImage shown = TestSupport::Grab(View(console)->viewport());
        int dark = 0, light = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int grey = qGray(shown.pixel(x, y));
                dark += grey < 30;
                light += grey > 150;
            }
        QVERIFY2(dark > shown.width() * shown.height() / 2, "the background is not black");
        QVERIFY2(light > 50, "no text shows");
        // The last inked column of each row lies in the row's last cell.
        const int pitch = QFontMetrics(View(console)->font()).lineSpacing();
        for (int row = 0; row < 3; ++row) {
            int last = -1;
            for (int y = 4 + row * pitch; y < 4 + (row + 1) * pitch; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) > 60)
                        last = std::max(last, x);
            QVERIFY2(last >= 4 + (cells - 1) * cell && last <= 4 + cells * cell + 1,
                     qPrintable(QStringLiteral("row %1 ends at %2, its last cell at %3")
                                    .arg(row)
                                    .arg(last)
                                    .arg(4 + (cells - 1) * cell)));
        }
    }

    // Beside its owner wherever the owner is, never over it, and wholly on the screen, however
    // little room the owner leaves; shown again after the owner moved, beside it again.
    void placedBesideItsOwner_data()
    {
        QTest::addColumn<QPoint>("ownerAt");
        QTest::newRow("near the top") << QPoint(240, 40);
        QTest::newRow("centred") << QPoint(240, 209);
        QTest::newRow("bottom right") << QPoint(480, 418);
        QTest::newRow("left, low") << QPoint(0, 300);
    }
    void placedBesideItsOwner()
    {
        QFETCH(QPoint, ownerAt);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
        const QRect screen = owner->screen()->availableGeometry();
        auto* console = new TConsoleWindow(owner.get());
        for (const QPoint& at : {ownerAt, QPoint(screen.width() - 320, screen.height() - 182) - ownerAt}) {
            owner->move(at);
            console->Show();
            QVERIFY(QTest::qWaitForWindowExposed(console));
            const QRect frame = console->frameGeometry();
            QVERIFY2(!frame.intersects(owner->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                               .arg(frame.x())
                                                                               .arg(frame.y())
                                                                               .arg(frame.width())
                                                                               .arg(frame.height())));
            QVERIFY(screen.contains(frame));
            QVERIFY(View(console)->verticalScrollBar()->pageStep() >= 5);
            console->Hide();
        }
    }

    // Each row shows as the text layout draws it, whether its characters are plain ones or ones
    // that another font stands in for or that join the one before.
    void rowsLookAsTheTextLayoutDrawsThem()
    {
        auto* console = new TConsoleWindow(owner.get());
        const QStringList lines
            = {QStringLiteral("vmex: ligne 12 sur 100, décompilée [ok] {~} «½»"), QStringLiteral("tab     et espaces"),
               QStringLiteral("\u4e2d\u6587 et e\u0301 joint"), QStringLiteral("x")};
        console->Write(QStringLiteral("vmex: ligne 12 sur 100, décompilée [ok] {~} «½»\ntab\tet espaces\n") + lines[2]
                       + QStringLiteral("\nx"));
        console->Show();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        QCOMPARE(console->Text(), lines.join(u'\n'));
        const QImage shown = TestSupport::Grab(View(console)->viewport());

        QImage expected(shown.size(), shown.format());
        expected.fill(Qt::black);
        QPainter painter(&expected);
        const QFont font = View(console)->font();
        painter.setFont(font);
        painter.setPen(QColor(204, 204, 204));
        const QFontMetrics metrics(font);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(4, 4 + i * metrics.lineSpacing() + metrics.ascent()), lines[i]);
        painter.end();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    // Closing by its window hides it and says so; it stays, to be shown again.
    void closingByItsWindow()
    {
        QPointer<TConsoleWindow> console = new TConsoleWindow(owner.get());
        int closes = 0;
        TObject* sender = nullptr;
        console->SetOnClose([&](TObject* Sender) {
            ++closes;
            sender = Sender;
        });
        console->Show();
        QVERIFY(console->close());
        QCOMPARE(closes, 1);
        QCOMPARE(sender, static_cast<TObject*>(console.data()));
        QVERIFY(!console->Visible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(console);
        console->Show();
        QVERIFY(console->Visible());
        QVERIFY(console->close());
        QCOMPARE(closes, 2);
    }
};

ORVALUNE_TEST_MAIN(TestConsoleWindow)
#include "tst_consolewindow.moc"
