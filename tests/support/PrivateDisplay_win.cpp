#include "tests/support/PrivateDisplay.h"

namespace TestSupport {

// Windows has one window system, shared: under Wine, the test script gives it an X server of its
// own (Xvfb) before any test starts.
TPrivateDisplay::TPrivateDisplay(QSize, const QString&)
{
}

TPrivateDisplay::~TPrivateDisplay() = default;

}
