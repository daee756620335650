#include "forms/DecompileOutcome.h"

QString ExitStatusText(const TDecompilerEnd& End)
{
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

QString FailureText(const TDecompilerEnd& End, TResultState Result, const QString& ResultName, TResultFate Fate)
{
    const QString here = QStringLiteral("Vous le trouverez ici :\n") + ResultName;
    const bool removed = Fate == TResultFate::Removed;
    const bool failed = End.Stopped || End.Abnormal || End.ExitCode != 0;
    if (!failed) {
        switch (Result) {
        case TResultState::Written: return {};
        case TResultState::Absent:
            return QStringLiteral("Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n")
                   + ResultName;
        case TResultState::Empty:
            return QStringLiteral("Le décompileur a produit un fichier résultat vide (%1).\n").arg(ExitStatusText(End))
                   + (removed ? QStringLiteral("Il a été supprimé :\n") + ResultName
                              : QStringLiteral("Il n'a pas été déplacé.\n") + here);
        }
    }
    const QString why = End.Stopped ? QStringLiteral("Le décompileur a été arrêté avant la fin (%1).\n")
                                    : QStringLiteral("Le décompileur a échoué (%1).\n");
    QString text = why.arg(ExitStatusText(End));
    switch (Result) {
    case TResultState::Absent:
        return text + QStringLiteral("Il n'a produit aucun fichier résultat.\nFichier attendu :\n") + ResultName;
    case TResultState::Empty:
        return text
               + (removed ? QStringLiteral("Le fichier résultat, vide, a été supprimé :\n") + ResultName
                          : QStringLiteral("Le fichier résultat est vide ; il n'a pas été déplacé.\n") + here);
    case TResultState::Written:
        return text
               + (removed ? QStringLiteral("Le fichier résultat, sans doute incomplet, a été supprimé :\n") + ResultName
                          : QStringLiteral("Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n") + here);
    }
    return text;
}
