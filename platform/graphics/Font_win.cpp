#include "platform/graphics/FontFaces.h"

// Windows has Tahoma and MS Sans Serif of its own, and lists its fonts quickly: nothing to add and
// nothing to read ahead. Their metrics are read from the faces Qt loads.
QString FontFaces::DesignFacesFolder()
{
    return QString();
}

void FontFaces::StartReading()
{
}

void FontFaces::RegisterRegularFaces()
{
}
