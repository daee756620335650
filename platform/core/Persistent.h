#pragma once
// An object that can copy another of its kind into itself; properties of this kind are owned
// by their control and written by copy.
#include <QObject>

class TPersistent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Copies Source into this object; Source may be null, which empties or resets it.
    virtual void Assign(const TPersistent* Source) = 0;
};
