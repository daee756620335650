#pragma once
// The task menu of the list box and the grid in Designer: "Modifier les éléments…", also what a
// double click on the control opens, edits their items or cells in a dialog and writes them back
// as one command of the form, which undo takes back.
#include <QObject>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class QAction;

class TItemsTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TItemsTaskMenu(QWidget* Control, QObject* Parent);
    QAction* preferredEditAction() const override { return FEdit; }
    QList<QAction*> taskActions() const override { return {FEdit}; }

    // Whether Designer edits what controls of that class hold through this menu.
    static bool Edits(const QMetaObject* Class);

private:
    void Edit();

    QWidget* FControl;
    QAction* FEdit;
};

// Gives the menu to the controls of one class.
class TItemsTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    TItemsTaskMenuFactory(const QMetaObject* Class, QExtensionManager* Parent);

protected:
    QObject* createExtension(QObject* Object, const QString& Iid, QObject* Parent) const override;

private:
    const QMetaObject* FClass;
};
