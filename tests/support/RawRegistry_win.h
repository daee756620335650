#pragma once
// The registry as the Windows tests write it by hand, bytes and type as given (a text without its
// final zero, a number where a text is expected), under the current user's hive, which is the
// test's own key (TestEnvironment_win.cpp). For the *_win.cpp files alone.
#include <QByteArray>
#include <QString>

namespace TestSupport {

// Type is a REG_ constant; Key is made when missing.
bool SetRawValue(const QString& Key, const QString& Name, unsigned long Type, const QByteArray& Data);

}
