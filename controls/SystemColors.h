#pragma once
// The system colours by name, for the Qt-typed views. A QColor cannot hold a system colour, so
// beside each colour view a control has a companion naming the system colour it holds; Designer
// offers the names as a choice and uic writes them as SystemColors::clBtnFace and its kin.
#include "platform/graphics/Color.h"
#include <QObject>

namespace SystemColors {
Q_NAMESPACE
// Each named by its form-file name, with its system colour index as value; NoSystemColor is a
// plain colour, which the colour view beside sets. Held in an int, so that a number naming no
// system colour, as Qt's property system may pass one, is a value Choose can refuse.
enum TSystemColor : int {
    NoSystemColor = -1,
    clWindow = 5,
    clWindowText = 8,
    clHighlight = 13,
    clHighlightText = 14,
    clBtnFace = 15,
    clBtnShadow = 16,
    clGrayText = 17,
};
Q_ENUM_NS(TSystemColor)

// The system colour Color is, or NoSystemColor for a plain one.
TSystemColor NameOf(TColor Color);
// The colour that choosing Name makes of Current: that system colour; for NoSystemColor, a
// system colour becomes the plain colour it shows and a plain one stays. A value that names no
// system colour leaves Current as it is.
TColor Choose(TColor Current, TSystemColor Name);
}
