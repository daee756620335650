#include "platform/system/Registry.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Exception.h"
#include "platform/core/Limits.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/RegistryStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// One line per value: name=TYPE:data. Names and texts are escaped so that any text, line feeds and
// NULs included, reads back exactly; everything else in the file is kept as it is.
const QString RegistryStore::ValuesFileName = QStringLiteral("registre.txt");

namespace {

const QString LockFileName = QStringLiteral("registre.lock");
const QByteArray Header = "# Valeurs d'une cl\xc3\xa9 : nom=type:donn\xc3\xa9"
                          "e, une par ligne\n";

// The type tags of text values. A value of another type (REG_DWORD, REG_BINARY ...) is kept as
// it is, and reading it as text is refused.
const QString TextTag = QStringLiteral("REG_SZ");
const QString ExpandableTextTag = QStringLiteral("REG_EXPAND_SZ");

QString Hex(char16_t Unit, int Digits)
{
    return QString::number(Unit, 16).rightJustified(Digits, u'0');
}

// A lone surrogate cannot go through UTF-8, hence \u; '=' and a leading '#' would end a name or
// make the line a comment.
QString Escape(const QString& Text, bool IsName)
{
    QString out;
    out.reserve(Text.size() + 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == 0)
            out += QStringLiteral("\\0");
        else if (c < 0x20 || c == 0x7f)
            out += QStringLiteral("\\x") + Hex(c, 2);
        else if (IsName && (c == u'=' || (i == 0 && c == u'#')))
            out += QStringLiteral("\\x") + Hex(c, 2);
        else if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            out += Text[i];
            out += Text[++i];
        } else if (QChar::isSurrogate(c))
            out += QStringLiteral("\\u") + Hex(c, 4);
        else
            out += Text[i];
    }
    return out;
}

QString Unescape(QStringView Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c != u'\\' || i + 1 == Text.size()) {
            out += c;
            continue;
        }
        const QChar e = Text[i + 1];
        const int digits = e == u'x' ? 2 : e == u'u' ? 4 : 0;
        bool ok = false;
        if (digits && i + 1 + digits < Text.size()) {
            const uint code = Text.mid(i + 2, digits).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 1 + digits;
                continue;
            }
        }
        if (e == u'\\')
            out += u'\\';
        else if (e == u'n')
            out += u'\n';
        else if (e == u'r')
            out += u'\r';
        else if (e == u'0')
            out += QChar(u'\0');
        else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

struct TValueLine {
    QString Name;
    QString Type;
    QString Payload;
};

bool ParseLine(const QByteArray& Line, TValueLine& Value)
{
    if (Line.isEmpty() || Line.startsWith('#'))
        return false;
    QString text = QString::fromUtf8(Line);
    if (text.endsWith(u'\r'))
        text.chop(1);
    const qsizetype equals = text.indexOf(u'=');
    const qsizetype colon = text.indexOf(u':', equals + 1);
    if (equals < 0 || colon < 0)
        return false;
    Value.Name = Unescape(QStringView(text).left(equals));
    Value.Type = text.mid(equals + 1, colon - equals - 1);
    Value.Payload = text.mid(colon + 1);
    return true;
}

// A missing file holds no values; any other failure to read is the system refusing the read. So
// is a store that is no regular file (a FIFO would hang the start, a device never end) or that is
// larger than any store of ours could be.
bool LoadLines(const QString& Path, QList<QByteArray>& Lines)
{
    Lines.clear();
    QByteArray data;
    switch (ReadRegularFile(Path, Limits::StoreBytes, data)) {
    case TReadStatus::Read: break;
    case TReadStatus::Missing: return !QFileInfo(Path).isSymLink();
    case TReadStatus::NotRegular:
    case TReadStatus::TooLarge:
    case TReadStatus::Failed: return false;
    }
    Lines = data.split('\n');
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return true;
}

// Value names compare without letter case, as in the registry.
qsizetype FindValue(const QList<QByteArray>& Lines, const QString& Name, TValueLine& Value)
{
    for (qsizetype i = 0; i < Lines.size(); ++i)
        if (ParseLine(Lines[i], Value) && Value.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Serialises writers, in this process and others, so that no write loses another's value.
class TWriterLock {
public:
    explicit TWriterLock(const QString& Path)
        : FHandle(::open(QFile::encodeName(Path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (FHandle >= 0 && ::flock(FHandle, LOCK_EX) != 0) {
            ::close(FHandle);
            FHandle = -1;
        }
    }
    ~TWriterLock()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TWriterLock(const TWriterLock&) = delete;
    TWriterLock& operator=(const TWriterLock&) = delete;
    bool Held() const { return FHandle >= 0; }

private:
    int FHandle;
};

QString ValuesFilePath(const QString& Folder)
{
    return Folder + u'/' + RegistryStore::ValuesFileName;
}

// The refusals name the file, so that the user knows what to mend.
ERegistryException ReadRefused(const QString& Name, const QString& File)
{
    return ERegistryException(
        QStringLiteral("Echec à l'obtention des données pour '%1'\nFichier : %2").arg(Name, File));
}

ERegistryException WriteRefused(const QString& Name, const QString& File, const QString& Cause = {})
{
    QString text = QStringLiteral("Echec à la définition des données pour '%1'").arg(Name);
    if (!File.isEmpty())
        text += QStringLiteral("\nFichier : ") + File;
    if (!Cause.isEmpty())
        text += QStringLiteral("\nCause : ") + Cause;
    return ERegistryException(text);
}

// Sets one value of the key in Folder, keeping every other.
void WriteValue(const QString& Folder, const QString& Name, const QString& TypeTag, const QString& Payload)
{
    if (Folder.isEmpty())
        throw WriteRefused(Name, {});
    const QString file = ValuesFilePath(Folder);
    TWriterLock lock(Folder + u'/' + LockFileName);
    QList<QByteArray> lines;
    // Without the current values a rewrite would lose them.
    if (!lock.Held() || !LoadLines(file, lines))
        throw WriteRefused(Name, file);

    TValueLine existing;
    const qsizetype index = FindValue(lines, Name, existing);
    // A value keeps the letter case of the name it was created with, as in the registry.
    const QString storedName = index >= 0 ? existing.Name : Name;
    const QByteArray line = (Escape(storedName, true) + u'=' + TypeTag + u':' + Payload).toUtf8();
    if (index >= 0)
        lines[index] = line;
    else
        lines.append(line);

    QByteArray data = lines.isEmpty() || !lines.first().startsWith('#') ? Header : QByteArray();
    for (const QByteArray& each : lines)
        data += each + '\n';
    // A writer killed at any point leaves the old store or the new one, and at worst a pending
    // name that the next write removes.
    QString cause;
    if (!WriteFileWhole(file, data, &cause))
        throw WriteRefused(Name, file, cause);
}

} // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry()
{
    CloseKey();
}

QString RegistryStore::RootPath()
{
    // A relative or empty XDG_CONFIG_HOME counts as unset.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configHome))
        return QDir::cleanPath(configHome);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString TRegistry::KeyFolder(const QString& Key)
{
    QStringList parts = Key.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    for (const QString& part : parts)
        if (part == u"." || part == u".." || part.contains(u'/') || part.contains(QChar(u'\0')))
            return {};
    const QString root = RegistryStore::RootPath();
    return parts.isEmpty() ? root : root + u'/' + parts.join(u'/');
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    CloseKey();
    const QString path = KeyFolder(Key);
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isDir() && !(CanCreate && QDir().mkpath(path)))
        return false;
    // The key is opened with full access, as the program asks for.
    if (!QFileInfo(path).isDir() || ::access(QFile::encodeName(path).constData(), R_OK | W_OK | X_OK) != 0)
        return false;
    FOpenKey = path;
    return true;
}

void TRegistry::CloseKey()
{
    FOpenKey.clear();
}

bool TRegistry::ValueExists(const QString& Name)
{
    if (FOpenKey.isEmpty())
        return false;
    QList<QByteArray> lines;
    // A store that is there but cannot be read is a refused read, not a missing value: the
    // program would otherwise ask again for a setting it already has.
    if (!LoadLines(ValuesFilePath(FOpenKey), lines))
        throw ReadRefused(Name, ValuesFilePath(FOpenKey));
    TValueLine value;
    return FindValue(lines, Name, value) >= 0;
}

QString TRegistry::ReadString(const QString& Name)
{
    if (FOpenKey.isEmpty())
        return QString();
    QList<QByteArray> lines;
    if (!LoadLines(ValuesFilePath(FOpenKey), lines))
        throw ReadRefused(Name, ValuesFilePath(FOpenKey));
    TValueLine value;
    if (FindValue(lines, Name, value) < 0)
        return QString();
    if (value.Type != TextTag && value.Type != ExpandableTextTag)
        throw ERegistryException(
            QStringLiteral("Type de données incorrect pour '%1'\nFichier : %2").arg(Name, ValuesFilePath(FOpenKey)));
    const QString text = Unescape(value.Payload);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void TRegistry::WriteString(const QString& Name, const QString& Value)
{
    WriteValue(FOpenKey, Name, TextTag, Escape(Value, false));
}
