#pragma once
// Where this system installs Java, for the Java finder (JavaFinder.h).
#include <QString>
#include <QStringList>

// The folders that may each hold a Java: sub-folders of /usr/lib/jvm; on Windows those the
// installers name in the registry and those under Program Files. Not checked, nor ordered.
QStringList SystemJavaHomes();
// The sub-folders of Folder, each of which may hold a Java.
QStringList JavaHomesIn(const QString& Folder);
// Those places as the user is told of them, to end "aucun programme "java" ... ni dans ".
QString SystemJavaPlacesText();
