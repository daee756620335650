#pragma once
// What the fuzz targets share: the data as Qt holds it, and the application some readers need.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

// A deep copy: a reader may keep the bytes beyond the call.
QByteArray BytesOf(const uint8_t* Data, size_t Size);
// A GUI application on Qt's offscreen platform, made once; widgets need it, pixmaps too.
void StartGuiApplication(bool Widgets);
// Stops the run as a crash does, so that libFuzzer keeps the input: a property the reader broke.
[[noreturn]] void Broken(const char* What);

// Held for the reading of one input: an input that took more than 2 s of processor time is broken.
// Processor time, not the clock's: a machine busy with other work does not make a reader slow.
class TTimeBudget {
public:
    TTimeBudget();
    ~TTimeBudget();
    TTimeBudget(const TTimeBudget&) = delete;
    TTimeBudget& operator=(const TTimeBudget&) = delete;

private:
    double FStart;
};
