// Opening a map without the Ouvrir dialog: named on the command line (open with), or dropped
// on the main window from a file manager, through real drag and drop events with real URLs; and a
// map whose name is not text, refused alike whichever way it comes, the Ouvrir dialog's too.
#include "forms/MainForm.h"
#include "platform/system/CommandLine.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

class TestOpenDrop : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    // Declared after FDir, so that it is destroyed first even without cleanup: the window never
    // outlives the folder its fields point into.
    std::unique_ptr<TMainForm> FForm;

    // A path in the test's folder as the system writes it.
    QString In(const QString& Name) const { return QDir::toNativeSeparators(FDir->path() + u'/' + Name); }
    QString Source() const { return FForm->E_Source->Text(); }
    QString Destination() const { return FForm->E_Destination->Text(); }

    // The drag, as a file manager offers it: text/uri-list, copy or move.
    struct TDragOutcome {
        bool Entered = false;
        bool Moved = false;
        bool Dropped = false;
    };
    // Sends enter, move and drop in the order of a real drag, which matters because Qt directs the
    // later events by the widget that accepted the enter. It reports the three answers instead of
    // checking them: a failed QVERIFY here would leave only this helper, not the test.
    TDragOutcome Drag(QWidget* Target, const QList<QUrl>& Urls)
    {
        // The events keep only a pointer to this data, so it must live until the last one is sent.
        QMimeData data;
        data.setUrls(Urls);
        const QPoint at = Target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        TDragOutcome outcome;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        // Refused beforehand, here and for the two other events, so that an accepted state
        // afterwards can only come from a handler.
        enter.ignore();
        QApplication::sendEvent(Target, &enter);
        outcome.Entered = enter.isAccepted();
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        QApplication::sendEvent(Target, &move);
        outcome.Moved = move.isAccepted();
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(Target, &drop);
        outcome.Dropped = drop.isAccepted();
        return outcome;
    }

private slots:
    void initTestCase()
    {
        // A decompiler location is set, so the window shows without its first-start question.
        QVERIFY(TestSupport::StoreVmexPath(QStringLiteral("/outils/vmex.jar")));
    }

    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // Two names differ only in case, so they are separate files only where the file system
        // tells case apart. "carte" is created without an extension, and no "carte.bsp" exists
        // beside it.
        for (const char* name : {"niveau.bsp", "NIVEAU.BSP", "autre.bsp", "notes.txt", "carte"})
            QVERIFY(TestSupport::MakeFile(In(QString::fromUtf8(name))));
        // A folder with a map's extension: the name alone is not enough to be taken as a map.
        QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("dossier.bsp")));
        FForm = std::make_unique<TMainForm>(Application);
        FForm->Show();
    }

    // QtTest runs this after a failed check too, so a test that stops halfway leaves nothing to
    // the next.
    void cleanup()
    {
        TestSupport::ClearAnswers();
        FForm.reset();
        FDir.reset();
    }

    void openWithTakesTheFileAsOuvrirDoes_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("destinationBefore");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("map") << "niveau.bsp"
                             << ""
                             << "niveau.bsp"
                             << "niveau_d.vmf";
        QTest::newRow("capitals") << "NIVEAU.BSP"
                                  << ""
                                  << "NIVEAU.BSP"
                                  << "NIVEAU_d.vmf";
        // The existing file is "carte", yet the source field must read "carte.bsp", and the
        // destination is derived from that: "carte_d.vmf".
        QTest::newRow("no extension") << "carte"
                                      << ""
                                      << "carte.bsp"
                                      << "carte_d.vmf";
        // A destination already filled in is not replaced by the derived "niveau_d.vmf".
        QTest::newRow("destination kept") << "niveau.bsp"
                                          << "autre.vmf"
                                          << "niveau.bsp"
                                          << "autre.vmf";
    }
    void openWithTakesTheFileAsOuvrirDoes()
    {
        QFETCH(QString, named);
        QFETCH(QString, destinationBefore);
        QFETCH(QString, source);
        QFETCH(QString, destination);
        // In would turn an empty value into the folder's path, and the field would no longer be
        // empty.
        if (!destinationBefore.isEmpty())
            FForm->E_Destination->SetText(In(destinationBefore));
        FForm->OpenSource(In(named));
        QCOMPARE(Source(), In(source));
        QCOMPARE(Destination(), In(destination));
    }

    // A file manager starts the program from anywhere: a relative name is made absolute.
    void openWithRelativeName()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FDir->path()));
        FForm->OpenSource(QStringLiteral("niveau.bsp"));
        // The current directory belongs to the whole process. It is put back before the
        // comparisons, since a failed one returns at once and would leave later tests in a removed
        // folder.
        QDir::setCurrent(before);
        QCOMPARE(Source(), In(QStringLiteral("niveau.bsp")));
        QCOMPARE(Destination(), In(QStringLiteral("niveau_d.vmf")));
    }

    void openWithRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << "absente.bsp";
        QTest::newRow("folder") << "dossier.bsp";
        QTest::newRow("empty") << "";
    }
    void openWithRefusesWhatIsNotAFile()
    {
        QFETCH(QString, named);
        // The empty row must reach OpenSource as an empty string; through In it would only repeat
        // the folder case.
        const QString path = named.isEmpty() ? named : In(named);
        TestSupport::BoxSeen seen;
        // The answer is set up before OpenSource, because a modal box holds that call until it is
        // closed.
        TestSupport::WhenModal([&seen](QWidget* Box) {
            seen = TestSupport::Describe(Box);
            TestSupport::ClickButton(Box, QStringLiteral("OK"));
        });
        FForm->OpenSource(path);
        // Checked first: unless the box was met, seen holds nothing worth comparing.
        QVERIFY(TestSupport::AllAnswered());
        QCOMPARE(seen.Title, QStringLiteral("Erreur"));
        QCOMPARE(seen.Text,
                 QStringLiteral("Impossible d'ouvrir la carte \"%1\" : ce n'est pas un fichier existant.").arg(path));
        QCOMPARE(seen.Icon, int(QMessageBox::Critical));
        QCOMPARE(Source(), QString());
        QCOMPARE(Destination(), QString());
    }

    // A name that is not UTF-8 (made on a system that writes another encoding), named on the
    // command line, dropped on the window or chosen in the Ouvrir dialog (typed as it is shown,
    // since Qt lists no such file): it is no text the program can open a file by, and one box
    // says why, never that the file is not found; the other maps named with it are taken. Dropped,
    // a name that is no map's is refused at the drag, as any other.
    void aNameThatIsNotTextIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArrayList>("named"); // the names' bytes, in the test's folder
        QTest::addColumn<QString>("box");          // {1}, {2}: the names as shown; empty: none
        QTest::addColumn<QString>("source");
        const QString one
            = QStringLiteral("Impossible d'ouvrir la carte \"{1}\" : son nom n'est pas écrit en UTF-8, le "
                             "codage des noms de fichiers du système.\nRenommez-la pour pouvoir l'ouvrir.");
        const QString two = QStringLiteral("Impossible d'ouvrir ces cartes : leur nom n'est pas écrit en UTF-8, le "
                                           "codage des noms de fichiers du système.\nRenommez-les pour pouvoir les "
                                           "ouvrir.\n{1}\n{2}");
        for (const char* how : {"command line", "drop", "dialog"}) {
            QTest::addRow("%s, alone", how) << how << QByteArrayList {"carte\xe9.bsp"} << one << "";
            QTest::addRow("%s, with a map that is text", how)
                << how << QByteArrayList {"carte\xe9.bsp", "niveau.bsp"} << one << "niveau.bsp";
            QTest::addRow("%s, two of them", how)
                << how << QByteArrayList {"carte\xe9.bsp", "\xff\xfe.bsp"} << two << "";
        }
        QTest::newRow("drop, not a map") << "drop" << QByteArrayList {"notes\xe9.txt"} << ""
                                         << "";
    }
    void aNameThatIsNotTextIsRefusedWithItsReason()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names files in UTF-16: every name is text");
#endif
        QFETCH(QString, how);
        QFETCH(QByteArrayList, named);
        QFETCH(QString, box);
        QFETCH(QString, source);
        const QByteArray folder = QFile::encodeName(FDir->path()) + '/';
        std::vector<QByteArray> made;
        // Qt cannot remove a file whose name it cannot read: the temporary folder could not go.
        const auto remove = qScopeGuard([&made] {
            for (const QByteArray& path : made)
                ::unlink(path.constData());
        });
        QStringList shown;
        for (const QByteArray& name : named) {
            if (QFile::exists(In(QString::fromUtf8(name))))
                continue;
            made.push_back(folder + name);
            // The file is there: only its name cannot be read as text.
            const int fd = ::open(made.back().constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
            shown << QFile::decodeName(made.back());
            QVERIFY(!QFileInfo::exists(shown.back()));
        }
        for (int i = 0; i < shown.size(); ++i)
            box.replace(QStringLiteral("{%1}").arg(i + 1), shown[i]);
        TestSupport::BoxSeen seen;
        const auto answer = [&seen] {
            TestSupport::WhenModal([&seen](QWidget* Box) {
                seen = TestSupport::Describe(Box);
                TestSupport::ClickButton(Box, QStringLiteral("OK"));
            });
        };
        if (how == u"command line") {
            std::vector<QByteArray> arguments {"orvalune"};
            for (const QByteArray& name : named)
                arguments.push_back(folder + name);
            std::vector<char*> argv;
            for (QByteArray& argument : arguments)
                argv.push_back(argument.data());
            QStringList notText;
            const QStringList words = CommandLineArguments(int(argv.size()), argv.data(), &notText);
            answer();
            FForm->OpenSources(words, notText);
        } else if (how == u"drop") {
            QList<QUrl> urls;
            for (const QByteArray& name : named)
                urls << QUrl::fromEncoded("file://" + (folder + name).toPercentEncoding("/"));
            if (!box.isEmpty())
                answer();
            const TDragOutcome outcome = Drag(FForm.get(), urls);
            QCOMPARE(outcome.Entered, !box.isEmpty());
            QCOMPARE(outcome.Dropped, !box.isEmpty());
        } else {
            QStringList names;
            for (const QByteArray& name : named)
                names << QFile::decodeName(name);
            bool focused = false, confirmed = false;
            // Pasted into the field, as a user pastes the name a file manager shows: Qt rewrites a
            // field that has not the focus from its list.
            TestSupport::WhenModal([&](QWidget* Dialog) {
                auto* dialog = qobject_cast<QFileDialog*>(Dialog);
                auto* field = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(dialog && field);
                dialog->setDirectory(FDir->path());
                dialog->activateWindow();
                field->setFocus();
                focused = QTest::qWaitFor([field] { return field->hasFocus(); });
                field->insert(names.size() == 1 ? names[0] : u'"' + names.join(QStringLiteral("\" \"")) + u'"');
                TestSupport::ConfirmDialog(Dialog);
                // A dialog that would not take the name is shut, so that the test fails rather than waits.
                confirmed = !Dialog->isVisible();
                if (!confirmed)
                    TestSupport::CancelDialog(Dialog);
            });
            answer();
            QTest::mouseClick(FForm->IB_Ouvrir, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY2(focused, "the dialog's field took no focus");
            QVERIFY2(confirmed, "the dialog did not take the name");
        }
        if (box.isEmpty()) {
            QCOMPARE(seen.Title, QString());
        } else {
            QVERIFY(TestSupport::AllAnswered());
            QCOMPARE(seen.Title, QStringLiteral("Erreur"));
            QCOMPARE(seen.Text, box);
            QCOMPARE(seen.Icon, int(QMessageBox::Critical));
        }
        QCOMPARE(Source(), source.isEmpty() ? QString() : In(source));
    }

    void dropOneMapTakesIt_data()
    {
        QTest::addColumn<bool>("onField");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("destination");
        QTest::newRow("on the window") << false << "niveau.bsp"
                                       << "niveau_d.vmf";
        QTest::newRow("capitals") << false << "NIVEAU.BSP"
                                  << "NIVEAU_d.vmf";
        // An edit would paste the address as text; the window takes the file instead.
        QTest::newRow("over the destination field") << true << "autre.bsp"
                                                    << "autre_d.vmf";
    }
    void dropOneMapTakesIt()
    {
        QFETCH(bool, onField);
        QFETCH(QString, dropped);
        QFETCH(QString, destination);
        // Dropping on the destination field must still fill the source: "autre.bsp" goes there,
        // and the destination receives "autre_d.vmf".
        QWidget* target = onField ? FForm->E_Destination->FocusWidget() : FForm.get();
        const TDragOutcome outcome = Drag(target, {QUrl::fromLocalFile(In(dropped))});
        QVERIFY(outcome.Entered);
        QVERIFY(outcome.Moved);
        QVERIFY(outcome.Dropped);
        QCOMPARE(Source(), In(dropped));
        QCOMPARE(Destination(), In(destination));
    }

    // Refused at the drag, so the pointer shows it; a drop that comes anyway takes nothing.
    void dropRefusals_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("not a map") << QStringList {"notes.txt"};
        // Stricter than OpenSource, which takes this same file and adds the extension.
        QTest::newRow("no extension") << QStringList {"carte"};
        // One unsuitable item refuses the whole drag; the map beside it is not picked out.
        QTest::newRow("a map and a text") << QStringList {"niveau.bsp", "notes.txt"};
        QTest::newRow("a folder") << QStringList {"dossier.bsp"};
        QTest::newRow("missing") << QStringList {"absente.bsp"};
        QTest::newRow("not local") << QStringList {"https://example.org/niveau.bsp"};
        QTest::newRow("map and web address") << QStringList {"niveau.bsp", "https://example.org/autre.bsp"};
        QTest::newRow("nothing") << QStringList {};
    }
    void dropRefusals()
    {
        QFETCH(QStringList, urls);
        QList<QUrl> list;
        // A colon marks a full address, kept as it is; other names become local files in the test
        // folder.
        for (const QString& url : urls)
            list.append(url.contains(u':') ? QUrl(url) : QUrl::fromLocalFile(In(url)));
        // Both passes use the same window, so the first must leave the fields empty for the
        // second. The cast gives the list a single element type, without which it would not
        // compile.
        for (QWidget* target : {static_cast<QWidget*>(FForm.get()), FForm->E_Source->FocusWidget()}) {
            const TDragOutcome outcome = Drag(target, list);
            QVERIFY(!outcome.Entered);
            QVERIFY(!outcome.Moved);
            QVERIFY(!outcome.Dropped);
            QCOMPARE(Source(), QString());
            QCOMPARE(Destination(), QString());
        }
    }

    // Text dragged over a field is the field's business, not the window's.
    void textStillGoesToTheField()
    {
        QMimeData data;
        data.setText(QStringLiteral("texte"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        // The enter alone is sent: its acceptance shows that the window's handling of files has
        // not taken text away from the field.
        QApplication::sendEvent(FForm->E_Source->FocusWidget(), &enter);
        QVERIFY(enter.isAccepted());
    }
};

ORVALUNE_TEST_MAIN(TestOpenDrop)
#include "tst_opendrop.moc"
