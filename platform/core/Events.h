#pragma once
// The two event types of the window library. Each is a std::function taking the sender first;
// MethodName names the owner's handler when the event was bound from a form file, so that a
// writer can store it again.
#include "platform/core/Object.h"
#include <QFlags>
#include <QMetaType>
#include <functional>

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held, plus the double-click flag, as the window library's set.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

template <typename Signature>
struct TEvent : std::function<Signature> {
    using std::function<Signature>::function;
    using std::function<Signature>::operator=;
    TEvent() = default;
    TEvent(std::function<Signature> Handler, QString Method)
        : std::function<Signature>(std::move(Handler)), MethodName(std::move(Method))
    {
    }
    QString MethodName;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

Q_DECLARE_METATYPE(TObject*)
Q_DECLARE_METATYPE(TMouseButton)
Q_DECLARE_METATYPE(TShiftState)
Q_DECLARE_METATYPE(TNotifyEvent)
Q_DECLARE_METATYPE(TMouseEvent)
Q_DECLARE_METATYPE(TMouseMoveEvent)
