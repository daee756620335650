// Opens a window designed with the pack in Qt Designer's own form editor (the library Designer
// is made of, with the plugin found on Qt's plugin path as Designer finds it), saves it, opens
// the save and saves again: the two saves must be the same text, every property the designer
// wrote must survive the first save, and each control must read back the same values. A system
// colour is then chosen as the property editor does, and must come back after a save.
// Arguments: the .ui file, and its resource file compiled by rcc -binary.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMetaProperty>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerWidgetDataBaseInterface>
#include <QtDesigner/QExtensionManager>
#include <cstdio>
#include <cstdlib>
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
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage : %s <fenêtre.ui> <ressources.rcc>\n", argv[0]);
        return 2;
    }
    QDesignerComponents::initializeResources();
    // Gone before the application, as in Designer, whose actions want one while they go.
    const std::unique_ptr<QDesignerFormEditorInterface> owner(QDesignerComponents::createFormEditor(nullptr));
    QDesignerFormEditorInterface* core = owner.get();
    QDesignerComponents::createTaskMenu(core, core);
    QDesignerComponents::initializePlugins(core);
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

    std::printf("Designer : %d propriétés rouvertes, %d échec(s)\n", int(opened.size()), failures);
    return failures ? 1 : 0;
}
