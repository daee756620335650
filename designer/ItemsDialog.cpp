#include "designer/ItemsDialog.h"
#include "controls/ImageStringGrid.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace {
QPushButton* Button(const QString& Text, const char* Name, QWidget* Parent, std::function<void()> Action)
{
    auto* button = new QPushButton(Text, Parent);
    button->setObjectName(QLatin1String(Name));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, Parent, std::move(Action));
    return button;
}
}

TItemsDialog::TItemsDialog(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Modifier les éléments"));
    auto* layout = new QVBoxLayout(this);
    FContent = new QVBoxLayout;
    layout->addLayout(FContent);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TItemsDialog::WithoutTabs(QString Text)
{
    return Text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

TEntriesDialog::TEntriesDialog(const QStringList& Items, QWidget* Parent) : TItemsDialog(Parent)
{
    for (const QString& item : Items)
        FEntries.push_back(TImageListBox::EntryOf(item));

    auto* row = new QHBoxLayout;
    Content()->addLayout(row);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("entrees"));
    for (const TImageListBoxEntry& entry : FEntries)
        FList->addItem(entry.MainText);
    row->addWidget(FList);
    auto* actions = new QVBoxLayout;
    row->addLayout(actions);
    actions->addWidget(Button(QStringLiteral("&Nouvelle"), "nouvelle", this, [this] { Add(); }));
    actions->addWidget(Button(QStringLiteral("&Supprimer"), "supprimer", this, [this] { Remove(); }));
    actions->addWidget(Button(QStringLiteral("&Monter"), "monter", this, [this] { Move(-1); }));
    actions->addWidget(Button(QStringLiteral("&Descendre"), "descendre", this, [this] { Move(1); }));
    actions->addStretch();

    FFields = new QWidget(this);
    auto* fields = new QFormLayout(FFields);
    FMainText = new QLineEdit(FFields);
    FMainText->setObjectName(QStringLiteral("textePrincipal"));
    FSubText = new QLineEdit(FFields);
    FSubText->setObjectName(QStringLiteral("texteSecondaire"));
    FIcon = new QSpinBox(FFields);
    FIcon->setObjectName(QStringLiteral("icone"));
    FIcon->setRange(-1, 9999);
    FIcon->setSpecialValueText(QStringLiteral("aucune"));
    FChecked = new QCheckBox(QStringLiteral("Cochée"), FFields);
    FChecked->setObjectName(QStringLiteral("cochee"));
    fields->addRow(QStringLiteral("Texte &principal :"), FMainText);
    fields->addRow(QStringLiteral("Texte &secondaire :"), FSubText);
    fields->addRow(QStringLiteral("&Icône :"), FIcon);
    fields->addRow(QString(), FChecked);
    Content()->addWidget(FFields);

    connect(FList, &QListWidget::currentRowChanged, this, [this](int r) { Show(r); });
    connect(FMainText, &QLineEdit::textEdited, this, [this] { Store(); });
    connect(FSubText, &QLineEdit::textEdited, this, [this] { Store(); });
    connect(FIcon, &QSpinBox::valueChanged, this, [this] { Store(); });
    connect(FChecked, &QCheckBox::toggled, this, [this] { Store(); });
    FList->setCurrentRow(FEntries.empty() ? -1 : 0);
    Show(FList->currentRow());
}

QStringList TEntriesDialog::Items() const
{
    QStringList items;
    for (const TImageListBoxEntry& entry : FEntries)
        items << TImageListBox::ItemOf(entry);
    return items;
}

void TEntriesDialog::Show(int Row)
{
    const bool chosen = Row >= 0 && Row < int(FEntries.size());
    const TImageListBoxEntry shown = chosen ? FEntries[std::size_t(Row)] : TImageListBoxEntry {};
    // Filled without taking the fields' own signals for edits.
    const QSignalBlocker blockIcon(FIcon), blockChecked(FChecked);
    FMainText->setText(shown.MainText);
    FSubText->setText(shown.SubText);
    FIcon->setValue(shown.IconIndex);
    FChecked->setChecked(shown.Checked);
    FFields->setEnabled(chosen);
}

void TEntriesDialog::Store()
{
    const int row = FList->currentRow();
    if (row < 0 || row >= int(FEntries.size()))
        return;
    TImageListBoxEntry& entry = FEntries[std::size_t(row)];
    entry.MainText = WithoutTabs(FMainText->text());
    entry.SubText = WithoutTabs(FSubText->text());
    entry.IconIndex = FIcon->value();
    entry.Checked = FChecked->isChecked();
    FList->item(row)->setText(entry.MainText);
}

void TEntriesDialog::Add()
{
    TImageListBoxEntry entry;
    entry.MainText = QStringLiteral("Nouvelle entrée");
    FEntries.push_back(entry);
    FList->addItem(entry.MainText);
    FList->setCurrentRow(int(FEntries.size()) - 1);
    FMainText->setFocus();
    FMainText->selectAll();
}

void TEntriesDialog::Remove()
{
    const int row = FList->currentRow();
    if (row < 0)
        return;
    FEntries.erase(FEntries.begin() + row);
    const std::unique_ptr<QListWidgetItem> gone(FList->takeItem(row));
    FList->setCurrentRow(std::min(row, int(FEntries.size()) - 1));
    Show(FList->currentRow());
}

void TEntriesDialog::Move(int By)
{
    const int row = FList->currentRow();
    const int to = row + By;
    if (row < 0 || to < 0 || to >= int(FEntries.size()))
        return;
    std::swap(FEntries[std::size_t(row)], FEntries[std::size_t(to)]);
    FList->item(row)->setText(FEntries[std::size_t(row)].MainText);
    FList->item(to)->setText(FEntries[std::size_t(to)].MainText);
    FList->setCurrentRow(to);
}

TCellsDialog::TCellsDialog(const QStringList& Cells, QWidget* Parent) : TItemsDialog(Parent)
{
    std::vector<TImageStringGrid::TRow> rows;
    qsizetype columns = 0;
    for (const QString& cells : Cells) {
        rows.push_back(TImageStringGrid::RowOf(cells));
        columns = std::max(columns, rows.back().size());
    }
    FTable = new QTableWidget(int(rows.size()), int(columns), this);
    FTable->setObjectName(QStringLiteral("cellules"));
    for (int r = 0; r < FTable->rowCount(); ++r)
        for (int c = 0; c < FTable->columnCount(); ++c)
            FTable->setItem(r, c, new QTableWidgetItem(rows[std::size_t(r)].value(c)));
    auto* row = new QHBoxLayout;
    Content()->addLayout(row);
    row->addWidget(FTable);
    auto* actions = new QVBoxLayout;
    row->addLayout(actions);
    const auto at = [](int Current, int Count) { return Current < 0 ? Count : Current + 1; };
    actions->addWidget(Button(QStringLiteral("Nouvelle &rangée"), "nouvelleRangee", this, [at, this] {
        FTable->insertRow(at(FTable->currentRow(), FTable->rowCount()));
        FTable->setColumnCount(std::max(FTable->columnCount(), 1));
    }));
    actions->addWidget(Button(QStringLiteral("Supprimer la rangée"), "supprimerRangee", this, [this] {
        if (FTable->currentRow() >= 0)
            FTable->removeRow(FTable->currentRow());
    }));
    actions->addWidget(Button(QStringLiteral("Nouvelle &colonne"), "nouvelleColonne", this, [at, this] {
        FTable->insertColumn(at(FTable->currentColumn(), FTable->columnCount()));
    }));
    actions->addWidget(Button(QStringLiteral("Supprimer la colonne"), "supprimerColonne", this, [this] {
        if (FTable->currentColumn() >= 0)
            FTable->removeColumn(FTable->currentColumn());
    }));
    actions->addStretch();
    resize(520, 320);
}

QStringList TCellsDialog::Items() const
{
    QStringList cells;
    for (int r = 0; r < FTable->rowCount(); ++r) {
        TImageStringGrid::TRow row;
        for (int c = 0; c < FTable->columnCount(); ++c)
            row << WithoutTabs(FTable->item(r, c) ? FTable->item(r, c)->text() : QString());
        cells << TImageStringGrid::CellsOf(row);
    }
    return cells;
}
