// A box with "&Oui" and "&Non" lays them out in the order of the desktop it runs under: the
// affirmative button on the right under GNOME and the desktops that follow it, on the left under
// KDE or under none; the default button, Escape and the results stay the same under every one.
#include "platform/widgets/MessageBox.h"
#include "tests/support/TestSupport.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <algorithm>

class TestButtonOrder : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TestSupport::ClearAnswers(); }

    // Under the program's own desktop: none, unless eachDesktopsOrder started it with one and
    // says which order to expect (ORVALUNE_EXPECTED_ORDER).
    void yesNoBox_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter takes the default") << "Enter" << int(IDYES);
        QTest::newRow("Escape") << "Escape" << int(IDNO);
        QTest::newRow("&Oui clicked") << "&Oui" << int(IDYES);
        QTest::newRow("&Non clicked") << "&Non" << int(IDNO);
    }
    void yesNoBox()
    {
        QFETCH(QString, answer);
        QStringList leftToRight;
        QString byDefault;
        TestSupport::WhenModal([&](QWidget* Modal) {
            auto* box = qobject_cast<QMessageBox*>(Modal);
            QVERIFY(box);
            QList<QAbstractButton*> buttons = box->buttons();
            std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            for (QAbstractButton* button : buttons)
                leftToRight << button->text();
            byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (answer == u"Enter")
                TestSupport::PressKey(Modal, Qt::Key_Return);
            else if (answer == u"Escape")
                TestSupport::PressKey(Modal, Qt::Key_Escape);
            else
                TestSupport::ClickButton(Modal, answer);
        });
        const int result = ShowMessageBox(QStringLiteral("Souhaitez-vous continuer ?"), QStringLiteral("Information"),
                                          MB_YESNO | MB_ICONINFORMATION);
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(leftToRight.join(u'|'), qEnvironmentVariable("ORVALUNE_EXPECTED_ORDER", QStringLiteral("&Oui|&Non")));
        QCOMPARE(byDefault, QStringLiteral("&Oui"));
        QTEST(result, "result");
    }

    // Each desktop's order, in a run of yesNoBox of its own started under that desktop.
    void eachDesktopsOrder_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("order");
        QTest::newRow("GNOME") << "GNOME"
                               << "&Non|&Oui";
        QTest::newRow("XFCE") << "XFCE"
                              << "&Non|&Oui";
        QTest::newRow("KDE") << "KDE"
                             << "&Oui|&Non";
        QTest::newRow("none") << ""
                              << "&Oui|&Non";
    }
    void eachDesktopsOrder()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, order);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVALUNE_TEST_DESKTOP"), desktop);
        environment.insert(QStringLiteral("ORVALUNE_EXPECTED_ORDER"), order);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("yesNoBox")});
        QVERIFY(run.waitForFinished(120000));
        const QByteArray said = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
        QVERIFY2(said.contains("Totals: 6 passed, 0 failed"), said.constData());
    }
};

ORVALUNE_TEST_MAIN(TestButtonOrder)
#include "tst_x11_buttonorder.moc"
