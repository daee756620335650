// The edit field: made in the font it shows, without touching the application's font that
// dialogs and message boxes are drawn in, and editable as any field.
#include "platform/graphics/Font.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void applicationFontStaysAsItWas()
    {
        const QFont before = QGuiApplication::font();
        TForm form(nullptr);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        QCOMPARE(QGuiApplication::font(), before);
        QCOMPARE(QGuiApplication::font().resolveMask(), before.resolveMask());
        // What a window made afterwards, a message box for one, is drawn in.
        QWidget later;
        QCOMPARE(later.font(), before);
    }

    void lineShowsTheFieldsFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::newRow("the field's default") << QStringLiteral("MS Sans Serif") << -11;
        QTest::newRow("a font of its own") << QStringLiteral("Tahoma") << -13;
    }

    void lineShowsTheFieldsFont()
    {
        QFETCH(QString, name);
        QFETCH(int, height);
        TFont font;
        font.SetName(name);
        font.SetHeight(height);
        TEdit field(nullptr);
        field.SetFont(&font);
        QCOMPARE(field.FocusWidget()->font(), font.ToQFont());
    }

    void typedTextIsTheFieldsText()
    {
        TForm form(nullptr);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        field->SetBounds(0, 0, 120, 19);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        field->FocusWidget()->setFocus();
        QTest::keyClicks(field->FocusWidget(), QStringLiteral("carte.bsp"));
        QCOMPARE(field->Text(), QStringLiteral("carte.bsp"));
    }
};

ORVALUNE_TEST_MAIN(TestEdit)
#include "tst_edit.moc"
