// Shows the window designed in Qt Designer, as uic wrote it, and checks what it draws (the list
// box's items and the grid's cells as edited in Designer's task menus among it), that the system
// colours chosen in Designer stay system colours down to the pack's form file, that a click reaches
// Qt code through a signal and the pack's event alike, and that the change signals connected in
// Designer reach their receivers on real mouse events.
#include "platform/formfiles/FormWriter.h"
#include "ui_fenetre.h"
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>

namespace {
int failures = 0;
// What is only read during the call, so callers may pass qPrintable of a temporary string, which
// lives until the full expression ends.
void Check(bool Ok, const char* What)
{
    if (!Ok) {
        ++failures;
        std::fprintf(stderr, "ÉCHEC : %s\n", What);
    }
}

// Allows a difference of 2 on each channel, so 218 to 222 passes for 220. Alpha is not compared.
bool Near(QColor A, QColor B)
{
    return std::abs(A.red() - B.red()) <= 2 && std::abs(A.green() - B.green()) <= 2
           && std::abs(A.blue() - B.blue()) <= 2;
}

// Whether some pixel of Area is mostly of the colour Dominant picks.
template <typename Pick>
bool Shows(const QImage& Image, QRect Area, Pick Dominant)
{
    // QRect's bottom() and right() are the last pixels inside it, hence the <=. A width of 1
    // starting at x = 12 tests the single column 12.
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (Dominant(Image.pixelColor(x, y)))
                return true;
    return false;
}

void Press(QWidget* Widget, QEvent::Type Type, QPoint At)
{
    // Qt reports in the buttons argument the state after the event, so the left button is held on
    // a press and no longer on a release. sendEvent delivers before returning, which is why an
    // event on the stack will do.
    QMouseEvent event(Type, QPointF(At), QPointF(Widget->mapToGlobal(At)), Qt::LeftButton,
                      Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: white"));
    Ui::Fenetre ui;
    ui.setupUi(&window);

    window.show();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();

    // The items and cells as Designer's editors left them.
    const TImageListBox* entries = ui.imageListBox;
    Check(entries->GetCount() == 3 && entries->GetItem(1)->SubText == QStringLiteral("modifié")
              && entries->GetItem(2)->MainText == QStringLiteral("Ajoutée") && entries->GetItem(2)->IconIndex == 0
              && entries->GetItem(2)->Checked,
          qPrintable("les entrées de la liste : " + entries->items().join('|')));
    Check(ui.imageStringGrid->RowCount() == 3 && *ui.imageStringGrid->GetRow(2) == QStringList({"niveau", "56"}),
          qPrintable("les cellules de la grille : " + ui.imageStringGrid->cells().join('|')));

    Check(ui.imageButton->size() == QSize(30, 20), "le bouton prend la taille de son image");
    Check(Near(shot.pixelColor(15, 15), QColor(220, 20, 30)), "l'image du bouton");
    Check(Near(shot.pixelColor(15, 65), QColor(20, 40, 220)), "la case de la case à cocher");
    Check(Shows(shot, QRect(27, 60, 120, 20),
                [](QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }),
          "le texte vert de la case à cocher");
    Check(Shows(shot, QRect(12, 90, 1, 40), [](QColor c) { return Near(c, QColor(20, 160, 40)); }), "le rail");
    Check(Shows(shot, QRect(10, 90, 120, 40), [](QColor c) { return Near(c, QColor(230, 200, 20)); }), "le curseur");
    Check(ui.imageTrackBar->Pos() == 5 && ui.imageTrackBar->Max() == 10, "la plage de la barre");
    // Rows 26 pixels apart, from 2 below the list box's top; the first and the third have icon 0.
    for (int row = 0; row < 3; ++row) {
        const int top = 10 + 2 + 26 * row;
        Check(Near(shot.pixelColor(330, top + 3), QColor(90, 90, 90)), "le fond d'une ligne");
        Check(Near(shot.pixelColor(205, top + 3), QColor(200, 0, 200)) == (row != 1), "l'icône d'une ligne");
        Check(Shows(shot, QRect(240, top, 90, 20), [](QColor c) { return Near(c, QColor(0, 120, 215)); }),
              "le texte d'une ligne en clHighlight");
    }
    // The third row of the grid, added in Designer, from 42 below its top, its text in white.
    Check(Near(shot.pixelColor(13, 150 + 45), QColor(240, 240, 240)), "la rangée ajoutée");
    Check(Shows(shot, QRect(12, 150 + 42, 100, 20), [](QColor c) { return c == QColor(255, 255, 255); }),
          "le texte de la rangée ajoutée");
    // A control that draws nothing has no outline at run time.
    Check(!Shows(shot, ui.boutonVide->geometry(), [](QColor c) { return c == QColor(Qt::gray); }),
          "un contour au bouton sans image");
    Check(Near(shot.pixelColor(13, 155), QColor(250, 180, 0)), "la rangée fixe");
    // Designed as clBtnFace over a plain colour set before it, and as clHighlight alone.
    Check(Near(shot.pixelColor(13, 175), QColor(240, 240, 240)), "la rangée normale en clBtnFace");
    Check(ui.imageStringGrid->NormalColor() == clBtnFace && ui.imageListBox->MainFont()->Color() == clHighlight,
          "les couleurs système restent des couleurs système");
    // The pack's form file writes them by name, and none of the Qt-typed views.
    ui.imageStringGrid->SetName(QStringLiteral("SG_Essai"));
    ui.imageListBox->SetName(QStringLiteral("LB_Essai"));
    const QString grid = TFormWriter::WriteComponent(ui.imageStringGrid);
    const QString list = TFormWriter::WriteComponent(ui.imageListBox);
    Check(grid.contains(QStringLiteral("\n  NormalColor = clBtnFace\n"))
              && grid.contains(QStringLiteral("\n  FixedColor = 46330\n")),
          qPrintable("fiche de la grille :\n" + grid));
    Check(list.contains(QStringLiteral("\n  MainFont.Color = clHighlight\n")),
          qPrintable("fiche de la liste :\n" + list));
    static const QRegularExpression viewName(QStringLiteral("^ *[a-z][A-Za-z_]* ="),
                                             QRegularExpression::MultilineOption);
    Check(!grid.contains(viewName) && !list.contains(viewName), "une vue Qt dans la fiche");

    int heard = 0, events = 0;
    QObject::connect(ui.imageButton, &TGraphicControl::clicked, [&] { ++heard; });
    ui.imageButton->SetOnClick(TNotifyEvent([&](TObject*) { ++events; }));
    Press(ui.imageButton, QEvent::MouseButtonPress, QPoint(5, 5));
    Press(ui.imageButton, QEvent::MouseButtonRelease, QPoint(5, 5));
    Check(heard == 1 && events == 1, "un clic donne le signal et l'événement");

    // The signals connected in Designer, on real mouse events through the window.
    QWidget* top = &window;
    const auto click = [top](QWidget* Control, QPoint At) {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, Control->mapTo(top, At));
    };
    click(ui.imageCheckBox, QPoint(5, 5));
    Check(ui.imageCheckBox->Checked() && ui.caseVue->isChecked(), "toggled ne coche pas la case reliée");
    click(ui.imageTrackBar, QPoint(ui.imageTrackBar->width() - 2, 5));
    Check(ui.imageTrackBar->Pos() == 10 && ui.positionVue->value() == 10,
          "positionChanged n'atteint pas son récepteur");
    click(ui.imageListBox, QPoint(60, 2 + 26 + 10));
    Check(ui.imageListBox->Selected() == 1 && ui.choixVue->value() == 1, "selectedChanged n'atteint pas son récepteur");

    std::printf("fenêtre de Designer : %d échec(s)\n", failures);
    return failures ? 1 : 0;
}
