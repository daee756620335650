#include "designer/ItemsTaskMenu.h"
#include "controls/ImageListBox.h"
#include "controls/ImageStringGrid.h"
#include "designer/ItemsDialog.h"
#include <QAction>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>
#include <optional>

namespace {
// The property that holds what a control shows, and its editor.
struct TEditedBy {
    const QMetaObject* Class;
    const char* Property;
    bool Table;
};
const TEditedBy kEdited[] = {
    {&TImageListBox::staticMetaObject, "items", false},
    {&TImageStringGrid::staticMetaObject, "cells", true},
};

const TEditedBy* EditedBy(const QMetaObject* Class)
{
    for (const TEditedBy& edited : kEdited)
        if (Class->inherits(edited.Class))
            return &edited;
    return nullptr;
}

template <typename Dialog>
std::optional<QStringList> Run(const QStringList& Items, QWidget* Parent)
{
    Dialog dialog(Items, Parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Items();
}
}

TItemsTaskMenu::TItemsTaskMenu(QWidget* Control, QObject* Parent)
    : QObject(Parent), FControl(Control), FEdit(new QAction(QStringLiteral("Modifier les éléments…"), this))
{
    connect(FEdit, &QAction::triggered, this, &TItemsTaskMenu::Edit);
}

bool TItemsTaskMenu::Edits(const QMetaObject* Class)
{
    return EditedBy(Class) != nullptr;
}

void TItemsTaskMenu::Edit()
{
    const TEditedBy* edited = EditedBy(FControl->metaObject());
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(FControl);
    if (!edited || !form)
        return;
    const QStringList now = FControl->property(edited->Property).toStringList();
    const std::optional<QStringList> chosen
        = edited->Table ? Run<TCellsDialog>(now, form) : Run<TEntriesDialog>(now, form);
    // Through the form, so that the change is saved, marks the form changed and can be undone.
    if (chosen && *chosen != now)
        form->cursor()->setWidgetProperty(FControl, QString::fromLatin1(edited->Property), *chosen);
}

TItemsTaskMenuFactory::TItemsTaskMenuFactory(const QMetaObject* Class, QExtensionManager* Parent)
    : QExtensionFactory(Parent), FClass(Class)
{
}

QObject* TItemsTaskMenuFactory::createExtension(QObject* Object, const QString& Iid, QObject* Parent) const
{
    if (Iid != Q_TYPEID(QDesignerTaskMenuExtension) || !Object->isWidgetType()
        || !Object->metaObject()->inherits(FClass))
        return nullptr;
    return new TItemsTaskMenu(static_cast<QWidget*>(Object), Parent);
}
