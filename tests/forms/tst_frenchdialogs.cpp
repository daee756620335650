// Qt's own texts in the program's file dialogs speak French, as the rest of the program does:
// each dialog opened by its button of the real main window, its labels and buttons read.
#include "forms/MainForm.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// What a file dialog says around the program's own title and filter.
struct QtTexts {
    QString LookIn;
    QString FileName;
    QString FileType;
    // Open or Save, whichever button the dialog has, with the ampersand of its shortcut kept.
    QString Accept;
    QString Cancel;
    // Read from the tooltip, not from the button's text.
    QString Back;
};

// Finds the parts by the object names Qt gives them in its own widget dialog. A part that is not
// found leaves its text empty, so the comparison in the test fails instead of a null pointer being
// followed.
QtTexts Read(QWidget* Dialog)
{
    QtTexts texts;
    if (auto* label = Dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
        texts.LookIn = label->text();
    if (auto* label = Dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")))
        texts.FileName = label->text();
    if (auto* label = Dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel")))
        texts.FileType = label->text();
    if (auto* box = Dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        QAbstractButton* accept = box->button(QDialogButtonBox::Open);
        // A dialog that saves has no Open button, and button() then returns null; Save is tried
        // next.
        if (!accept)
            accept = box->button(QDialogButtonBox::Save);
        texts.Accept = accept ? accept->text() : QString();
        if (QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel))
            texts.Cancel = cancel->text();
    }
    if (auto* back = Dialog->findChild<QToolButton*>(QStringLiteral("backButton")))
        texts.Back = back->toolTip();
    return texts;
}

}

class TestFrenchDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir config;

private slots:
    // The folder must be set before the path is stored, and the path stored before a main window
    // is created, since the window reads it at creation.
    void initTestCase()
    {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QVERIFY(TestSupport::StoreVmexPath(QStringLiteral("/outils/vmex.jar")));
    }

    void fileDialogsSpeakFrench_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accept");
        QTest::newRow("Ouvrir") << "IB_Ouvrir"
                                << "Sélection fichier source..."
                                << "&Ouvrir";
        QTest::newRow("Chercher") << "IB_Chercher"
                                  << "Fichier de destination..."
                                  << "&Enregistrer";
        QTest::newRow("Modifier") << "IB_Modifier"
                                  << "Sélectionnez le décompileur..."
                                  << "&Ouvrir";
    }
    // Each row clicks one button of a new main window, reads the dialog from inside its modal
    // loop, cancels it, and compares only once the click has returned.
    void fileDialogsSpeakFrench()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, accept);
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));

        QString seenTitle;
        QtTexts texts;
        // Set up before the click, because a modal dialog holds the click until it is closed. The
        // texts are copied out here, while the dialog still exists.
        TestSupport::WhenModal([&](QWidget* Dialog) {
            seenTitle = Dialog->windowTitle();
            texts = Read(Dialog);
            TestSupport::CancelDialog(Dialog);
        });
        // The point (5, 5) lies inside even the smallest of the three buttons, Modifier, 42 by 12
        // pixels.
        QTest::mouseClick(qobject_cast<QWidget*>(main->FindComponent(button)->AsQObject()), Qt::LeftButton, {},
                          QPoint(5, 5));
        // Comes before the comparisons: had the handler not run, all the texts would be empty and
        // the failure would look like a missing translation.
        QVERIFY(TestSupport::AllAnswered());

        QCOMPARE(seenTitle, title);
        QCOMPARE(texts.LookIn, QStringLiteral("Voir dans :"));
        QCOMPARE(texts.FileName, QStringLiteral("&Nom de fichier :"));
        QCOMPARE(texts.FileType, QStringLiteral("Fichiers de type :"));
        QCOMPARE(texts.Accept, accept);
        QCOMPARE(texts.Cancel, QStringLiteral("Annuler"));
        QCOMPARE(texts.Back, QStringLiteral("Précédent"));
    }
};

ORVALUNE_TEST_MAIN(TestFrenchDialogs)
#include "tst_frenchdialogs.moc"
