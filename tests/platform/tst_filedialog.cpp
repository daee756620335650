// The real open and save dialogs, under the C locale as on a machine with no language set: their
// columns show the French headers, sizes, dates and types whole, the dates and sizes written in
// French, and a file picked in the list is the file chosen.
#include "platform/widgets/FileDialog.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

namespace {

// A file of that size, last changed at that time (local time).
bool MakeFile(const QString& Path, qint64 Size, const QDateTime& Changed)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(Size, 'x')) != Size)
        return false;
    // Written first: the write itself would change the time when flushed.
    file.close();
    return file.open(QIODevice::ReadOnly) && file.setFileTime(Changed, QFileDevice::FileModificationTime);
}

struct Row {
    QString Name;
    QString Size;
    QString Type;
    QString Date;
};

}

class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    void columnsShowFrenchWhole_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void columnsShowFrenchWhole()
    {
        QFETCH(bool, save);
        const QString folder = TestSupport::PrivateFolder(QStringLiteral("cartes"));
        const QDateTime march(QDate(2021, 3, 5), QTime(14, 7));
        const QDateTime december(QDate(2019, 12, 28), QTime(23, 59));
        QVERIFY(MakeFile(folder + QStringLiteral("/niveau.bsp"), 0, march));
        QVERIFY(MakeFile(folder + QStringLiteral("/notes.txt"), 1536, december));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sous-dossier")));

        std::unique_ptr<TOpenDialog> dialog(save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
        dialog->SetFilter(QStringLiteral("Tous les fichiers (*)|*"));
        dialog->SetFileName(folder + QStringLiteral("/niveau.bsp"));

        QStringList headers, cut;
        QList<Row> rows;
        bool fits = false;
        TestSupport::WhenModal([&](QWidget* Modal) {
            auto* tree = Modal->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(tree);
            QAbstractItemModel* model = tree->model();
            const QModelIndex root = tree->rootIndex();
            QVERIFY(QTest::qWaitFor([&] { return model->rowCount(tree->rootIndex()) == 3; }));
            // The type column follows the folder's types once they are read.
            QTest::qWait(100);
            QHeaderView* header = tree->header();
            const QFontMetrics metrics(tree->font());
            const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            for (int column = 0; column < header->count(); ++column) {
                headers << model->headerData(column, Qt::Horizontal).toString();
                if (header->sectionSize(column) < header->sectionSizeHint(column))
                    cut << headers.last();
            }
            for (int row = 0; row < model->rowCount(root); ++row) {
                QStringList texts;
                for (int column = 0; column < 4; ++column) {
                    const QModelIndex index = model->index(row, column, root);
                    texts << index.data().toString();
                    if (metrics.horizontalAdvance(texts.last()) + margins > tree->visualRect(index).width())
                        cut << texts.last();
                }
                rows << Row {texts[0], texts[1], texts[2], texts[3]};
            }
            // Every column in sight, none behind a scroll bar.
            fits = header->length() <= tree->viewport()->width() && !tree->horizontalScrollBar()->isVisible();
            // The list's own entry is what is chosen.
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == QLatin1String("notes.txt")) {
                    const QRect cell = tree->visualRect(model->index(row, 0, root));
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
                }
        });
        QVERIFY(dialog->Execute());
        QVERIFY(TestSupport::AllAnswered());

        QCOMPARE(headers, (QStringList {QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"),
                                        QStringLiteral("Dernière modification")}));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        QVERIFY(fits);
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Name < b.Name; });
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].Name, QStringLiteral("niveau.bsp"));
        QCOMPARE(rows[0].Size, QStringLiteral("0 octets"));
        QCOMPARE(rows[0].Date, QStringLiteral("05/03/2021 14:07"));
        QCOMPARE(rows[1].Name, QStringLiteral("notes.txt"));
        QCOMPARE(rows[1].Size, QStringLiteral("1,50 Kio"));
        QCOMPARE(rows[1].Type, QStringLiteral("document texte brut"));
        QCOMPARE(rows[1].Date, QStringLiteral("28/12/2019 23:59"));
        QCOMPARE(rows[2].Name, QStringLiteral("sous-dossier"));
        QCOMPARE(rows[2].Size, QString());
        QCOMPARE(rows[2].Type, QStringLiteral("Dossier"));
        QCOMPARE(dialog->FileName(), folder + QStringLiteral("/notes.txt"));
    }
};

int main(int argc, char** argv)
{
    // No language set: Qt's own formats are English there.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    const TestSupport::TPrivateHome home;
    TQtApplication qtApp(argc, argv);
    // Widths measured in a face every machine of ours has (fonts-dejavu-core).
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TApplication app;
    app.SetTitle(QStringLiteral("Orvalune"));
    TestFileDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filedialog.moc"
