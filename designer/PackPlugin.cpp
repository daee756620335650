#include "designer/PackPlugin.h"
#include "designer/ItemsTaskMenu.h"
#include <QPainter>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>
#include <memory>

namespace {
// A small glyph of each control, drawn rather than shipped.
QIcon IconOf(const QString& ClassName)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 70, 140), paper(225, 235, 250);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(paper);
    if (ClassName == QLatin1String("TImageButton")) {
        p.drawRoundedRect(QRectF(2, 6, 18, 10), 3, 3);
    } else if (ClassName == QLatin1String("TImageCheckBox")) {
        p.drawRect(QRectF(2, 6, 10, 10));
        p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(7, 14), QPointF(11, 7)}));
        p.drawLine(QPointF(14, 11), QPointF(20, 11));
    } else if (ClassName == QLatin1String("TImageTrackBar")) {
        p.drawLine(QPointF(2, 9), QPointF(20, 9));
        p.drawRect(QRectF(8, 4, 5, 10));
        for (int x : {3, 11, 19})
            p.drawLine(QPointF(x, 17), QPointF(x, 20));
    } else if (ClassName == QLatin1String("TImageListBox")) {
        p.drawRect(QRectF(1.5, 1.5, 19, 19));
        for (int y : {6, 11, 16})
            p.drawLine(QPointF(4, y), QPointF(14, y));
        p.drawRect(QRectF(16, 2, 4, 8));
    } else {
        p.drawRect(QRectF(1.5, 3.5, 19, 15));
        p.drawLine(QPointF(1.5, 8.5), QPointF(20.5, 8.5));
        p.drawLine(QPointF(1.5, 13.5), QPointF(20.5, 13.5));
        p.drawLine(QPointF(9.5, 3.5), QPointF(9.5, 18.5));
    }
    return QIcon(pixmap);
}

QString ObjectNameOf(const QString& ClassName)
{
    // TImageButton gives imageButton, as Designer names its own widgets.
    QString name = ClassName.mid(1);
    name[0] = name[0].toLower();
    return name;
}
}

TPackWidget::TPackWidget(const TPackControl& Control, QObject* Parent) : QObject(Parent), FControl(Control)
{
}

QString TPackWidget::name() const
{
    return QString::fromLatin1(FControl.Meta->className());
}

QString TPackWidget::group() const
{
    return PackPalettePage();
}

QIcon TPackWidget::icon() const
{
    return IconOf(name());
}

QWidget* TPackWidget::createWidget(QWidget* Parent)
{
    TGraphicControl* control = FControl.Create(Parent);
    // Designer makes the preview's controls with this function too, under no form window.
    control->SetDesigning(QDesignerFormWindowInterface::findFormWindow(Parent) != nullptr);
    return control;
}

void TPackWidget::initialize(QDesignerFormEditorInterface* Core)
{
    if (FInitialized)
        return;
    if (TItemsTaskMenu::Edits(FControl.Meta)) {
        QExtensionManager* manager = Core->extensionManager();
        manager->registerExtensions(new TItemsTaskMenuFactory(FControl.Meta, manager),
                                    Q_TYPEID(QDesignerTaskMenuExtension));
    }
    FInitialized = true;
}

QString TPackWidget::domXml() const
{
    // Placed at the size it asks for in a layout.
    const std::unique_ptr<TGraphicControl> probe(FControl.Create(nullptr));
    const QSize size = probe->sizeHint();
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">"
                          "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%3</width>"
                          "<height>%4</height></rect></property></widget></ui>")
        .arg(name(), ObjectNameOf(name()))
        .arg(size.width())
        .arg(size.height());
}

TPackPlugin::TPackPlugin(QObject* Parent) : QObject(Parent)
{
    for (const TPackControl& control : Pack())
        FWidgets.append(new TPackWidget(control, this));
}
