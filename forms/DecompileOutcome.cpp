#include "forms/DecompileOutcome.h"

namespace {

const QString kSetDecompiler = QStringLiteral("Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");

// A failure's words: the first line says what went wrong, the lines after it where the files are
// and what to do, each begun by "\n"; the cause, when there is one, ends them on a line of its own.
struct TWords {
    // Empty means no failure; EndOutcome relies on this.
    QString What;
    // Left out of the one-line texts, so whatever those must show belongs in What or Cause.
    QString More;
    // Held without its "Cause :" label, which FailureText and WhatAndCause add, each with its own
    // separator.
    QString Cause;
};

// Empty words come back for one case alone: exit code 0, neither stopped nor abnormal, and a
// result written. Exit code 0 with an empty result still gets words, ending in "(code de sortie
// 0)".
TWords DecompilerWords(const TDecompilerEnd& End, TResultState Left, const QString& ResultName, TResultFate Fate)
{
    const QString here = QStringLiteral("\nVous le trouverez ici :\n") + ResultName;
    const bool removed = Fate == TResultFate::Removed;
    // The exit code alone does not decide: a run that was stopped counts as failed even with code
    // 0.
    const bool failed = End.Stopped || End.Abnormal || End.ExitCode != 0;
    if (!failed) {
        switch (Left) {
        case TResultState::Written: return {};
        case TResultState::Absent:
            return {QStringLiteral("Le décompileur n'a produit aucun fichier résultat."),
                    QStringLiteral("\nFichier attendu :\n") + ResultName,
                    {}};
        case TResultState::Empty:
            return {QStringLiteral("Le décompileur a produit un fichier résultat vide (%1).").arg(ExitStatusText(End)),
                    removed ? QStringLiteral("\nIl a été supprimé :\n") + ResultName
                            : QStringLiteral("\nIl n'a pas été déplacé.") + here,
                    {}};
        }
    }
    // Stopped picks the sentence, Abnormal the text in brackets, so a stopped run may still show a
    // signal there. The path is joined later with +, not passed through arg, so a "%1" in a file
    // name stays as it is.
    const QString what = (End.Stopped ? QStringLiteral("Le décompileur a été arrêté avant la fin (%1).")
                                      : QStringLiteral("Le décompileur a échoué (%1)."))
                             .arg(ExitStatusText(End));
    switch (Left) {
    case TResultState::Absent:
        return {what, QStringLiteral("\nIl n'a produit aucun fichier résultat.\nFichier attendu :\n") + ResultName, {}};
    case TResultState::Empty:
        return {what,
                removed ? QStringLiteral("\nLe fichier résultat, vide, a été supprimé :\n") + ResultName
                        : QStringLiteral("\nLe fichier résultat est vide ; il n'a pas été déplacé.") + here,
                {}};
    case TResultState::Written:
        return {what,
                removed ? QStringLiteral("\nLe fichier résultat, sans doute incomplet, a été supprimé :\n") + ResultName
                        : QStringLiteral("\nLe fichier résultat, sans doute incomplet, n'a pas été déplacé.") + here,
                {}};
    }
    // Reached only by a value outside the three states; What is still filled, so the run stays
    // failed.
    return {what, {}, {}};
}

// Gives a fragment to follow "Cause :", hence the small first letters. For System the reason is
// passed on as it came; if that is empty, no cause is shown at all.
QString MoveCauseText(const TRunOutcome& Outcome)
{
    switch (Outcome.MoveCause) {
    case TMoveCause::NoDestination: return QStringLiteral("aucune destination n'est indiquée.");
    case TMoveCause::DestinationExists: return QStringLiteral("le fichier de destination existe déjà.");
    case TMoveCause::NoDestinationFolder: return QStringLiteral("le dossier de destination n'existe pas.");
    case TMoveCause::ReadOnlyFolder: return QStringLiteral("le dossier de destination est en lecture seule.");
    case TMoveCause::System: break;
    }
    return Outcome.Reason;
}

// Failure decides which fields of the outcome are read, so whoever sets it must also fill the
// paths its case uses.
TWords WordsOf(const TRunOutcome& Outcome)
{
    const QString moveFailed = QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.");
    switch (Outcome.Failure) {
    case TRunFailure::None: return {};
    case TRunFailure::NoSource:
        return {QStringLiteral("Aucune carte n'est choisie."),
                QStringLiteral("\nChoisissez le fichier source en cliquant sur [Ouvrir]."),
                {}};
    case TRunFailure::SourceMissing:
        return {QStringLiteral("La carte à décompiler est introuvable :"), u'\n' + Outcome.Source, {}};
    case TRunFailure::SourceFolderReadOnly:
        return {QStringLiteral("Le décompileur ne pourra pas écrire son résultat dans le dossier de la carte :"),
                u'\n' + Outcome.Folder + QStringLiteral("\nCopiez la carte dans un dossier où vous pouvez écrire."),
                {}};
    case TRunFailure::NoDecompiler:
        return {QStringLiteral("Le décompileur vmex n'est pas défini."),
                QStringLiteral("\nDéfinissez-le en cliquant sur [Modifier]."),
                {}};
    case TRunFailure::DecompilerMissing:
        return {QStringLiteral("Le décompileur est introuvable :"), u'\n' + Outcome.Jar + u'\n' + kSetDecompiler, {}};
    case TRunFailure::NoJava: {
        const TJavaWords words = JavaRefusalWords(Outcome.Java);
        return {words.What, u'\n' + words.Advice, {}};
    }
    case TRunFailure::NoDestinationFolder:
        return {QStringLiteral("Aucun dossier de destination n'est indiqué."),
                QStringLiteral("\nChoisissez-le en cliquant sur [Chercher]."),
                {}};
    case TRunFailure::DestinationFolderMissing:
        return {QStringLiteral("Le dossier de destination est introuvable :"), u'\n' + Outcome.Folder, {}};
    case TRunFailure::DestinationIsFolder:
        return {QStringLiteral("La décompilation n'a pas été lancée."),
                QStringLiteral("\nDestination :\n") + Outcome.Destination
                    + QStringLiteral("\nChoisissez le fichier de destination en cliquant sur [Chercher]."),
                QStringLiteral("la destination est un dossier.")};
    // The path sits in What rather than More, so that the summary and the row name it too.
    case TRunFailure::SameResultAsAnother:
        return {
            QStringLiteral("Une autre carte de la liste a le même fichier résultat : ") + Outcome.Destination, {}, {}};
    case TRunFailure::OlderNotPutAside:
        return {Outcome.Older == TOlderFile::Result
                    ? QStringLiteral("Le fichier résultat existant n'a pas pu être mis de côté avant le lancement du "
                                     "décompileur :")
                    : QStringLiteral("Le fichier de destination existant n'a pas pu être mis de côté avant le "
                                     "lancement du décompileur :"),
                u'\n' + Outcome.OlderPath, Outcome.Reason};
    case TRunFailure::StartFailed:
        return {QStringLiteral("Impossible de lancer le décompileur."), u'\n' + kSetDecompiler, {}};
    case TRunFailure::DecompilerFailed: {
        const TWords ended = DecompilerWords(Outcome.End, Outcome.Left, Outcome.ResultName, Outcome.Fate);
        // What Java said of a program it could not run comes first.
        const TJavaWords java = JavaFailureWords(Outcome.JavaSaid);
        if (java.What.isEmpty())
            return ended;
        return {java.What, u'\n' + java.Advice + u'\n' + ended.What + ended.More, {}};
    }
    case TRunFailure::MoveFailed:
        return {moveFailed,
                QStringLiteral("\nVous le trouverez donc non pas ici :\n") + Outcome.Destination
                    + QStringLiteral(" mais là :\n") + Outcome.ResultName,
                MoveCauseText(Outcome)};
    case TRunFailure::CopyReplaced:
        return {moveFailed,
                QStringLiteral("\nIl a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve ici :\n")
                    + Outcome.Destination,
                {}};
    }
    return {};
}

// What a failed decompiler left beside the map to be read, in one sentence; empty for nothing.
QString LeftText(const TRunOutcome& Outcome)
{
    const QString left = LeftBehind(Outcome);
    if (left.isEmpty())
        return {};
    // LeftBehind has already ruled out Absent, so anything but Empty is a written file.
    return (Outcome.Left == TResultState::Empty
                ? QStringLiteral("Le fichier résultat, vide, est resté ici : ")
                : QStringLiteral("Le fichier résultat, sans doute incomplet, est resté ici : "))
           + left;
}

QString WhatAndCause(const TWords& Words)
{
    return Words.Cause.isEmpty() ? Words.What : Words.What + QStringLiteral(" Cause : ") + Words.Cause;
}

// "L'ancien fichier … a été gardé ici :", for an older file that could not take its name back.
QString KeptHere(const TSettledAside& Aside)
{
    return Aside.File == TOlderFile::Result ? QStringLiteral("L'ancien fichier résultat a été gardé ici :")
                                            : QStringLiteral("L'ancien fichier de destination a été gardé ici :");
}

// Where the older files are once a run has failed.
QString SettledText(const QList<TSettledAside>& Settled)
{
    QString text;
    for (const TSettledAside& aside : Settled) {
        // An older destination that is back in place gets no sentence; an older result does, since
        // it lies where the failed run would have written.
        if (aside.Back) {
            if (aside.File == TOlderFile::Result)
                text += QStringLiteral("\nL'ancien fichier résultat est conservé.");
        } else {
            text += u'\n' + KeptHere(aside) + u'\n' + aside.AsidePath;
        }
    }
    return text;
}

}

// Of the paths only ResultName is set; the others are left to the caller. Result starts as
// Delivered, and Delivered, the path, stays empty because nothing has been moved yet.
TRunOutcome EndOutcome(const TDecompilerEnd& End, TResultState Left, const QString& ResultName, TResultFate Fate)
{
    TRunOutcome outcome;
    outcome.ResultName = ResultName;
    outcome.End = End;
    outcome.Left = Left;
    outcome.Fate = Fate;
    outcome.Started = true;
    if (!DecompilerWords(End, Left, ResultName, Fate).What.isEmpty())
        outcome.Fail(TRunFailure::DecompilerFailed);
    return outcome;
}

QString ExitStatusText(const TDecompilerEnd& End)
{
    // The exit code is not consulted after an abnormal end.
    if (End.Abnormal)
        return End.Description;
    return QStringLiteral("code de sortie %1").arg(End.ExitCode);
}

QString EndLineText(const TDecompilerEnd& End)
{
    if (End.Abnormal)
        return QStringLiteral("Le décompileur a été arrêté par %1.").arg(End.EndedBy);
    return QStringLiteral("Le décompileur s'est terminé avec le code de sortie %1.").arg(End.ExitCode);
}

// More and the settled files bring their own leading "\n", so the parts are joined without
// separators: what, more, cause, then older files.
QString FailureText(const TRunOutcome& Outcome)
{
    if (!Outcome.Failed())
        return {};
    const TWords words = WordsOf(Outcome);
    QString text = words.What + words.More;
    if (!words.Cause.isEmpty())
        text += QStringLiteral("\nCause : ") + words.Cause;
    return text + SettledText(Outcome.Settled);
}

QString FailureGist(const TRunOutcome& Outcome)
{
    if (!Outcome.Failed())
        return {};
    const TWords words = WordsOf(Outcome);
    const QString left = LeftText(Outcome);
    return left.isEmpty() ? WhatAndCause(words) : words.What + u' ' + left;
}

QString FailureRow(const TRunOutcome& Outcome)
{
    if (!Outcome.Failed())
        return {};
    const QString row = WhatAndCause(WordsOf(Outcome));
    const QString left = LeftBehind(Outcome);
    return left.isEmpty() ? row : row + QStringLiteral(" → ") + left;
}

QStringList KeptAsideGists(const TRunOutcome& Outcome)
{
    QStringList gists;
    for (const TSettledAside& aside : Outcome.Settled)
        if (!aside.Back) {
            QString here = KeptHere(aside);
            // Turns "L'ancien" into "l'ancien" to fit inside a list; KeptHere never returns an
            // empty text, so there is a first character to change.
            here[0] = here[0].toLower();
            gists << here + u' ' + aside.AsidePath;
        }
    return gists;
}

QString LeftBehind(const TRunOutcome& Outcome)
{
    if (Outcome.Failure != TRunFailure::DecompilerFailed || Outcome.Fate == TResultFate::Removed
        || Outcome.Left == TResultState::Absent)
        return {};
    return Outcome.ResultName;
}
