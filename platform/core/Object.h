#pragma once
// Root of every object that can be the sender of an event.
#include <QString>

class TObject {
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const = 0;
};
