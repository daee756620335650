// Loads the installed Designer plugin as Designer does and works each control of the page
// "Perso" through Qt's property system only. Argument: the plugin's file.
#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QMetaProperty>
#include <QPixmap>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// Raised by Check and read once at the end of main, where any count above zero becomes exit code
// 1.
int failures = 0;
// A failed check is reported and counted but does not stop the run, so code that needs the checked
// value must still guard itself, as main does after createWidget.
void Check(bool Ok, const QString& What)
{
    if (!Ok) {
        ++failures;
        std::fprintf(stderr, "ÉCHEC : %s\n", qPrintable(What));
    }
}

QPixmap Solid(int Width, int Height, QColor Color)
{
    // A new QPixmap has undefined contents until it is filled, so fill() must come before any use.
    QPixmap pixmap(Width, Height);
    pixmap.fill(Color);
    return pixmap;
}

// A value of the property's type unlike a new control's, and whether it reads back the same.
QVariant Sample(const QMetaProperty& Property)
{
    // A system colour's companion, chosen by name as Designer's list writes it.
    if (Property.isEnumType())
        return QStringLiteral("clHighlight");
    switch (Property.metaType().id()) {
    // An icon strip holds whole square images: 8 x 4 is two of them.
    case QMetaType::QPixmap: return Solid(8, 4, QColor(200, 30, 40));
    case QMetaType::QFont: {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(12);
        font.setBold(true);
        return font;
    }
    case QMetaType::QColor: return QColor(10, 120, 230);
    case QMetaType::Bool: return !Property.read(nullptr).toBool();
    case QMetaType::Int: return 3;
    case QMetaType::QString: return QStringLiteral("essai");
    case QMetaType::QStringList: return QStringList {"a\tb", "c\td"};
    default: return {};
    }
}

// A font colour chosen as a system colour by name: its colour view shows the system colour's
// value, the text is drawn in it, and it stays a system colour until a plain colour or
// NoSystemColor replaces it; a value naming no system colour changes nothing.
void CheckSystemColor(QWidget* Box)
{
    // The value clHighlight must show, both through the colour view and as drawn pixels.
    const QColor highlight(0, 120, 215);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Large bold letters leave pixels fully covered by the text colour. The count below compares
    // colours exactly, so blended edge pixels add nothing to it.
    font.setPixelSize(16);
    font.setBold(true);
    Box->setProperty("controlEnabled", true);
    Box->setProperty("text", QStringLiteral("MMMM"));
    Box->setProperty("textFont", font);
    Box->resize(120, 24);
    // The plain red goes in first, so that the later steps can prove it was replaced: the system
    // colour must read -1 now, and no red pixel may remain once clHighlight is chosen.
    Box->setProperty("textFontColor", QColor(200, 0, 0));
    Check(Box->property("textFontSystemColor").toInt() == -1, "couleur simple lue comme couleur système");
    Check(Box->setProperty("textFontSystemColor", QStringLiteral("clHighlight")), "clHighlight refusé");
    Check(Box->property("textFontColor").value<QColor>() == highlight, "clHighlight ne donne pas sa valeur");
    const QImage shot = Box->grab().toImage();
    int inHighlight = 0, inRed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            inHighlight += shot.pixelColor(x, y) == highlight ? 1 : 0;
            inRed += shot.pixelColor(x, y) == QColor(200, 0, 0) ? 1 : 0;
        }
    Check(inHighlight > 20 && inRed == 0,
          QStringLiteral("texte en clHighlight : %1 points, %2 rouges").arg(inHighlight).arg(inRed));

    // 99 names no system colour, so the property must still read 13, the number of the clHighlight
    // chosen above.
    Box->setProperty("textFontSystemColor", 99);
    Check(Box->property("textFontSystemColor").toInt() == 13, "une valeur hors liste change la couleur");
    // Dropping the system colour turns the number back to -1 but leaves the colour view at (0,
    // 120, 215), so the text does not change colour.
    Box->setProperty("textFontSystemColor", QStringLiteral("NoSystemColor"));
    Check(Box->property("textFontSystemColor").toInt() == -1
              && Box->property("textFontColor").value<QColor>() == highlight,
          "NoSystemColor ne garde pas la couleur affichée");
    // A system colour has to be in force again before the plain colour is written. Otherwise the
    // -1 left by the previous step would satisfy the check by itself.
    Box->setProperty("textFontSystemColor", QStringLiteral("clBtnFace"));
    Box->setProperty("textFontColor", QColor(1, 2, 3));
    Check(Box->property("textFontSystemColor").toInt() == -1, "une couleur simple ne remplace pas la couleur système");
}

// The help Designer shows names the properties as Designer does (controlEnabled, not Enabled),
// and names none that the class lacks; the check box and the track bar say that a new one is
// inactive until controlEnabled is set.
void CheckHelp(QDesignerCustomWidgetInterface* Widget, const QMetaObject* Meta)
{
    const QString name = Widget->name();
    QSet<QString> published, designable;
    for (int i = 0; i < Meta->propertyCount(); ++i)
        if (Meta->property(i).isDesignable())
            designable << QString::fromLatin1(Meta->property(i).name());
        else if (QChar::fromLatin1(Meta->property(i).name()[0]).isUpper())
            published << QString::fromLatin1(Meta->property(i).name());
    for (int i = 0; i < Meta->methodCount(); ++i)
        if (Meta->method(i).methodType() == QMetaMethod::Signal)
            designable << QString::fromLatin1(Meta->method(i).name());
    static const QRegularExpression word(QStringLiteral("[A-Za-z_]+"));
    for (const QString& text : {Widget->toolTip(), Widget->whatsThis()}) {
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            const bool camel = w.size() > 1 && w[0].isLower()
                               && std::any_of(w.begin(), w.end(), [](QChar c) { return c.isUpper(); });
            Check(!published.contains(w) || designable.contains(w),
                  name + " : l'aide nomme " + w + " et non son nom dans Designer");
            Check(!camel || designable.contains(w), name + " : l'aide nomme " + w + ", que Designer n'a pas");
        }
    }
    const bool inactive = name == QLatin1String("TImageCheckBox") || name == QLatin1String("TImageTrackBar");
    for (const QString& text : {Widget->toolTip(), Widget->whatsThis()})
        Check(!inactive || text.contains(QStringLiteral("tant que controlEnabled n'est pas coché")),
              name + " : l'aide ne dit pas qu'une nouvelle est inactive : " + text);
}

// The type of A alone picks the comparison. QPixmap has no equality of its own, so pixmaps are
// compared as images brought to one pixel format. Fonts are compared only on the family, size and
// weight that Sample sets, so other attributes may differ. Everything else relies on QVariant's
// equality.
bool SameValue(const QVariant& A, const QVariant& B)
{
    if (A.metaType().id() == QMetaType::QPixmap)
        return A.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32)
               == B.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
    if (A.metaType().id() == QMetaType::QFont) {
        const QFont a = A.value<QFont>(), b = B.value<QFont>();
        return a.family() == b.family() && a.pointSize() == b.pointSize() && a.bold() == b.bold();
    }
    return A == B;
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s <greffon>\n", argv[0]);
        return 2;
    }
    QPluginLoader loader(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection) {
        std::fprintf(stderr, "ÉCHEC : greffon non chargé : %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    const QStringList expected {"TImageButton", "TImageCheckBox", "TImageTrackBar", "TImageListBox",
                                "TImageStringGrid"};
    QStringList names;
    QWidget form;
    form.resize(400, 300);
    for (QDesignerCustomWidgetInterface* widget : collection->customWidgets()) {
        const QString name = widget->name();
        names << name;
        Check(widget->group() == QLatin1String("Perso"), name + " : page " + widget->group());
        Check(!widget->icon().isNull(), name + " : icône");
        Check(!widget->toolTip().isEmpty() && !widget->whatsThis().isEmpty(), name + " : bulle ou aide");
        Check(widget->includeFile() == "controls/" + name.mid(1) + ".h", name + " : en-tête " + widget->includeFile());
        Check(widget->domXml().contains("class=\"" + name + "\""), name + " : domXml");
        std::unique_ptr<QWidget> control(widget->createWidget(&form));
        Check(control && control->metaObject()->className() == name, name + " : création");
        if (!control)
            continue;
        control->resize(control->sizeHint());
        Check(control->sizeHint().width() > 0 && control->sizeHint().height() > 0, name + " : sizeHint");
        // Made outside a form being designed, as for Designer's preview: no outline, although
        // the control draws nothing yet.
        const QImage outline = control->grab().toImage();
        int outlined = 0;
        for (int x = 0; x < outline.width(); ++x)
            outlined += outline.pixelColor(x, 0) == QColor(Qt::gray) ? 1 : 0;
        Check(outlined == 0, name + " : contour hors d'une fenêtre en conception");
        CheckHelp(widget, control->metaObject());

        int designable = 0;
        const QMetaObject* meta = control->metaObject();
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isDesignable())
                continue;
            ++designable;
            const QVariant value = Sample(property);
            Check(value.isValid(), name + "." + property.name() + " : type " + property.typeName());
            if (!value.isValid())
                continue;
            Check(control->setProperty(property.name(), value), name + "." + property.name() + " : écriture");
            QVariant read = control->property(property.name());
            // The list box holds the two entries of its items, written before: its writer
            // refuses 3, and the first entry stays selected.
            QVariant wanted = QByteArray(property.name()) == "selected" ? QVariant(0) : value;
            if (property.isEnumType()) {
                wanted = property.enumerator().keyToValue("clHighlight");
                read = read.toInt();
            }
            Check(SameValue(read, wanted), name + "." + property.name() + " : relu " + read.toString());
        }
        Check(designable >= 7, name + " : propriétés modifiables");
        Check(meta->indexOfSignal("clicked()") >= 0, name + " : signal clicked");
        if (name == QLatin1String("TImageCheckBox"))
            CheckSystemColor(control.get());
        if (name == QLatin1String("TImageButton")) {
            control->resize(20, 20);
            const QImage shot = control->grab().toImage();
            Check(shot.pixelColor(2, 2) == QColor(200, 30, 40), name + " : PictureUp dessinée");
        }
    }
    Check(names == expected, "contrôles : " + names.join(' '));
    std::printf("%d contrôles sur Perso, %d échec(s)\n", int(names.size()), failures);
    return failures ? 1 : 0;
}
