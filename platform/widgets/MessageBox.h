#pragma once
// Modal message boxes with the window library's buttons, icons and results, centred on the screen.
#include <QPointer>
#include <QString>
#include <QWidget>

enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = MB_ICONERROR,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A box that whoever shows it may take back while it is up, once what it asks about is over: it
// then closes as if closed by its window, giving IDCANCEL.
class TBoxWithdrawal {
public:
    bool Showing() const { return !FBox.isNull(); }
    void Withdraw();

private:
    friend int ShowMessageBox(const QString&, const QString&, unsigned, TBoxWithdrawal*);
    QPointer<QWidget> FBox;
};

// Buttons "OK", or "&Oui" and "&Non": "&Oui" is the default (Enter) unless MB_DEFBUTTON2 makes it
// "&Non"; "&Non" answers Escape. Returns IDOK, IDYES or IDNO for a button, IDCANCEL when the box
// is closed any other way or withdrawn.
int ShowMessageBox(const QString& Text, const QString& Caption, unsigned Flags, TBoxWithdrawal* Withdrawal = nullptr);

// The program's error box: "Erreur", the error icon, one button "OK".
void ShowError(const QString& Text);
// A question in an information box, "&Non" being the default: true for "&Oui".
bool AskYesNo(const QString& Text, TBoxWithdrawal* Withdrawal = nullptr);
