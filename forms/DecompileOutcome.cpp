#include "forms/DecompileOutcome.h"

QString ExitStatusText(const TDecompilerEnd& End)
{
    if (!End.Signalled)
        return QStringLiteral("code de sortie %1").arg(End.Code);
    if (End.SignalName.isEmpty())
        return QStringLiteral("signal %1").arg(End.Code);
    return QStringLiteral("signal %1, %2").arg(End.Code).arg(End.SignalName);
}

QString EndLineText(const TDecompilerEnd& End)
{
    if (!End.Signalled)
        return QStringLiteral("Le décompileur s'est terminé avec le code de sortie %1.").arg(End.Code);
    if (End.SignalName.isEmpty())
        return QStringLiteral("Le décompileur a été arrêté par le signal %1.").arg(End.Code);
    return QStringLiteral("Le décompileur a été arrêté par le signal %1 (%2).").arg(End.Code).arg(End.SignalName);
}

QString FailureText(const TDecompilerEnd& End, TResultState Result, const QString& ResultName)
{
    const QString here = QStringLiteral("Vous le trouverez ici :\n") + ResultName;
    const bool failed = End.Stopped || End.Signalled || End.Code != 0;
    if (!failed) {
        switch (Result) {
        case TResultState::Written: return {};
        case TResultState::Absent:
            return QStringLiteral("Le décompileur n'a produit aucun fichier résultat.\nFichier attendu :\n")
                   + ResultName;
        case TResultState::Empty:
            return QStringLiteral("Le décompileur a produit un fichier résultat vide (%1).\n"
                                  "Il n'a pas été déplacé.\n")
                       .arg(ExitStatusText(End))
                   + here;
        }
    }
    const QString why = End.Stopped ? QStringLiteral("Le décompileur a été arrêté avant la fin (%1).\n")
                                    : QStringLiteral("Le décompileur a échoué (%1).\n");
    QString text = why.arg(ExitStatusText(End));
    switch (Result) {
    case TResultState::Absent:
        return text + QStringLiteral("Il n'a produit aucun fichier résultat.\nFichier attendu :\n") + ResultName;
    case TResultState::Empty:
        return text + QStringLiteral("Le fichier résultat est vide ; il n'a pas été déplacé.\n") + here;
    case TResultState::Written:
        return text + QStringLiteral("Le fichier résultat, sans doute incomplet, n'a pas été déplacé.\n") + here;
    }
    return text;
}
