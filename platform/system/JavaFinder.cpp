#include "platform/system/JavaFinder.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/TestHooks.h"
#include "platform/system/JavaPlaces.h"
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QVersionNumber>
#include <algorithm>

namespace {

// A Java that has not answered -version by then counts as one of unknown version.
constexpr int kVersionWaitMs = 5000;
// What is kept of its answer and read of a release file: the version comes first.
constexpr qint64 kVersionTextBytes = 64 * 1024;

QString Shown(const QString& Path)
{
    return QDir::toNativeSeparators(Path);
}

QString LauncherIn(const QString& Home)
{
    if (Home.isEmpty())
        return {};
    return QStandardPaths::findExecutable(QStringLiteral("java"), {QDir(Home).filePath(QStringLiteral("bin"))});
}

// The folder a launcher was installed with: the one that holds its bin folder, links followed.
QString HomeOf(const QString& Program)
{
    QDir folder = QFileInfo(QFileInfo(Program).canonicalFilePath()).absoluteDir();
    if (folder.dirName().compare(QStringLiteral("bin"), Qt::CaseInsensitive) == 0)
        folder.cdUp();
    return folder.absolutePath();
}

QString AskVersion(const QString& Program)
{
    QProcess java;
    java.setProcessChannelMode(QProcess::MergedChannels);
    java.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    java.start(Program, {QStringLiteral("-version")});
    QByteArray output;
    const auto take = [&output, &java] {
        const QByteArray piece = java.readAll();
        output += piece.first(std::min<qsizetype>(piece.size(), kVersionTextBytes - output.size()));
    };
    if (java.waitForStarted(kVersionWaitMs)) {
        while (java.state() != QProcess::NotRunning && clock.elapsed() < kVersionWaitMs) {
            java.waitForReadyRead(int(std::max<qint64>(1, kVersionWaitMs - clock.elapsed())));
            take();
        }
    }
    if (java.state() != QProcess::NotRunning) {
        java.kill();
        java.waitForFinished(-1);
    }
    take();
    return VersionInVersionOutput(output);
}

// What was found of each launcher, while it stays the file it was.
struct TKnownVersion {
    QDateTime Modified;
    qint64 Size = 0;
    QString Version;
};

QHash<QString, TKnownVersion>& KnownVersions()
{
    static QHash<QString, TKnownVersion> known;
    return known;
}

QString VersionOf(const QString& Program, const QString& Home)
{
    const QFileInfo launcher(QFileInfo(Program).canonicalFilePath());
    const QString key = launcher.absoluteFilePath();
    const auto known = KnownVersions().constFind(key);
    if (known != KnownVersions().cend() && known->Modified == launcher.lastModified() && known->Size == launcher.size())
        return known->Version;
    QByteArray release;
    QString version;
    if (ReadRegularFile(QDir(Home).filePath(QStringLiteral("release")), kVersionTextBytes, release)
        == TReadStatus::Read)
        version = VersionInRelease(release);
    if (version.isEmpty())
        version = AskVersion(Program);
    KnownVersions().insert(key, {launcher.lastModified(), launcher.size(), version});
    return version;
}

QStringList InstalledHomes()
{
    const QString folder = TestHooks::JavaInstallFolder;
    return folder.isEmpty() ? SystemJavaHomes() : JavaHomesIn(folder);
}

QString InstalledPlacesText()
{
    return TestHooks::JavaInstallFolder.isEmpty() ? SystemJavaPlacesText() : Shown(TestHooks::JavaInstallFolder);
}

bool NewerFirst(const TJava& A, const TJava& B)
{
    // Those of unknown version (0) last.
    if (A.Major != B.Major)
        return A.Major > B.Major;
    const int versions
        = QVersionNumber::compare(QVersionNumber::fromString(A.Version), QVersionNumber::fromString(B.Version));
    return versions != 0 ? versions > 0 : A.Program < B.Program;
}

} // namespace

QString VersionInRelease(QByteArrayView Release)
{
    for (const QByteArray& line : Release.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith("JAVA_VERSION="))
            continue;
        QByteArray value = trimmed.mid(int(sizeof "JAVA_VERSION=") - 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}

QString VersionInVersionOutput(QByteArrayView Output)
{
    static const QRegularExpression version(QStringLiteral("version \"([^\"\\r\\n]*)\""));
    const QRegularExpressionMatch match = version.match(QString::fromUtf8(Output));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

int JavaMajorOf(QStringView Version)
{
    const auto number = [&Version](qsizetype& At) {
        qint64 value = 0;
        const qsizetype start = At;
        while (At < Version.size() && Version[At].isDigit() && At - start < 6)
            value = value * 10 + Version[At++].digitValue();
        return At > start ? int(value) : -1;
    };
    qsizetype at = 0;
    const int first = number(at);
    if (first <= 0)
        return 0;
    // Up to Java 8, versions were written 1.8.0_351.
    if (first == 1 && at < Version.size() && Version[at] == u'.') {
        ++at;
        const int second = number(at);
        return second > 0 ? second : 1;
    }
    return first;
}

TJava JavaAt(const QString& Program)
{
    TJava java;
    java.Program = Program;
    java.Home = HomeOf(Program);
    java.Version = VersionOf(Program, java.Home);
    java.Major = JavaMajorOf(java.Version);
    return java;
}

QStringList JavaHomesIn(const QString& Folder)
{
    QStringList homes;
    const QDir folder(Folder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        homes << folder.filePath(name);
    return homes;
}

void ForgetJavaVersions()
{
    KnownVersions().clear();
}

std::vector<TJava> FindJavas()
{
    std::vector<TJava> found;
    QSet<QString> seen;
    const auto firstTime = [&seen](const QString& Program) {
        const QString real = Program.isEmpty() ? QString() : QFileInfo(Program).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            return false;
        seen.insert(real);
        return true;
    };
    for (const QString& program :
         {QStandardPaths::findExecutable(QStringLiteral("java")), LauncherIn(qEnvironmentVariable("JAVA_HOME"))})
        if (firstTime(program))
            found.push_back(JavaAt(program));
    std::vector<TJava> installed;
    for (const QString& home : InstalledHomes()) {
        const QString program = LauncherIn(home);
        if (firstTime(program))
            installed.push_back(JavaAt(program));
    }
    std::sort(installed.begin(), installed.end(), NewerFirst);
    found.insert(found.end(), installed.begin(), installed.end());
    return found;
}

std::optional<size_t> PickJava(const std::vector<TJava>& Found, int Needed)
{
    std::optional<size_t> unknown;
    for (size_t i = 0; i < Found.size(); ++i) {
        if (Needed <= 0 || Found[i].Major >= Needed)
            return i;
        if (Found[i].Major == 0 && !unknown)
            unknown = i;
    }
    return unknown;
}

TJavaChoice ChooseJavaFor(const QString& Jar)
{
    TJavaChoice choice;
    choice.Jar = ReadJar(Jar);
    choice.Needed = choice.Jar.JavaNeeded();
    choice.Found = FindJavas();
    if (const std::optional<size_t> picked = PickJava(choice.Found, choice.Needed))
        choice.Chosen = choice.Found[*picked];
    return choice;
}

TJavaWords JavaRefusalWords(const TJavaChoice& Choice)
{
    if (Choice.Chosen)
        return {};
    const QString install = Choice.Needed > 0 ? QStringLiteral("Installez Java %1 ou plus récent").arg(Choice.Needed)
                                              : QStringLiteral("Installez Java");
    if (Choice.Found.empty())
        return {QStringLiteral("Java est introuvable : aucun programme \"java\" dans le PATH, dans JAVA_HOME ni dans "
                               "%1.")
                    .arg(InstalledPlacesText()),
                QStringLiteral("%1 pour pouvoir lancer le décompileur.").arg(install)};
    // Every Java found is of a known version here: one of unknown version would have been chosen.
    QString found;
    if (Choice.Found.size() == 1) {
        found = QStringLiteral("Java %1 a été trouvé (%2)")
                    .arg(QString::number(Choice.Found.front().Major), Shown(Choice.Found.front().Home));
    } else {
        QStringList each;
        for (const TJava& java : Choice.Found)
            each << QStringLiteral("Java %1 (%2)").arg(QString::number(java.Major), Shown(java.Home));
        found = each.mid(0, each.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + each.last()
                + QStringLiteral(" ont été trouvés");
    }
    return {QStringLiteral("Ce décompileur demande Java %1 ou plus récent ; %2.")
                .arg(QString::number(Choice.Needed), found),
            QStringLiteral("%1, ou indiquez son dossier par la variable JAVA_HOME.").arg(install)};
}

QString JavaRefusalText(const TJavaChoice& Choice)
{
    const TJavaWords words = JavaRefusalWords(Choice);
    return words.What.isEmpty() ? QString() : words.What + u'\n' + words.Advice;
}

QString JavaUsedText(const TJavaChoice& Choice)
{
    if (!Choice.Chosen)
        return {};
    const TJava& java = *Choice.Chosen;
    QString text = java.Version.isEmpty()
                       ? QStringLiteral("Java utilisé : %1 (version inconnue)").arg(Shown(java.Program))
                       : QStringLiteral("Java utilisé : Java %1 (%2)").arg(java.Version, Shown(java.Program));
    if (Choice.Jar.Status != TJarStatus::Read)
        text += QStringLiteral(" ; la version de Java que demande le décompileur n'a pas pu être lue : ")
                + JarStatusText(Choice.Jar);
    return text;
}
