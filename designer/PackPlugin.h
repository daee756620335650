#pragma once
// Qt Designer's view of the pack: one custom widget per control of the pack, on the page
// "Perso", created as Designer asks (a parent widget). A control made for a form being designed
// is told so (its outline, its automatic size); one made for the preview is not. The list box
// and the grid get the task menu that edits their items and cells.
#include "controls/Pack.h"
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TPackWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    TPackWidget(const TPackControl& Control, QObject* Parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override { return FControl.ToolTip; }
    QString whatsThis() const override { return FControl.WhatsThis; }
    QString includeFile() const override { return FControl.Header; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* Parent) override;
    QString domXml() const override;
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface* Core) override;

private:
    const TPackControl& FControl;
    bool FInitialized = false;
};

class TPackPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit TPackPlugin(QObject* Parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};
