#include "platform/system/JavaFailure.h"
#include "platform/system/JarReader.h"
#include <QRegularExpression>

namespace {

// One of Java's messages: a word that every line of it holds, cheap to look for, and the pattern
// that reads it.
struct TMessage {
    TJavaFailureKind Kind;
    QLatin1StringView Word;
    QRegularExpression Pattern;
};

const std::vector<TMessage>& Messages()
{
    static const std::vector<TMessage> messages = [] {
        const auto pattern = [](const char* Text) { return QRegularExpression(QString::fromLatin1(Text)); };
        return std::vector<TMessage> {
            {TJavaFailureKind::ClassVersionTooNew, QLatin1StringView("class file version"),
             pattern("class file version (\\d+)(?:\\.\\d+)?\\), this version of the Java Runtime only recognizes "
                     "class file versions up to (\\d+)")},
            {TJavaFailureKind::ClassVersionTooNew, QLatin1StringView("Unsupported major.minor"),
             pattern("Unsupported major\\.minor version (\\d+)")},
            {TJavaFailureKind::NoMainManifest, QLatin1StringView("no main manifest attribute"),
             pattern("no main manifest attribute, in (.*)$")},
            {TJavaFailureKind::NoMainManifest, QLatin1StringView("Main-Class manifest attribute"),
             pattern("Failed to load Main-Class manifest attribute from(.*)$")},
            {TJavaFailureKind::JarInaccessible, QLatin1StringView("Unable to access jarfile"),
             pattern("Unable to access jarfile (.*)$")},
            {TJavaFailureKind::JarCorrupt, QLatin1StringView("Invalid or corrupt jarfile"),
             pattern("Invalid or corrupt jarfile (.*)$")},
            {TJavaFailureKind::OutOfMemory, QLatin1StringView("java.lang.OutOfMemoryError"),
             pattern("java\\.lang\\.OutOfMemoryError(?:: (.*))?$")},
            {TJavaFailureKind::OutOfMemory, QLatin1StringView("Could not reserve enough space"),
             pattern("(Could not reserve enough space for .*)$")},
            {TJavaFailureKind::OutOfMemory, QLatin1StringView("insufficient memory for the Java Runtime"),
             pattern("(There is insufficient memory for the Java Runtime Environment to continue)")},
        };
    }();
    return messages;
}

TJavaFailure Read(const TMessage& Message, const QRegularExpressionMatch& Match, QStringView NextLine)
{
    TJavaFailure failure;
    failure.Kind = Message.Kind;
    switch (Message.Kind) {
    case TJavaFailureKind::ClassVersionTooNew:
        failure.ClassVersion = Match.captured(1).toInt();
        failure.SupportedVersion = Match.lastCapturedIndex() >= 2 ? Match.captured(2).toInt() : 0;
        break;
    case TJavaFailureKind::NoMainManifest:
    case TJavaFailureKind::JarInaccessible:
    case TJavaFailureKind::JarCorrupt:
        failure.Jar = Match.captured(1).trimmed();
        // Java 7 and older name the archive on the line after.
        if (failure.Jar.isEmpty())
            failure.Jar = NextLine.trimmed().toString();
        break;
    case TJavaFailureKind::OutOfMemory: failure.Detail = Match.captured(1).trimmed(); break;
    case TJavaFailureKind::None: break;
    }
    return failure;
}

// The line of Text that begins at Start, without its line feed; empty past the end.
QStringView LineAt(QStringView Text, qsizetype Start)
{
    if (Start >= Text.size())
        return {};
    const qsizetype end = Text.indexOf(u'\n', Start);
    return Text.sliced(Start, (end < 0 ? Text.size() : end) - Start);
}

// "le décompileur", or "le décompileur /outils/vmex.jar".
QString TheDecompiler(const QString& Jar)
{
    return Jar.isEmpty() ? QStringLiteral("le décompileur") : QStringLiteral("le décompileur ") + Jar;
}

} // namespace

TJavaFailure RecognizeJavaFailure(QStringView Output)
{
    for (qsizetype start = 0; start < Output.size();) {
        const QStringView line = LineAt(Output, start);
        start += line.size() + 1;
        for (const TMessage& message : Messages()) {
            if (!line.contains(message.Word))
                continue;
            const QRegularExpressionMatch match = message.Pattern.match(line);
            if (match.hasMatch())
                return Read(message, match, LineAt(Output, start));
        }
    }
    return {};
}

TJavaWords JavaFailureWords(const TJavaFailure& Failure)
{
    switch (Failure.Kind) {
    case TJavaFailureKind::None: return {};
    case TJavaFailureKind::ClassVersionTooNew: {
        const QString needed = QString::number(JavaOfClassVersion(Failure.ClassVersion));
        const QString version = QString::number(Failure.ClassVersion);
        const QString what
            = Failure.SupportedVersion > 0
                  ? QStringLiteral("Java %1 ne peut pas lancer ce décompileur : il demande Java %2 ou plus récent "
                                   "(classes de version %3, quand Java %1 lit jusqu'à la version %4).")
                        .arg(QString::number(JavaOfClassVersion(Failure.SupportedVersion)), needed, version,
                             QString::number(Failure.SupportedVersion))
                  : QStringLiteral("Le Java qui a lancé ce décompileur est trop ancien : il demande Java %1 ou plus "
                                   "récent (classes de version %2).")
                        .arg(needed, version);
        return {what, QStringLiteral("Installez Java %1 ou plus récent, ou indiquez son dossier par la variable "
                                     "JAVA_HOME.")
                          .arg(needed)};
    }
    case TJavaFailureKind::NoMainManifest:
        return {QStringLiteral("Java ne trouve aucune classe principale (Main-Class) dans le manifeste de %1 : ce "
                               "n'est pas un programme que Java peut lancer.")
                    .arg(Failure.Jar.isEmpty() ? QStringLiteral("l'archive") : Failure.Jar),
                QStringLiteral("Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier] : il doit "
                               "désigner vmex.jar.")};
    case TJavaFailureKind::JarInaccessible:
        return {QStringLiteral("Java n'a pas pu ouvrir %1.").arg(TheDecompiler(Failure.Jar)),
                QStringLiteral("Vérifiez que le fichier existe et que vous avez le droit de le lire, ou choisissez-le "
                               "de nouveau en cliquant sur [Modifier].")};
    case TJavaFailureKind::JarCorrupt:
        return {QStringLiteral("Java n'a pas pu lire %1 : ce n'est pas une archive Java valide (fichier endommagé ou "
                               "incomplet).")
                    .arg(TheDecompiler(Failure.Jar)),
                QStringLiteral("Procurez-vous de nouveau vmex.jar, puis choisissez-le en cliquant sur [Modifier].")};
    case TJavaFailureKind::OutOfMemory:
        return {Failure.Detail.isEmpty()
                    ? QStringLiteral("Java a manqué de mémoire pendant la décompilation.")
                    : QStringLiteral("Java a manqué de mémoire pendant la décompilation (%1).").arg(Failure.Detail),
                QStringLiteral("Fermez d'autres programmes, ou donnez plus de mémoire à Java par la variable "
                               "d'environnement JAVA_TOOL_OPTIONS (par exemple -Xmx4g), puis relancez la "
                               "décompilation.")};
    }
    return {};
}

QString JavaFailureText(const TJavaFailure& Failure)
{
    const TJavaWords words = JavaFailureWords(Failure);
    return words.What.isEmpty() ? QString() : words.What + u'\n' + words.Advice;
}
