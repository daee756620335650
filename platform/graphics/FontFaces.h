#pragma once
// Where the faces the windows were designed in come from, between the font code common to every
// system and each system's own: Linux takes Wine's copies through the font configuration, read
// ahead on a thread of its own; Windows has the faces itself.
#include "platform/graphics/FaceTables.h"
#include <QString>
#include <initializer_list>
#include <optional>

class QFile;

namespace FontFaces {

// The folder of Wine's faces where the system needs them; empty where the system has them.
QString DesignFacesFolder();
// Starts whatever the system does ahead of the first font (see TFont::StartReadingConfiguration).
void StartReading();
// Makes the regular design faces known to Qt, with their metrics.
void RegisterRegularFaces();
// The family that draws a regular text of Family: Family itself, unless the system's face of that
// name is one Qt cannot draw at its designed sizes.
QString RegularFamily(const QString& Family);

// Common to every system.
// What the window library reads from the file of a regular face (none for other faces).
std::optional<TWindowsMetrics> RegularMetricsOf(QFile& Face);
// Registers these files of DesignFacesFolder with Qt, noting the metrics of the regular ones.
void RegisterFaces(std::initializer_list<const char*> Files);
void NoteRegularMetrics(const QString& Family, const TWindowsMetrics& Metrics);

}
