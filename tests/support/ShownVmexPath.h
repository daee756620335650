#pragma once
// The decompiler's location as a main window holds it, read where the user finds it: the tooltip
// of its Modifier button.
#include "forms/MainForm.h"

namespace TestSupport {

inline QString ShownVmexPath(const TMainForm& Form)
{
    const QString hint = Form.IB_Modifier->Hint();
    const QString shown = QStringLiteral("Décompileur vmex : ");
    if (!hint.startsWith(shown) || hint == shown + QStringLiteral("non défini"))
        return {};
    return hint.mid(shown.size());
}

}
