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
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <cstdio>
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

QPixmap Solid(int Width, int Height, QColor Color)
{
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
    default: return {};
    }
}

// A font colour chosen as a system colour by name: its colour view shows the system colour's
// value, the text is drawn in it, and it stays a system colour until a plain colour or
// NoSystemColor replaces it; a value naming no system colour changes nothing.
void CheckSystemColor(QWidget* Box)
{
    const QColor highlight(0, 120, 215);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    Box->setProperty("controlEnabled", true);
    Box->setProperty("text", QStringLiteral("MMMM"));
    Box->setProperty("textFont", font);
    Box->resize(120, 24);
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

    Box->setProperty("textFontSystemColor", 99);
    Check(Box->property("textFontSystemColor").toInt() == 13, "une valeur hors liste change la couleur");
    Box->setProperty("textFontSystemColor", QStringLiteral("NoSystemColor"));
    Check(Box->property("textFontSystemColor").toInt() == -1
              && Box->property("textFontColor").value<QColor>() == highlight,
          "NoSystemColor ne garde pas la couleur affichée");
    Box->setProperty("textFontSystemColor", QStringLiteral("clBtnFace"));
    Box->setProperty("textFontColor", QColor(1, 2, 3));
    Check(Box->property("textFontSystemColor").toInt() == -1, "une couleur simple ne remplace pas la couleur système");
}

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
        // Without pictures a control draws nothing but the designer's outline; the track bar
        // draws its labels, and no outline.
        const QImage outline = control->grab().toImage();
        int outlined = 0;
        for (int x = 0; x < outline.width(); ++x)
            outlined += outline.pixelColor(x, 0) == QColor(Qt::gray) ? 1 : 0;
        if (name == QLatin1String("TImageTrackBar"))
            Check(outlined == 0, name + " : contour autour de ses étiquettes");
        else
            Check(outlined >= outline.width() / 3, name + " : contour");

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
            // The list box has no entry to select: its writer refuses any index but -1.
            QVariant wanted = QByteArray(property.name()) == "selected" ? QVariant(-1) : value;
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
