#pragma once
// Designer's editors of what a control of the pack holds, opened from its task menu: the list
// box's entries as a list, with the fields of the entry chosen beside it, and the grid's cells as
// a table. Each starts from the value of the control's Qt property (items, cells) and gives back
// the value to write to it. A tab typed or pasted into a text becomes a space, since the
// property separates fields and cells by tabs.
#include "controls/ImageListBox.h"
#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

class TItemsDialog : public QDialog {
    Q_OBJECT
public:
    virtual QStringList Items() const = 0;

protected:
    explicit TItemsDialog(QWidget* Parent);
    // Where the editor puts its widgets, above OK and Annuler.
    QVBoxLayout* Content() const { return FContent; }
    static QString WithoutTabs(QString Text);

private:
    QVBoxLayout* FContent;
};

class TEntriesDialog : public TItemsDialog {
    Q_OBJECT
public:
    TEntriesDialog(const QStringList& Items, QWidget* Parent);
    QStringList Items() const override;

private:
    void Show(int Row);
    void Store();
    void Add();
    void Remove();
    void Move(int By);

    std::vector<TImageListBoxEntry> FEntries;
    QListWidget* FList;
    QLineEdit* FMainText;
    QLineEdit* FSubText;
    QSpinBox* FIcon;
    QCheckBox* FChecked;
    QWidget* FFields;
};

class TCellsDialog : public TItemsDialog {
    Q_OBJECT
public:
    TCellsDialog(const QStringList& Cells, QWidget* Parent);
    QStringList Items() const override;

private:
    QTableWidget* FTable;
};
