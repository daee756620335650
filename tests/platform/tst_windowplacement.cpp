// Where the program's windows go: on the common screens, wherever the main window stands, the
// batch window and each console never cover the main window's fields and
// buttons and stay wholly on the screen (the batch window keeps its size for any number of maps,
// its list scrolls); a console, with the faces a machine may give it for monospace, with or
// without a window manager's frame, shows as many cells as the room beside its owner holds.
#include "platform/widgets/WindowPlacement.h"
#include "tests/support/TestSupport.h"

Q_DECLARE_METATYPE(TConsoleCells)

namespace {

// Monospace faces as measured: cell width and line height at the system's fixed font size.
TConsoleCells Face(qreal CellWidth, int LineHeight)
{
    TConsoleCells cells;
    cells.CellWidth = CellWidth;
    cells.LineHeight = LineHeight;
    cells.Padding = QSize(2 * 4 + 14, 2 * 4);
    return cells;
}

// A console beside Owner alone, as a window of its own.
TConsolePlace ConsoleBeside(const QRect& Screen, const QRect& Owner, const QMargins& Frame, const TConsoleCells& Cells)
{
    TPlaceRequest request;
    request.Screen = Screen;
    request.Keep = Owner;
    return PlaceConsole(request, Frame, Cells);
}

QRect Centred(const QRect& Screen, QSize Size)
{
    return QRect(Screen.left() + (Screen.width() - Size.width()) / 2,
                 Screen.top() + (Screen.height() - Size.height()) / 2, Size.width(), Size.height());
}

}

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheOwnerAndOnTheScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<TConsoleCells>("cells");
        const QSize main(320, 182);
        const struct {
            const char* Name;
            TConsoleCells Cells;
        } faces[] = {{"DejaVu Sans Mono", Face(7.83, 17)},
                     {"Noto Sans Mono", Face(8.0, 18)},
                     {"a large face", Face(12.04, 28)},
                     {"a huge face", Face(19.2, 40)}};
        const struct {
            const char* Name;
            QMargins Frame;
        } frames[] = {{"no frame", QMargins()}, {"title bar", QMargins(6, 40, 6, 6)}};
        // The available area of a screen with a panel at the top, as a desktop has.
        for (const QRect& screen : {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 800), QRect(0, 27, 1366, 741),
                                    QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)})
            for (const auto& face : faces)
                for (const auto& frame : frames) {
                    const QRect owners[]
                        = {Centred(screen, main), QRect(screen.topLeft(), main),
                           QRect(screen.bottomRight() - QPoint(main.width() - 1, main.height() - 1), main),
                           QRect(QPoint(screen.center().x(), screen.top() + 10), main)};
                    const char* places[] = {"centred", "top left", "bottom right", "top middle"};
                    for (int i = 0; i < 4; ++i)
                        QTest::addRow("%dx%d %s, %s, %s", screen.width(), screen.height(), places[i], face.Name,
                                      frame.Name)
                            << screen << owners[i] << frame.Frame << face.Cells;
                }
    }
    void besideTheOwnerAndOnTheScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, owner);
        QFETCH(QMargins, frame);
        QFETCH(TConsoleCells, cells);
        const TConsolePlace place = ConsoleBeside(screen, owner, frame, cells);
        QVERIFY2(screen.contains(place.Frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(place.Frame.x())
                                                              .arg(place.Frame.y())
                                                              .arg(place.Frame.width())
                                                              .arg(place.Frame.height())));
        QVERIFY(!place.Frame.intersects(owner));
        QCOMPARE(place.Frame.size(), ConsoleClientSize(cells, place.Columns, place.Rows).grownBy(frame));
        QVERIFY(place.Columns >= cells.LeastColumns && place.Columns <= cells.Columns);
        QVERIFY(place.Rows >= cells.LeastRows && place.Rows <= cells.Rows);
        // Nothing cut needlessly: no side of the owner has room for one more row or column.
        const QRect rooms[] = {QRect(QPoint(screen.left(), owner.bottom() + 9), screen.bottomRight()),
                               QRect(screen.topLeft(), QPoint(screen.right(), owner.top() - 9)),
                               QRect(QPoint(owner.right() + 9, screen.top()), screen.bottomRight()),
                               QRect(screen.topLeft(), QPoint(owner.left() - 9, screen.bottom()))};
        for (const QSize more : {QSize(0, 1), QSize(1, 0)}) {
            if (place.Rows + more.height() > cells.Rows || place.Columns + more.width() > cells.Columns)
                continue;
            const QSize bigger
                = ConsoleClientSize(cells, place.Columns + more.width(), place.Rows + more.height()).grownBy(frame);
            for (const QRect& room : rooms)
                QVERIFY2(room.width() < bigger.width() || room.height() < bigger.height(),
                         more.height() ? "a row more fits" : "a column more fits");
        }
    }

    // The examples worked out by hand, with cells of 7.75 x 17 px and a frame of 6, 40, 6, 6: all it
    // wants is 809 x 479 with the frame (100 columns of 7.75 px and 22 px of margins and scroll
    // bar; 25 rows of 17 px and 8 px of margins).
    void workedExamples_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("1920x1080, owner high: all of it below")
            << QRect(0, 0, 1920, 1080) << QRect(800, 100, 320, 182) << QRect(556, 290, 809, 479) << 100 << 25;
        // Below or above: 441 px, 22 rows of 100 columns; right: 792 px, 97 columns of 25 rows,
        // more cells in lines cut shorter.
        QTest::newRow("1920x1080, owner centred: fewer rows below")
            << QRect(0, 0, 1920, 1080) << QRect(800, 449, 320, 182) << QRect(556, 639, 809, 428) << 100 << 22;
        // Below: 301 px, 14 rows of 100 columns; right: 472 px, 56 columns of 25 rows; the same
        // number of cells, and below comes first.
        QTest::newRow("1280x800, owner centred: fewer rows below")
            << QRect(0, 0, 1280, 800) << QRect(480, 309, 320, 182) << QRect(236, 499, 809, 292) << 100 << 14;
        QTest::newRow("1024x768, owner at the top: all of it below")
            << QRect(0, 0, 1024, 768) << QRect(352, 0, 320, 182) << QRect(108, 190, 809, 479) << 100 << 25;
        // Below: 13 rows; above: 14 rows, pushed right onto the screen; right: 85 columns.
        QTest::newRow("1024x768, owner low on the left: fewer rows above")
            << QRect(0, 0, 1024, 768) << QRect(0, 300, 320, 182) << QRect(0, 0, 809, 292) << 100 << 14;
        // Too narrow for every column anywhere: the side with the most cells; above shows 14 rows
        // of 98 columns, right 25 rows of 56, kept on the screen.
        QTest::newRow("800x600, owner low on the left: right of it")
            << QRect(0, 0, 800, 600) << QRect(0, 300, 320, 182) << QRect(328, 121, 468, 479) << 56 << 25;
    }
    void workedExamples()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, owner);
        const TConsolePlace place = ConsoleBeside(screen, owner, QMargins(6, 40, 6, 6), Face(7.75, 17));
        QTEST(place.Frame, "frame");
        QTEST(place.Columns, "columns");
        QTEST(place.Rows, "rows");
    }

    // The main window where it starts or where the user left it; then, as the program opens them,
    // the batch window beside it (the main window moving aside where the screen has no room
    // beside it), the batch's console beside both, or another window: none over the main window's
    // fields and buttons, all wholly on the screen.
    void noWindowCoversTheMainWindowsFields_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QString>("window");
        const QSize main(320, 182);
        for (const QRect& screen : {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 800), QRect(0, 27, 1366, 741),
                                    QRect(0, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}) {
            const struct {
                const char* Name;
                QRect Main;
            } places[] = {
                {"centred", Centred(screen, main)},
                {"top left", QRect(screen.topLeft(), main)},
                {"bottom right", QRect(screen.bottomRight() - QPoint(main.width() - 1, main.height() - 1), main)},
                {"top middle", QRect(QPoint(screen.center().x() - 160, screen.top()), main)},
                {"left middle", QRect(QPoint(screen.left(), screen.center().y() - 91), main)},
            };
            for (const auto& place : places)
                for (const char* window : {"batch", "batch console", "console", "small window", "wide window"})
                    QTest::addRow("%dx%d, main %s, %s", screen.width(), screen.height(), place.Name, window)
                        << screen << place.Main << QString::fromLatin1(window);
        }
    }
    void noWindowCoversTheMainWindowsFields()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(QString, window);
        // The main window's fields and buttons within its 320 x 182 pictures.
        QRect keep = QRect(16, 8, 298, 157).translated(main.topLeft());
        TPlaceRequest request;
        request.Screen = screen;
        request.Keep = keep;
        request.Beside = main;
        request.MovableOwner = main;
        request.Wish = TWindowWish::OfSize(QSize(460, 330));
        const TPlaceResult batch = PlaceWindow(request);
        main.translate(batch.OwnerMovedBy);
        keep.translate(batch.OwnerMovedBy);
        QVERIFY(batch.Apart);
        QVERIFY(screen.contains(main));
        QVERIFY(screen.contains(batch.Frame));
        QVERIFY(!batch.Frame.intersects(keep));

        request = {screen, keep, main, {}, {}, 8};
        QRect placed;
        if (window.endsWith(QLatin1String("console"))) {
            if (window == QLatin1String("batch console"))
                request.Beside |= batch.Frame;
            const TConsoleCells cells = Face(7.83, 17);
            const TConsolePlace console = PlaceConsole(request, QMargins(6, 40, 6, 6), cells);
            QVERIFY(console.Columns >= cells.LeastColumns && console.Rows >= cells.LeastRows);
            placed = console.Frame;
        } else {
            request.Wish
                = TWindowWish::OfSize(window == QLatin1String("small window") ? QSize(392, 160) : QSize(1012, 240));
            placed = PlaceWindow(request).Frame;
            QCOMPARE(placed.size(), request.Wish.Wanted);
        }
        QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(placed.x())
                                                         .arg(placed.y())
                                                         .arg(placed.width())
                                                         .arg(placed.height())));
        QVERIFY(!placed.intersects(keep));
    }

    // Worked by hand on 1024 x 768: no side of the centred main window has room for the batch
    // window, which takes the centre, the main window going below it; a main window at the top
    // keeps its place and has the batch window below it.
    void theMainWindowMovesAsideOnlyWithoutRoom()
    {
        TPlaceRequest request;
        request.Screen = QRect(0, 0, 1024, 768);
        request.Beside = request.MovableOwner = QRect(352, 293, 320, 182);
        request.Keep = QRect(368, 301, 298, 157);
        request.Wish = TWindowWish::OfSize(QSize(460, 330));
        TPlaceResult place = PlaceWindow(request);
        QCOMPARE(place.Frame, QRect(282, 219, 460, 330));
        QCOMPARE(place.OwnerMovedBy, QPoint(0, 219 + 330 + 8 - 293));
        request.Beside = request.MovableOwner = QRect(352, 0, 320, 182);
        request.Keep = QRect(368, 8, 298, 157);
        place = PlaceWindow(request);
        QCOMPARE(place.Frame, QRect(282, 190, 460, 330));
        QCOMPARE(place.OwnerMovedBy, QPoint());
    }

    // An owner that leaves no side room enough: the least cells, on the screen, where they cover
    // the least of the owner (below it, pushed up onto it); a screen smaller than the least cells:
    // what it holds.
    void noRoomBesideTheOwner()
    {
        const TConsoleCells cells = Face(7.83, 17);
        const TConsolePlace place = ConsoleBeside(QRect(0, 0, 800, 600), QRect(40, 40, 720, 520), QMargins(), cells);
        QCOMPARE(place.Columns, cells.LeastColumns);
        QCOMPARE(place.Rows, cells.LeastRows);
        QCOMPARE(place.Frame, QRect(232, 507, 336, 93));

        const QRect tinyScreen(0, 0, 200, 80);
        const TConsolePlace tiny = ConsoleBeside(tinyScreen, tinyScreen, QMargins(), cells);
        QVERIFY(tiny.Columns >= 1 && tiny.Columns < cells.LeastColumns && tiny.Rows >= 1
                && tiny.Rows < cells.LeastRows);
        QVERIFY(tinyScreen.contains(tiny.Frame));
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
