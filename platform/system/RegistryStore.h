#pragma once
// Where the settings lie on a system without a registry of its own: a key is a folder under the
// settings root (a leading "Software" component is dropped), and its values live in one text file
// there, each with its type, replaced whole on every write. Tests that prepare a store by hand
// find it here.
#include <QString>

namespace RegistryStore {

// $XDG_CONFIG_HOME when absolute, else ~/.config.
QString RootPath();
// The values file in each key's folder.
extern const QString ValuesFileName;

}
