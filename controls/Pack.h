#pragma once
// The pack as a whole: its five controls, each with what a form designer shows of it, and their
// registration on the palette page "Perso". A new control is one row of Pack().
#include "platform/widgets/GraphicControl.h"
#include <QString>
#include <vector>

struct TPackControl {
    const QMetaObject* Meta; // the class, its name and published properties
    QString Header;          // as a program includes it
    QString ToolTip;         // one line
    QString WhatsThis;       // a few sentences
    TGraphicControl* (*Create)(TOwnerOrParent Creator);
};

// In palette order.
const std::vector<TPackControl>& Pack();

QString PackPalettePage();

// Registers every control of the pack on the palette page, so that form files can name them.
void RegisterPack();
