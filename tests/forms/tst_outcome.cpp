// How a run ended is a value; its French is written from it alone: the box's text, and the one
// line a batch's row and summary show, which says what the box's first line says, with the cause.
#include "forms/DecompileOutcome.h"
#include "tests/support/TestSupport.h"
#include <QDir>

Q_DECLARE_METATYPE(TRunOutcome)

namespace {

// Builds a failed outcome with all four paths filled in, whichever failure is asked for. A text
// that names the wrong file therefore shows up as a mismatch instead of an empty gap. The result
// lies beside the map under /cartes and the destination under /sorties, so the two cannot be
// confused. Rows that need more, such as a folder, an exit code or a cause, set it on the returned
// value.
TRunOutcome Failed(TRunFailure What)
{
    TRunOutcome outcome;
    outcome.Fail(What);
    outcome.Source = QStringLiteral("/cartes/niveau.bsp");
    outcome.ResultName = QStringLiteral("/cartes/niveau_d.vmf");
    outcome.Destination = QStringLiteral("/sorties/niveau.vmf");
    outcome.Jar = QStringLiteral("/outils/vmex.jar");
    return outcome;
}

}

// Qt Test pairs each slot with the one of the same name ending in _data: that one fills the table,
// then the test runs once for each row. Rows are copied into the table when they are streamed, so
// an outcome can serve as the starting point of later rows without changing those already added.
class TestOutcome : public QObject {
    Q_OBJECT
private slots:
    void eachFailureHasItsWords_data()
    {
        QTest::addColumn<TRunOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gist");
        const QString modifier
            = QStringLiteral("Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");
        const QString moveFailed
            = QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.");

        QTest::newRow("no source") << Failed(TRunFailure::NoSource)
                                   << "Aucune carte n'est choisie.\n"
                                      "Choisissez le fichier source en cliquant sur [Ouvrir]."
                                   << "Aucune carte n'est choisie.";
        QTest::newRow("source missing") << Failed(TRunFailure::SourceMissing)
                                        << "La carte à décompiler est introuvable :\n/cartes/niveau.bsp"
                                        << "La carte à décompiler est introuvable :";
        // The folder named in the box comes from Folder, which Failed leaves unset; it is not
        // worked out from Source.
        TRunOutcome readOnly = Failed(TRunFailure::SourceFolderReadOnly);
        readOnly.Folder = QStringLiteral("/cartes");
        QTest::newRow("folder read-only")
            << readOnly
            << "Le décompileur ne pourra pas écrire son résultat dans le dossier de la carte :\n/cartes\n"
               "Copiez la carte dans un dossier où vous pouvez écrire."
            << "Le décompileur ne pourra pas écrire son résultat dans le dossier de la carte :";
        QTest::newRow("no decompiler") << Failed(TRunFailure::NoDecompiler)
                                       << "Le décompileur vmex n'est pas défini.\n"
                                          "Définissez-le en cliquant sur [Modifier]."
                                       << "Le décompileur vmex n'est pas défini.";
        QTest::newRow("decompiler missing")
            << Failed(TRunFailure::DecompilerMissing)
            << "Le décompileur est introuvable :\n/outils/vmex.jar\n" + modifier << "Le décompileur est introuvable :";
        // Java 22 is needed and only 17 is found. The box's text is taken from JavaRefusalText
        // itself, so this row checks that FailureText passes it on unchanged, while the gist is
        // spelled out in full. The Java folder is expected with the platform's own separators.
        TRunOutcome noJava = Failed(TRunFailure::NoJava);
        noJava.Java.Needed = 22;
        noJava.Java.Found.push_back(
            {QStringLiteral("/jvm/17/bin/java"), QStringLiteral("/jvm/17"), QStringLiteral("17.0.15"), 17});
        QTest::newRow("no Java that can") << noJava << JavaRefusalText(noJava.Java)
                                          << "Ce décompileur demande Java 22 ou plus récent ; Java 17 a été trouvé ("
                                                 + QDir::toNativeSeparators(QStringLiteral("/jvm/17")) + ").";
        QTest::newRow("no destination folder") << Failed(TRunFailure::NoDestinationFolder)
                                               << "Aucun dossier de destination n'est indiqué.\n"
                                                  "Choisissez-le en cliquant sur [Chercher]."
                                               << "Aucun dossier de destination n'est indiqué.";
        TRunOutcome noFolder = Failed(TRunFailure::DestinationFolderMissing);
        noFolder.Folder = QStringLiteral("/nulle/part");
        QTest::newRow("destination folder missing")
            << noFolder << "Le dossier de destination est introuvable :\n/nulle/part"
            << "Le dossier de destination est introuvable :";
        // The gist joins the box's first line to its cause and skips what stands between them,
        // here the destination and the advice.
        QTest::newRow("destination is a folder")
            << Failed(TRunFailure::DestinationIsFolder)
            << "La décompilation n'a pas été lancée.\nDestination :\n/sorties/niveau.vmf\n"
               "Choisissez le fichier de destination en cliquant sur [Chercher].\n"
               "Cause : la destination est un dossier."
            << "La décompilation n'a pas été lancée. Cause : la destination est un dossier.";
        QTest::newRow("same result as another")
            << Failed(TRunFailure::SameResultAsAnother)
            << "Une autre carte de la liste a le même fichier résultat : /sorties/niveau.vmf"
            << "Une autre carte de la liste a le même fichier résultat : /sorties/niveau.vmf";
        // Older says which file could not be moved away and OlderPath where it is; Reason is shown
        // as given. The gist leaves out the path but keeps the first line whole, colon included,
        // because it has to begin with exactly that line: hence "décompileur : Cause : Permission
        // non accordée".
        TRunOutcome aside = Failed(TRunFailure::OlderNotPutAside);
        aside.Older = TOlderFile::Destination;
        aside.OlderPath = QStringLiteral("/sorties/niveau.vmf");
        aside.Reason = QStringLiteral("Permission non accordée");
        QTest::newRow("older destination not put aside")
            << aside
            << "Le fichier de destination existant n'a pas pu être mis de côté avant le lancement du décompileur :\n"
               "/sorties/niveau.vmf\nCause : Permission non accordée"
            << "Le fichier de destination existant n'a pas pu être mis de côté avant le lancement du décompileur : "
               "Cause : Permission non accordée";
        QTest::newRow("start failed") << Failed(TRunFailure::StartFailed)
                                      << "Impossible de lancer le décompileur.\n" + modifier
                                      << "Impossible de lancer le décompileur.";
        // The base for the next rows, each of which changes a field or two of a copy: exit code 2
        // with a result written. Changing these values changes what those rows expect too.
        TRunOutcome ended = Failed(TRunFailure::DecompilerFailed);
        ended.End.ExitCode = 2;
        ended.Left = TResultState::Written;
        QTest::newRow("decompiler failed") << ended
                                           << "Le décompileur a échoué (code de sortie 2).\n"
                                              "Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n"
                                              "Vous le trouverez ici :\n/cartes/niveau_d.vmf"
                                           << "Le décompileur a échoué (code de sortie 2). Le fichier résultat, "
                                              "sans doute incomplet, est resté ici : /cartes/niveau_d.vmf";
        // What is left beside a damaged map is named on the row too; nothing is where nothing was left.
        TRunOutcome emptyLeft = ended;
        emptyLeft.Left = TResultState::Empty;
        QTest::newRow("decompiler failed, an empty result left")
            << emptyLeft
            << "Le décompileur a échoué (code de sortie 2).\n"
               "Le fichier résultat est vide ; il n'a pas été déplacé.\nVous le trouverez ici :\n/cartes/niveau_d.vmf"
            << "Le décompileur a échoué (code de sortie 2). Le fichier résultat, vide, est resté ici : "
               "/cartes/niveau_d.vmf";
        // Exit code 0 with an empty file is still a failure, but the first line can no longer say
        // "a échoué": it says that the result is empty. The box then does not repeat it, whereas
        // the gist still adds its usual ending about the empty file left behind.
        TRunOutcome emptyAtZero = emptyLeft;
        emptyAtZero.End.ExitCode = 0;
        QTest::newRow("an empty result at exit code 0")
            << emptyAtZero
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0).\n"
               "Il n'a pas été déplacé.\nVous le trouverez ici :\n/cartes/niveau_d.vmf"
            << "Le décompileur a produit un fichier résultat vide (code de sortie 0). Le fichier résultat, vide, "
               "est resté ici : /cartes/niveau_d.vmf";
        // Left still says Written here; it is Fate that turns the sentence into a removal. The
        // gist then names no place, as there is no file to go and read.
        TRunOutcome removed = ended;
        removed.Fate = TResultFate::Removed;
        QTest::newRow("decompiler failed, its result removed")
            << removed
            << "Le décompileur a échoué (code de sortie 2).\n"
               "Le fichier résultat, sans doute incomplet, a été supprimé :\n/cartes/niveau_d.vmf"
            << "Le décompileur a échoué (code de sortie 2).";
        // With no result at all, the box gives the path where one was expected, and the gist gives
        // none.
        TRunOutcome nothingLeft = ended;
        nothingLeft.Left = TResultState::Absent;
        QTest::newRow("decompiler failed, nothing left")
            << nothingLeft
            << "Le décompileur a échoué (code de sortie 2).\nIl n'a produit aucun fichier résultat.\n"
               "Fichier attendu :\n/cartes/niveau_d.vmf"
            << "Le décompileur a échoué (code de sortie 2).";
        // When Java's own failure is known, its explanation and advice come before the exit code
        // in the box, and the gist keeps the explanation alone, without the code.
        TRunOutcome java = ended;
        java.Left = TResultState::Absent;
        java.JavaSaid = {TJavaFailureKind::OutOfMemory, 0, 0, {}, QStringLiteral("Java heap space")};
        // The box's opening is built from JavaFailureWords, so only its place is checked there.
        // The wording is still held by the literal gist, which must begin with the box's first
        // line.
        const TJavaWords said = JavaFailureWords(java.JavaSaid);
        QTest::newRow("what Java said comes first")
            << java
            << said.What + u'\n' + said.Advice
                   + "\nLe décompileur a échoué (code de sortie 2).\nIl n'a produit aucun fichier résultat.\n"
                     "Fichier attendu :\n/cartes/niveau_d.vmf"
            << "Java a manqué de mémoire pendant la décompilation (Java heap space).";
        // Ends with "Cause : " so that each row adds only its own cause. The destination is named
        // first, as the place where the file is not, then the result's path, where it still is.
        const QString notHere = "\nVous le trouverez donc non pas ici :\n/sorties/niveau.vmf mais là :\n"
                                "/cartes/niveau_d.vmf\nCause : ";
        const std::pair<TMoveCause, QString> causes[] = {
            {TMoveCause::NoDestination, "aucune destination n'est indiquée."},
            {TMoveCause::DestinationExists, "le fichier de destination existe déjà."},
            {TMoveCause::NoDestinationFolder, "le dossier de destination n'existe pas."},
            {TMoveCause::ReadOnlyFolder, "le dossier de destination est en lecture seule."},
            {TMoveCause::System, "Aucun espace disponible sur le périphérique"},
        };
        // Reason is set for every cause, not just for System. The four other causes must therefore
        // use their own words and ignore it; only System shows the reason as given.
        for (const auto& [cause, words] : causes) {
            TRunOutcome move = Failed(TRunFailure::MoveFailed);
            move.MoveCause = cause;
            move.Reason = QStringLiteral("Aucun espace disponible sur le périphérique");
            QTest::addRow("move failed: %s", qPrintable(words))
                << move << moveFailed + notHere + words << moveFailed + " Cause : " + words;
        }
        // Here the finished copy is what remains, so the box points to the destination and not to
        // the result's path, and the gist is the first line with no cause.
        QTest::newRow("copy replaced")
            << Failed(TRunFailure::CopyReplaced)
            << moveFailed
                   + "\nIl a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve ici :\n"
                     "/sorties/niveau.vmf"
            << moveFailed;
        // Where the older files are is told in the box, after the cause; the row keeps to why.
        TRunOutcome settled = Failed(TRunFailure::MoveFailed);
        // Three entries give only two lines: the older result marked true is said to be kept, the
        // older destination marked true adds nothing, and the one marked false is named with the
        // path where it now lies.
        settled.MoveCause = TMoveCause::DestinationExists;
        settled.Settled = {{TOlderFile::Result, true, {}},
                           {TOlderFile::Destination, true, {}},
                           {TOlderFile::Destination, false, QStringLiteral("/sorties/niveau.vmf.orvalune-1a2b3c4d")}};
        QTest::newRow("older files settled")
            << settled
            << moveFailed + notHere
                   + "le fichier de destination existe déjà.\nL'ancien fichier résultat est conservé.\n"
                     "L'ancien fichier de destination a été gardé ici :\n/sorties/niveau.vmf.orvalune-1a2b3c4d"
            << moveFailed + " Cause : le fichier de destination existe déjà.";
        // Anything but a failure has no words.
        TRunOutcome delivered;
        delivered.Delivered = QStringLiteral("/sorties/niveau.vmf");
        QTest::newRow("delivered") << delivered << QString() << QString();
        for (const TRunResult result : {TRunResult::Declined, TRunResult::Abandoned}) {
            TRunOutcome other;
            other.Result = result;
            QTest::addRow("result %d", int(result)) << other << QString() << QString();
        }
    }
    void eachFailureHasItsWords()
    {
        QFETCH(TRunOutcome, outcome);
        QFETCH(QString, text);
        QFETCH(QString, gist);
        QCOMPARE(FailureText(outcome), text);
        QCOMPARE(FailureGist(outcome), gist);
        // The row says what the box says first.
        QVERIFY2(gist.startsWith(text.section(u'\n', 0, 0)), qPrintable(gist));
    }

    // A row of the batch's list says what failed and why, then where the file left to be read
    // lies, after an arrow as a delivered map's row shows its destination.
    void aRowEndsWithWhatWasLeft_data()
    {
        QTest::addColumn<TRunOutcome>("outcome");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("left");
        // A row is shorter than the gist for the same outcome: the sentence about the incomplete
        // file is replaced by the arrow and the path. LeftBehind must return that same path alone.
        TRunOutcome partial = Failed(TRunFailure::DecompilerFailed);
        partial.End.ExitCode = 2;
        partial.Left = TResultState::Written;
        QTest::newRow("a partial result kept")
            << partial << "Le décompileur a échoué (code de sortie 2). → /cartes/niveau_d.vmf"
            << "/cartes/niveau_d.vmf";
        TRunOutcome empty = partial;
        empty.End.ExitCode = 0;
        empty.Left = TResultState::Empty;
        QTest::newRow("an empty result kept")
            << empty << "Le décompileur a produit un fichier résultat vide (code de sortie 0). → /cartes/niveau_d.vmf"
            << "/cartes/niveau_d.vmf";
        // Once the file is removed there is neither arrow nor path, although Left is still
        // Written; the next row gets the same words from an absent result.
        TRunOutcome removed = partial;
        removed.Fate = TResultFate::Removed;
        QTest::newRow("a partial result removed") << removed << "Le décompileur a échoué (code de sortie 2)."
                                                  << "";
        TRunOutcome nothing = partial;
        nothing.Left = TResultState::Absent;
        QTest::newRow("nothing written") << nothing << "Le décompileur a échoué (code de sortie 2)."
                                         << "";
        // A failed move keeps its cause on the row but gets no arrow, and LeftBehind is empty,
        // even though ResultName is set.
        TRunOutcome move = Failed(TRunFailure::MoveFailed);
        move.MoveCause = TMoveCause::DestinationExists;
        QTest::newRow("a move, with its cause")
            << move
            << "Une erreur est survenue pendant le déplacement du fichier résultat. Cause : le fichier de destination "
               "existe déjà."
            << "";
        QTest::newRow("delivered") << TRunOutcome() << ""
                                   << "";
    }
    void aRowEndsWithWhatWasLeft()
    {
        QFETCH(TRunOutcome, outcome);
        QFETCH(QString, row);
        QFETCH(QString, left);
        QCOMPARE(FailureRow(outcome), row);
        QCOMPARE(LeftBehind(outcome), left);
    }

    // The decompiler's end decides alone whether the run may go on to the move.
    void aDecompilerEndIsAFailureOrNot_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("code");
        // Held as an int, which Qt Test can store without a further meta-type declaration, and
        // cast back to TResultState when the outcome is built.
        QTest::addColumn<int>("left"); // TResultState
        QTest::addColumn<bool>("failed");
        const int absent = int(TResultState::Absent), empty = int(TResultState::Empty),
                  written = int(TResultState::Written);
        // The only row that passes: not stopped, exit code 0 and a result written. Each row after
        // it breaks just one of these three conditions, which shows that each is enough by itself
        // to make the run fail.
        QTest::newRow("a result") << false << 0 << written << false;
        QTest::newRow("no result") << false << 0 << absent << true;
        QTest::newRow("an empty result") << false << 0 << empty << true;
        QTest::newRow("an error code") << false << 1 << written << true;
        QTest::newRow("stopped") << true << 0 << written << true;
    }
    void aDecompilerEndIsAFailureOrNot()
    {
        QFETCH(bool, stopped);
        QFETCH(int, code);
        QFETCH(int, left);
        QFETCH(bool, failed);
        const TRunOutcome outcome
            = EndOutcome(TDecompilerEnd {stopped, false, code, {}, {}}, TResultState(left), QStringLiteral("/r_d.vmf"));
        QCOMPARE(outcome.Failed(), failed);
        QCOMPARE(outcome.Failure, failed ? TRunFailure::DecompilerFailed : TRunFailure::None);
        QVERIFY(outcome.Started);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestOutcome)
#include "tst_outcome.moc"
