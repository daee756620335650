#pragma once
// Writes a component, its published properties in their declared order and the components it
// owns, as the text form file that TFormReader reads. A property holding its stream default is
// left out, a picture is stored as its graphic's class name and data, an event as the name of
// the handler it was bound to, a reference to another component as that component's name.
#include <QString>

class TComponent;

class TFormWriter {
public:
    static QString WriteComponent(const TComponent* Root);
};
