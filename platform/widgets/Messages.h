#pragma once
// The window messages that forms dispatch to their own handlers.
#include <cstdint>

constexpr unsigned WM_NCHITTEST = 0x84;
constexpr std::intptr_t HTCLIENT = 1;
constexpr std::intptr_t HTCAPTION = 2;

struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};
