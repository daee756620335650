// The design faces when Qt has listed the system's fonts before they were added to the font
// configuration (as a desktop theme may, while the application starts): Qt is then told of
// them itself, and they are still the faces drawn.
#include "platform/graphics/Font.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestLateFaces : public QObject {
    Q_OBJECT

private slots:
    void facesAreDrawnAfterAll_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma");
        QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif");
    }

    void facesAreDrawnAfterAll()
    {
        QFETCH(QString, name);
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("Wine's fonts are not installed");
        TFont font;
        font.SetName(name);
        font.SetHeight(-11);
        QCOMPARE(QFontInfo(font.ToQFont()).family(), name);
        QCOMPARE(QFontDatabase::families().count(name), 1);
    }
};

int main(int argc, char** argv)
{
    const TestSupport::TPrivateHome home;
    QApplication app(argc, argv);
    // Qt reads the configuration and lists its fonts first.
    if (QFontDatabase::families().isEmpty())
        return 1;
    TFont::StartReadingConfiguration();
    TFont::RegisterDesignFaces();
    TestLateFaces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_latefaces.moc"
