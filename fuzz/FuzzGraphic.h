#pragma once
// What the picture fuzz targets share.
#include "fuzz/FuzzSupport.h"
#include "platform/graphics/Graphic.h"

// Reads the data into Graphic through Read (LoadFromData or LoadFromBuiltInData); false when the
// reader refused it, which must have left the graphic as it was: empty.
inline bool Loaded(TGraphic& Graphic, void (TGraphic::*Read)(const QByteArray&), const uint8_t* Data, size_t Size)
{
    try {
        (Graphic.*Read)(BytesOf(Data, Size));
        return true;
    } catch (const EInvalidGraphic&) {
        if (!Graphic.Empty())
            Broken("une image refusée a changé l'image");
        return false;
    }
}
