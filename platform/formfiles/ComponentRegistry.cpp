/*
 * Maps class names to factories and palette pages in one shared table, which registration fills
 * and creation and the page queries read.
 */
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/core/Exception.h"
#include <QHash>

namespace {
struct Entry {
    TComponentRegistry::Factory create;
    QString page;
};

QHash<QString, Entry>& Table()
{
    static QHash<QString, Entry> table;
    return table;
}
}

void TComponentRegistry::RegisterClass(const QString& ClassName, Factory Create, const QString& Page)
{
    auto& entry = Table()[ClassName];
    entry.create = std::move(Create);
    // Registering a class again without a page replaces its factory but keeps the page already
    // recorded.
    if (!Page.isEmpty())
        entry.page = Page;
}

TComponent* TComponentRegistry::Create(const QString& ClassName, TComponent* AOwner)
{
    const auto it = Table().constFind(ClassName);
    if (it == Table().constEnd())
        throw EClassNotFound(QStringLiteral("Classe %1 introuvable").arg(ClassName));
    return it->create(AOwner);
}

QString TComponentRegistry::PageOf(const QString& ClassName)
{
    return Table().value(ClassName).page;
}

QStringList TComponentRegistry::ClassesOnPage(const QString& Page)
{
    QStringList names;
    for (auto it = Table().cbegin(); it != Table().cend(); ++it)
        if (it->page == Page)
            names << it.key();
    // Hash order is arbitrary, so sorting gives the same list on each run.
    names.sort();
    return names;
}
