// The edit field: made in the font it shows, without touching the application's font that
// dialogs and message boxes are drawn in, and editable as any field.
#include "platform/graphics/Font.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <utility>

// Each check builds its own form or field and goes through the field's public calls, reaching the
// inner line edit with FocusWidget() for its font, its pixels or its keyboard input.
class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void applicationFontStaysAsItWas()
    {
        // Taken before the form and the field exist, so that a change made by either constructor
        // or by SetParent shows in the comparisons below.
        const QFont before = QGuiApplication::font();
        TForm form(nullptr);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        QCOMPARE(QGuiApplication::font(), before);
        // QFont's equality leaves out the resolve mask, which records the attributes set
        // explicitly. An equal font with another mask would pass the line above, yet change what
        // widgets inherit.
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
        // Neither owner nor parent is given, and nothing is shown: the font must reach the inner
        // widget through SetFont alone. The TFont is declared first and so outlives the field.
        TEdit field(nullptr);
        field.SetFont(&font);
        QCOMPARE(field.FocusWidget()->font(), font.ToQFont());
    }

    // A field looks exactly as a line edit that a style sheet gives the designed look: flat, a
    // one-pixel black frame on white and a pixel either side of the text; in 3-D, the style's
    // frame. In every state that shows: with or without focus, text, selection, scrolled,
    // disabled.
    void looksAsDesigned_data()
    {
        QTest::addColumn<bool>("ctl3D");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("flat") << false
                              << QStringLiteral("QLineEdit { border: 1px solid #000000; background: #FFFFFF;"
                                                " color: #722622; padding: 0px 1px; }");
        QTest::newRow("3-D") << true << QStringLiteral("QLineEdit { color: #722622; }");
    }

    // Draws the field and a plain styled line edit of the same size, font and state, and compares
    // them pixel by pixel. Both live in one form and take the focus in turn.
    void looksAsDesigned()
    {
        QFETCH(bool, ctl3D);
        QFETCH(QString, sheet);
        TForm form(nullptr);
        form.resize(300, 100);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        TFont font;
        // The red byte is the lowest here: 0x222672 is red 0x72, green 0x26, blue 0x22, the
        // sheets' #722622.
        font.SetColor(TColor(0x222672));
        field->SetFont(&font);
        field->SetCtl3D(ctl3D);
        field->SetBounds(10, 10, 209, 19);
        // The cast is unchecked: it holds only while the field's focus widget is a QLineEdit.
        auto* line = static_cast<QLineEdit*>(field->FocusWidget());
        auto* designed = new QLineEdit(&form);
        designed->setFont(font.ToQFont());
        designed->setStyleSheet(sheet);
        designed->setGeometry(10, 50, 209, 19);
        // A third widget to hold the focus, so that neither line edit has it in the unfocused
        // shots.
        auto* elsewhere = new QWidget(&form);
        elsewhere->setGeometry(250, 80, 10, 10);
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QString path = QStringLiteral("/home/utilisateur/jeux/steamapps/common/Counter-Strike Source/"
                                            "cstrike/maps/de_dust2_très_long.bsp");
        const std::pair<const char*, std::function<void(QLineEdit*)>> states[] = {
            {"empty", [](QLineEdit*) {}},
            {"text", [](QLineEdit* l) { l->setText(QStringLiteral("C:/cartes/àéèçù «de_dust2».bsp")); }},
            {"selection",
             [](QLineEdit* l) {
                 l->setText(QStringLiteral("de_dust2.bsp"));
                 // Six characters from index 3: "dust2." is selected, with plain text left on both
                 // sides.
                 l->setSelection(3, 6);
             }},
            {"scrolled to its end",
             [&](QLineEdit* l) {
                 // The path is far wider than the 209 px field, so moving the cursor to its end,
                 // without selecting, scrolls the text.
                 l->setText(path);
                 l->end(false);
             }},
            {"disabled",
             [](QLineEdit* l) {
                 l->setText(QStringLiteral("abc"));
                 l->setEnabled(false);
             }},
        };
        // Line is put into the state, Shown is grabbed: for the field these differ, as its frame
        // belongs in the picture too. The reset undoes what the previous shot left, such as a
        // disabled line or a selection, and the state comes last so that taking the focus cannot
        // alter it.
        const auto shot = [&](QLineEdit* Line, QWidget* Shown, bool Focused, const auto& State) {
            elsewhere->setFocus();
            Line->setEnabled(true);
            Line->setText(QString());
            if (Focused)
                Line->setFocus();
            State(Line);
            QCoreApplication::processEvents();
            // One common format without alpha, so that the comparison depends on colours alone.
            return Shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (const auto& [name, state] : states) {
            // Five states, each with and without focus, give ten pairs of pictures for each row of
            // the table.
            for (bool focused : {false, true}) {
                const QImage ours = shot(line, field, focused, state);
                const QImage expected = shot(designed, designed, focused, state);
                QVERIFY2(ours == expected, qPrintable(QStringLiteral("%1, %2").arg(
                                               QLatin1String(name),
                                               focused ? QStringLiteral("focused") : QStringLiteral("not focused"))));
            }
        }
    }

    void typedTextIsTheFieldsText()
    {
        TForm form(nullptr);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        field->SetBounds(0, 0, 120, 19);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The keys go to the inner widget, not to the field around it, so Text() has to report
        // what was typed there.
        field->FocusWidget()->setFocus();
        QTest::keyClicks(field->FocusWidget(), QStringLiteral("carte.bsp"));
        QCOMPARE(field->Text(), QStringLiteral("carte.bsp"));
    }
};

ORVALUNE_TEST_MAIN(TestEdit)
#include "tst_edit.moc"
