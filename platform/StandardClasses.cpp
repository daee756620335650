/*
 * Registers the components under two group names; fuzz_formfile.cpp does this before reading any
 * form.
 */
#include "ComponentRegistry.h"
#include "Edit.h"
#include "FileDialog.h"
#include "Image.h"
#include "Label.h"
#include "SpeedButton.h"

void RegisterStandardClasses()
{
    RegisterComponents<TLabel, TEdit, TImage, TSpeedButton>(QStringLiteral("Standard"));
    RegisterComponents<TOpenDialog, TSaveDialog>(QStringLiteral("Dialogues"));
}
