#include "tests/support/TestEnvironment.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {
namespace {

// What is kept of the given environment; every other variable is the machine's (desktop, Qt
// theme and style, scaling, fonts, locale, input method, session bus, Java options that print a
// line of their own...) and goes.
bool Kept(const QByteArray& Name)
{
    static const char* const names[]
        = {"PATH",         "LD_LIBRARY_PATH", "TMPDIR",           "JAVA_HOME",        "USER",
           "LOGNAME",      "QT_QPA_PLATFORM", "QT_LOGGING_RULES", "QT_DEBUG_PLUGINS", "QT_FATAL_WARNINGS",
           "ASAN_OPTIONS", "LSAN_OPTIONS",    "UBSAN_OPTIONS"};
    static const char* const prefixes[] = {"ORVALUNE_", "VMEX_", "QTEST_", "CTEST_"};
    for (const char* name : names)
        if (Name == name)
            return true;
    for (const char* prefix : prefixes)
        if (Name.startsWith(prefix))
            return true;
    return false;
}

[[noreturn]] void Fail(const char* What, const QString& Path)
{
    std::fprintf(stderr, "test environment: %s %s\n", What, qPrintable(Path));
    std::abort();
}

QString MadeFolder(const QString& Path)
{
    if (!QDir().mkpath(Path))
        Fail("cannot make", Path);
    return Path;
}

QByteArray Escaped(const QString& Text)
{
    return Text.toHtmlEscaped().toUtf8();
}

// The DejaVu faces as the system's, their generic names, any other family falling back on the
// sans-serif one, and one way of rendering, whatever the machine's own configuration says.
QByteArray FontConfiguration(const QString& CacheFolder)
{
    return QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>)")
           + Escaped(CacheFolder) + QByteArray(R"(</cachedir>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)");
}

}

void SetOwnEnvironment(const QString& Home)
{
    QList<QByteArray> gone;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray entryText(*entry);
        const QByteArray name = entryText.left(entryText.indexOf('='));
        if (!Kept(name))
            gone << name;
    }
    for (const QByteArray& name : gone)
        qunsetenv(name.constData());

    // A test that runs under a desktop on purpose names it.
    const QByteArray desktop = qgetenv("ORVALUNE_TEST_DESKTOP");
    if (!desktop.isEmpty())
        qputenv("XDG_CURRENT_DESKTOP", desktop);

    const QByteArray home = QFile::encodeName(Home);
    qputenv("HOME", home);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(MadeFolder(Home + u'/' + QString::fromLatin1(variable).toLower())));
    // Only its user may enter it, or Qt warns and looks for another.
    const QString runtime = MadeFolder(Home + QStringLiteral("/xdg_runtime_dir"));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    qputenv("XDG_CONFIG_DIRS", "/etc/xdg");

    const QString fonts = Home + QStringLiteral("/fonts.conf");
    QFile configuration(fonts);
    if (!configuration.open(QIODevice::WriteOnly)
        || configuration.write(FontConfiguration(MadeFolder(Home + QStringLiteral("/fontconfig-cache")))) < 0
        || !configuration.flush())
        Fail("cannot write", fonts);
    qputenv("FONTCONFIG_FILE", QFile::encodeName(fonts));

    qputenv("LANG", "C.UTF-8");
    qputenv("TZ", "UTC");
}

void ForgetStoredSettings()
{
}

bool UnderWine()
{
    return false;
}

}
