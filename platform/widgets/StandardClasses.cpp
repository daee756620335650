/*
 * Registers the component classes under three group names, through one variadic template call for
 * each group. A class has to be listed here to be registered by this function.
 */
#include "platform/widgets/StandardClasses.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpeedButton.h"

void RegisterStandardClasses()
{
    RegisterComponents<TLabel, TEdit, TImage, TSpeedButton>(QStringLiteral("Standard"));
    RegisterComponents<TOpenDialog, TSaveDialog>(QStringLiteral("Dialogues"));
    RegisterComponents<TImageList>(QStringLiteral("Win32"));
}
