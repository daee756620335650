#include "fuzz/FuzzSupport.h"
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>

QByteArray BytesOf(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

void StartGuiApplication(bool Widgets)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit, Qt's own globals are gone before ours would go.
    static QGuiApplication* application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = Widgets ? new QApplication(argc, argv) : new QGuiApplication(argc, argv);
}

namespace {
double ProcessorSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
}

TTimeBudget::TTimeBudget() : FStart(ProcessorSeconds())
{
}

TTimeBudget::~TTimeBudget()
{
    if (ProcessorSeconds() - FStart > 2.0)
        Broken("plus de 2 s de calcul pour une entrée");
}

void Broken(const char* What)
{
    std::fprintf(stderr, "propriété violée : %s\n", What);
    std::abort();
}
