// Reading the font configuration on a thread of its own, started before anything else of Qt: the
// thread that starts the reading is Qt's main thread, even when another thread (the reading's own,
// with its file) makes a Qt object first. Qt otherwise warns that the application was not made in
// the main thread, and its event loop may no longer wake for the window system's events.
#include "platform/graphics/Font.h"
#include "platform/widgets/Application.h"
#include "tests/support/TestSupport.h"
#include <QTest>
#include <QTimer>
#include <future>
#include <thread>

namespace {
QStringList warnings;

void Keep(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    if (Type != QtDebugMsg && Type != QtInfoMsg)
        warnings << Text;
}
}

class TestConfigurationThread : public QObject {
    Q_OBJECT

private slots:
    void applicationIsMadeInTheMainThread()
    {
        QVERIFY2(!warnings.join(u'\n').contains(QLatin1String("main() thread")), qPrintable(warnings.join(u'\n')));
    }

    void eventLoopRuns()
    {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }
};

int main(int argc, char** argv)
{
    const TestSupport::TPrivateHome home;
    qInstallMessageHandler(Keep);
    TFont::StartReadingConfiguration();
    // Another thread makes a Qt object first, as the reading thread may, and lives on while the
    // application is made.
    std::promise<void> made, done;
    std::thread other([&] {
        const QObject object;
        made.set_value();
        done.get_future().wait();
    });
    made.get_future().wait();
    int status = 1;
    {
        TQtApplication qtApp(argc, argv);
        done.set_value();
        other.join();
        qInstallMessageHandler(nullptr);
        TestConfigurationThread test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_configurationthread.moc"
