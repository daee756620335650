// Opens a window designed with the pack in Qt Designer's own form editor (the library Designer
// is made of, with the plugin found on Qt's plugin path as Designer finds it), saves it, opens
// the save and saves again: the two saves must be the same text, every property and connection
// the designer wrote must survive the first save, and each control must read back the same
// values. A system colour is then chosen as the property editor does, and must come back after a
// save. The outline shows only around a control that draws nothing, and not in the preview;
// autoSize never leaves a control 0 high, and undo gives its size back. The list box's items and
// the grid's cells are edited through their task menu's dialog, as a user does, undone, redone,
// and that window is written for uic.
// Arguments: the .ui file, its resource file compiled by rcc -binary, and where to write the
// window edited through the task menus.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMetaProperty>
#include <QPixmap>
#include <QPluginLoader>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormEditorPluginInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QDesignerWidgetDataBaseInterface>
#include <QtDesigner/QExtensionManager>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
int failures = 0;
void Check(bool Ok, const QString& What)
{
    if (!Ok) {
        ++failures;
        std::fprintf(stderr, "ÉCHEC : %s\n", qPrintable(What));
    }
}

// The size fenetre.ui gives its window.
const QSize kDesignedSize(400, 300);

const QStringList kPack {"TImageButton", "TImageCheckBox", "TImageTrackBar", "TImageListBox", "TImageStringGrid"};

// "widget.property" -> the values of a property of the pack's controls in a .ui text, as the
// leaves of its element ("font/bold=true"). A pixmap's leaf is its path, which is all uic's code
// uses: the name of the resource file holding it is left aside.
QMap<QString, QStringList> PackProperties(const QString& Ui)
{
    QMap<QString, QStringList> found;
    QXmlStreamReader xml(Ui);
    QString widget;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("widget")) {
            widget = kPack.contains(xml.attributes().value("class").toString())
                         ? xml.attributes().value("name").toString()
                         : QString();
        } else if (xml.name() == QLatin1String("property") && !widget.isEmpty()) {
            QStringList& leaves = found[widget + '.' + xml.attributes().value("name").toString()];
            QStringList path;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement())
                    path << xml.name().toString();
                else if (xml.isCharacters() && !xml.isWhitespace())
                    leaves << path.join('/') + '=' + xml.text().toString().trimmed();
                else if (xml.isEndElement() && (path.isEmpty() || (path.removeLast(), false)))
                    break;
            }
        }
    }
    return found;
}

QVariant Comparable(const QVariant& Value)
{
    if (Value.metaType().id() == QMetaType::QPixmap)
        return Value.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
    return Value;
}

// Every property of the pack's controls of a form window, as the controls read them.
QMap<QString, QVariant> ControlValues(QDesignerFormWindowInterface* Form)
{
    QMap<QString, QVariant> values;
    for (QWidget* w : Form->mainContainer()->findChildren<QWidget*>()) {
        const QMetaObject* meta = w->metaObject();
        if (!kPack.contains(QString::fromLatin1(meta->className())))
            continue;
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.isDesignable())
                values.insert(w->objectName() + '.' + p.name(), Comparable(p.read(w)));
        }
    }
    return values;
}

QDesignerFormWindowInterface* Open(QDesignerFormEditorInterface* Core, const QString& FileName, const QString& Text)
{
    QDesignerFormWindowInterface* form = Core->formWindowManager()->createFormWindow();
    form->setFileName(FileName);
    Core->formWindowManager()->setActiveFormWindow(form);
    if (!form->setContents(Text)) {
        std::fprintf(stderr, "ÉCHEC : Designer n'ouvre pas la fenêtre\n");
        std::exit(1);
    }
    return form;
}

QWidget* Child(QDesignerFormWindowInterface* Form, const QString& Name)
{
    return Form->mainContainer()->findChild<QWidget*>(Name);
}

// How many pixels of the outline's grey lie on the top row of Area.
int OutlinePixels(const QImage& Image, QRect Area)
{
    int grey = 0;
    for (int x = Area.left(); x <= Area.right(); ++x)
        grey += Image.pixelColor(x, Area.top()) == QColor(Qt::gray) ? 1 : 0;
    return grey;
}

// Runs Answer on the next modal dialog, from inside its own loop; Answer closes it.
void WhenModal(std::function<void(QWidget*)> Answer)
{
    QTimer::singleShot(10, qApp, [Answer] {
        if (QWidget* modal = QApplication::activeModalWidget())
            Answer(modal);
        else
            WhenModal(Answer);
    });
}

// Typed key by key, accented letters too.
void Type(QWidget* Widget, const QString& Text)
{
    for (const QChar c : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ClickOk(QWidget* Dialog)
{
    QTest::mouseClick(Dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Opens the control's task menu edit, as a double click on it does, and lets Answer work the
// dialog; false when the control has no such menu.
bool EditThroughTaskMenu(QDesignerFormEditorInterface* Core, QWidget* Control, std::function<void(QWidget*)> Answer)
{
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(Core->extensionManager(), Control);
    if (!menu || !menu->preferredEditAction()
        || menu->preferredEditAction()->text() != QStringLiteral("Modifier les éléments…"))
        return false;
    bool answered = false;
    WhenModal([&](QWidget* dialog) {
        Answer(dialog);
        answered = true;
    });
    menu->preferredEditAction()->trigger();
    return answered;
}

// The outline around the control that draws nothing and no other, and none in the preview.
void CheckOutlines(QDesignerFormEditorInterface* Core, QDesignerFormWindowInterface* Form)
{
    for (const QString& name : {"boutonVide", "imageButton", "imageCheckBox", "imageTrackBar", "imageListBox"}) {
        QWidget* control = Child(Form, name);
        const int grey = OutlinePixels(control->grab().toImage(), control->rect());
        if (name == QLatin1String("boutonVide"))
            Check(grey >= control->width() / 3, name + " : pas de contour alors qu'il ne dessine rien");
        else
            Check(grey == 0, name + QStringLiteral(" : contour autour de ce qu'il dessine (%1 points)").arg(grey));
    }
    // The preview has the size of the form window, which no window of Designer's sizes here.
    Form->mainContainer()->resize(kDesignedSize);
    Core->formWindowManager()->setActiveFormWindow(Form);
    const QImage preview = Core->formWindowManager()->createPreviewPixmap().toImage();
    const QRect empty = Child(Form, "boutonVide")->geometry();
    if (!preview.rect().contains(empty)) {
        Check(false, QStringLiteral("aperçu de %1 x %2").arg(preview.width()).arg(preview.height()));
        return;
    }
    Check(OutlinePixels(preview, empty) == 0, "contour dans l'aperçu");
}

// The property as edited, given back by undo, and again by redo.
void CheckEditUndone(QDesignerFormWindowInterface* Form, QWidget* Control, const char* Property,
                     const QStringList& Before, const QStringList& After)
{
    const auto value = [&] { return Control->property(Property).toStringList(); };
    const QString name = QString::fromLatin1(Property);
    Check(value() == After, name + " édités : " + value().join('|'));
    Form->commandHistory()->undo();
    Check(value() == Before, "annuler ne rend pas " + name + " : " + value().join('|'));
    Form->commandHistory()->redo();
    Check(value() == After, "rétablir ne redonne pas " + name);
}

// A check box without a picture is not left 0 high by autoSize, and undo gives its size back.
void CheckAutoSize(QDesignerFormWindowInterface* Form)
{
    QWidget* box = Child(Form, "caseSansImage");
    const QSize designed = box->size();
    Form->cursor()->setWidgetProperty(box, "autoSize", true);
    Check(box->property("autoSize").toBool() && box->height() > 0 && box->width() != designed.width(),
          QStringLiteral("autoSize donne %1 x %2").arg(box->width()).arg(box->height()));
    const QSize automatic = box->size();
    Form->commandHistory()->undo();
    Check(!box->property("autoSize").toBool() && box->size() == designed,
          QStringLiteral("annuler autoSize laisse %1 x %2").arg(box->width()).arg(box->height()));
    Form->commandHistory()->redo();
    Check(box->size() == automatic, "rétablir autoSize ne redonne pas la taille automatique");
    Form->commandHistory()->undo();
}

// The list box's entries: the second gets a sub text, a new one is added with icon 0 and checked.
void EditEntries(QDesignerFormEditorInterface* Core, QDesignerFormWindowInterface* Form)
{
    QWidget* list = Child(Form, "imageListBox");
    const QStringList before = list->property("items").toStringList();
    Check(before == QStringList({"Carte\tdécompilée\t0", "Niveau"}), "items lus : " + before.join('|'));
    const bool edited = EditThroughTaskMenu(Core, list, [](QWidget* dialog) {
        auto* entries = dialog->findChild<QListWidget*>("entrees");
        Check(entries->count() == 2 && entries->item(0)->text() == "Carte", "la liste de l'éditeur");
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(1)).center());
        auto* sub = dialog->findChild<QLineEdit*>("texteSecondaire");
        Check(dialog->findChild<QLineEdit*>("textePrincipal")->text() == "Niveau", "l'entrée choisie");
        Type(sub, QStringLiteral("modifié"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("nouvelle"), Qt::LeftButton);
        Type(dialog->findChild<QLineEdit*>("textePrincipal"), QStringLiteral("Ajoutée"));
        QTest::keyClick(dialog->findChild<QSpinBox*>("icone"), Qt::Key_Up);
        QTest::keyClick(dialog->findChild<QCheckBox*>("cochee"), Qt::Key_Space);
        ClickOk(dialog);
    });
    Check(edited, "pas de « Modifier les éléments… » pour la liste");
    const QStringList after {"Carte\tdécompilée\t0", "Niveau\tmodifié", "Ajoutée\t\t0\t1"};
    CheckEditUndone(Form, list, "items", before, after);

    // Annuler changes nothing.
    EditThroughTaskMenu(Core, list, [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("supprimer"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    Check(list->property("items").toStringList() == after, "Annuler change les items");
}

// The grid's cells: one typed over, a row added.
void EditCells(QDesignerFormEditorInterface* Core, QDesignerFormWindowInterface* Form)
{
    QWidget* grid = Child(Form, "imageStringGrid");
    const QStringList before = grid->property("cells").toStringList();
    const bool edited = EditThroughTaskMenu(Core, grid, [](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>("cellules");
        Check(table->rowCount() == 2 && table->columnCount() == 2 && table->item(1, 0)->text() == "carte",
              "la table de l'éditeur");
        // Typed over a cell, as a user does: the first key opens the cell's editor over its text,
        // the others go to that editor, Return closes it.
        const auto type = [table](int Row, int Column, const QString& Text) {
            table->setCurrentCell(Row, Column);
            Type(table, Text.left(1));
            // The editor open now; those of cells already typed wait to be deleted.
            QLineEdit* editor = nullptr;
            for (QLineEdit* open : table->viewport()->findChildren<QLineEdit*>())
                editor = open->isVisible() ? open : editor;
            Check(editor, "pas d'éditeur de cellule");
            if (!editor)
                return;
            Type(editor, Text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
        };
        type(1, 1, QStringLiteral("34"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("nouvelleRangee"), Qt::LeftButton);
        Check(table->rowCount() == 3, "pas de nouvelle rangée");
        type(2, 0, QStringLiteral("niveau"));
        type(2, 1, QStringLiteral("56"));
        ClickOk(dialog);
    });
    Check(edited, "pas de « Modifier les éléments… » pour la grille");
    CheckEditUndone(Form, grid, "cells", before, {"Nom\tTaille", "carte\t34", "niveau\t56"});
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage : %s <fenêtre.ui> <ressources.rcc> <fenêtre éditée.ui>\n", argv[0]);
        return 2;
    }
    QDesignerComponents::initializeResources();
    // Gone before the application, as in Designer, whose actions want one while they go.
    const std::unique_ptr<QDesignerFormEditorInterface> owner(QDesignerComponents::createFormEditor(nullptr));
    QDesignerFormEditorInterface* core = owner.get();
    QDesignerComponents::createTaskMenu(core, core);
    QDesignerComponents::initializePlugins(core);
    // As Designer's own window does: its editors of connections, buddies and tab order.
    for (QObject* plugin : QPluginLoader::staticInstances())
        if (auto* editor = qobject_cast<QDesignerFormEditorPluginInterface*>(plugin);
            editor && !editor->isInitialized())
            editor->initialize(core);
    QWidget tools;
    core->setWidgetBox(QDesignerComponents::createWidgetBox(core, &tools));
    core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, &tools));
    core->setObjectInspector(QDesignerComponents::createObjectInspector(core, &tools));
    new QDesignerIntegration(core, core);

    for (const QString& name : kPack) {
        const int index = core->widgetDataBase()->indexOfClassName(name);
        Check(index >= 0 && core->widgetDataBase()->item(index)->group() == QLatin1String("Perso"),
              name + " absent de la page Perso de Designer");
    }
    if (failures)
        return 1;

    // The window's pictures, compiled from its resource file as the program using it has them.
    Check(QResource::registerResource(QString::fromLocal8Bit(argv[2])), "ressources non chargées");
    const QString fileName = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QFile file(fileName);
    Check(file.open(QIODevice::ReadOnly), "lecture de " + fileName);
    const QString designed = QString::fromUtf8(file.readAll());

    QDesignerFormWindowInterface* first = Open(core, fileName, designed);
    const QString saved = first->contents();
    QDesignerFormWindowInterface* second = Open(core, fileName, saved);
    const QString savedAgain = second->contents();
    Check(savedAgain == saved,
          "la fenêtre rouverte ne s'enregistre pas à l'identique :\n" + saved + "\n---\n" + savedAgain);

    // Every value designed is saved (Designer adds the font attributes left out). A colour view
    // beside a system colour is saved as the colour it shows, before the system colour's name.
    const QMap<QString, QStringList> before = PackProperties(designed), after = PackProperties(saved);
    Check(before.size() > 30, QStringLiteral("%1 propriétés lues seulement").arg(before.size()));
    for (auto it = before.begin(); it != before.end(); ++it) {
        QStringList wanted = it.value();
        const QString key = it.key();
        if (key.endsWith("Color") && before.contains(key.chopped(5) + "SystemColor")) {
            const QColor shown
                = Child(first, key.section('.', 0, 0))->property(qPrintable(key.section('.', 1))).value<QColor>();
            wanted = QStringList {"color/red=" + QString::number(shown.red()),
                                  "color/green=" + QString::number(shown.green()),
                                  "color/blue=" + QString::number(shown.blue())};
        }
        // A control sized by its picture is saved at that size.
        if (key.endsWith(".geometry")
            && before.value(key.section('.', 0, 0) + ".autoSize") == QStringList {"bool=true"})
            wanted = wanted.filter(QRegularExpression("^rect/[xy]="));
        for (const QString& leaf : wanted)
            Check(after.value(key).contains(leaf), key + " : " + leaf + " enregistré " + after.value(key).join(' '));
    }
    for (const char* connection : {"<signal>toggled(bool)</signal>", "<signal>positionChanged(int)</signal>",
                                   "<signal>selectedChanged(int)</signal>"})
        Check(saved.contains(QLatin1String(connection)), QStringLiteral("connexion perdue : ") + connection);
    const QMap<QString, QVariant> opened = ControlValues(first), reopened = ControlValues(second);
    Check(opened.size() > 50, QStringLiteral("%1 propriétés des contrôles").arg(opened.size()));
    for (auto it = opened.begin(); it != opened.end(); ++it)
        Check(reopened.value(it.key()) == it.value(), it.key() + " change à la réouverture");

    // The designed system colour reached the control as a system colour, and Designer's
    // property sheet offers the name as a choice.
    QWidget* grid = Child(first, "imageStringGrid");
    Check(grid && grid->property("normalSystemColor").toInt() == 15, "normalSystemColor n'est pas clBtnFace");
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), grid);
    const int index = sheet ? sheet->indexOf("gridSystemColor") : -1;
    Check(index >= 0 && sheet->isVisible(index) && QByteArray(sheet->property(index).typeName()).contains("EnumValue"),
          "gridSystemColor n'est pas un choix de Designer");

    // Chosen through the form window, as Designer's commands set a property, saved, reopened.
    second->cursor()->setWidgetProperty(Child(second, "imageStringGrid"), "gridSystemColor", 13);
    const QString chosen = second->contents();
    Check(chosen.contains("<enum>SystemColors::clHighlight</enum>"),
          "le choix clHighlight n'est pas enregistré :\n" + chosen);
    QDesignerFormWindowInterface* third = Open(core, fileName, chosen);
    QWidget* chosenGrid = Child(third, "imageStringGrid");
    Check(chosenGrid && chosenGrid->property("gridSystemColor").toInt() == 13
              && chosenGrid->property("gridColor").value<QColor>() == QColor(0, 120, 215),
          "clHighlight rouvert : " + (chosenGrid ? chosenGrid->property("gridColor").toString() : "?"));
    Check(third->contents() == chosen, "la fenêtre au choix clHighlight ne s'enregistre pas à l'identique");

    CheckOutlines(core, first);
    CheckAutoSize(second);
    Check(!qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), Child(second, "imageButton")),
          "le bouton a un menu d'éléments");
    QDesignerFormWindowInterface* edited = Open(core, fileName, saved);
    EditEntries(core, edited);
    EditCells(core, edited);
    const QString editedText = edited->contents();
    QDesignerFormWindowInterface* reopenedEdited = Open(core, fileName, editedText);
    Check(reopenedEdited->contents() == editedText, "la fenêtre éditée ne s'enregistre pas à l'identique");
    QFile out(QString::fromLocal8Bit(argv[3]));
    Check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(editedText.toUtf8()) > 0,
          "écriture de la fenêtre éditée");

    std::printf("Designer : %d propriétés rouvertes, %d échec(s)\n", int(opened.size()), failures);
    return failures ? 1 : 0;
}
