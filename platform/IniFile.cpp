/*
 * Reads INI text into a hash of sections, each a hash of keys to raw values, and answers look-ups
 * from memory. The path constructor, withLines() and fromText() all end in parse(), the only place
 * that fills the hash. Look-ups of a key go through find(), which lower-cases the names just as
 * parse() did. Values stay raw until readString() trims, unquotes and cuts them; readInteger() and
 * readBool() build on that result.
 */
#include "platform/IniFile.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <unistd.h>

namespace platform {

namespace {
// Read of a configuration file; what lies beyond is no configuration anyone wrote.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// A pipe or device in the configuration's place is no configuration: it is never opened.
bool openRegular(QFile &file, const QString &path)
{
    const int fd = openRegularFile(path);
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    // QFile takes over the descriptor only when its open succeeds; after a failure it is still
    // ours and would leak.
    if (fd >= 0)
        ::close(fd);
    return false;
}
} // namespace

std::optional<qint32> parseInteger(const QString &text)
{
    QStringView s(text);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    // "$1F", "x1F" and "0x1F" all give 31. A bare "$" leaves nothing and is refused below; a bare
    // "0x" is too short for the hex branch and fails as decimal at the "x".
    if (s.startsWith(u'$') || s.startsWith(u'x') || s.startsWith(u'X')) {
        base = 16;
        s = s.mid(1);
    } else if (s.size() > 2 && s.front() == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return std::nullopt;

    quint64 value = 0;
    for (QChar c : s) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Tested after each digit, so value is below 2^32 before the next multiplication and a
        // text of any length cannot overflow the 64 bits.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
        const quint64 limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
        if (value > limit)
            return std::nullopt;
        return negative ? qint32(-qint64(value)) : qint32(value);
    }
    const auto bits = static_cast<quint32>(value);
    // Negated as unsigned, which wraps without overflow: "-$10" gives -16 and "-$FFFFFFFF" gives
    // 1.
    return negative ? qint32(0u - bits) : qint32(bits);
}

IniFile::IniFile(const QString &path, int valueCap)
    : m_path(path), m_cap(valueCap)
{
    QFile f;
    if (openRegular(f, path)) {
        m_exists = true;
        // A configuration file is small; refuse to hold more than a few MiB of one.
        parse(f.read(kMaxFileBytes));
    }
}

IniFile IniFile::withLines(const QString &path, int valueCap)
{
    IniFile ini;
    ini.m_path = path;
    ini.m_cap = valueCap;
    // Has to be set before parse(), which collects lines only while it is on.
    ini.m_keepLines = true;
    QFile f;
    if (openRegular(f, path)) {
        ini.m_exists = true;
        ini.parse(f.read(kMaxFileBytes));
    }
    return ini;
}

IniFile IniFile::fromText(const QByteArray &bytes, int valueCap)
{
    IniFile ini;
    ini.m_exists = true;
    ini.m_cap = valueCap;
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    // Points into m_sections, which grows only at a section header; that sets this pointer anew,
    // so a rehash cannot leave it stale.
    QHash<QString, QString> *current = nullptr;
    QString currentName;
    const auto lines = QStringView(text).split(u'\n');
    int number = 0;
    auto keep = [&](Line::Kind kind, const QString &section, QStringView key, QStringView value) {
        if (m_keepLines)
            m_lines.append(Line{kind, number, section, key.toString(), value.toString()});
    };
    for (QStringView line : lines) {
        ++number;
        // Also drops the "\r" of a CRLF ending and the blanks after a value. Blanks right after
        // "=" survive: "a = b" is stored as " b".
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            // A missing "]" is tolerated, so "[Menu" opens the section Menu; whatever follows the
            // bracket is ignored.
            const qsizetype close = line.indexOf(u']');
            const QStringView written = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            const QString name = written.toString().toLower();
            // Creates the section even if no key follows, so hasSection() finds it. A repeated
            // header goes back to the first one's keys.
            current = &m_sections[name];
            currentName = written.toString();
            keep(Line::Section, currentName, {}, {});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0) {
            keep(eq > 0 ? Line::KeyOutsideSection : Line::Other, currentName, eq > 0 ? line.left(eq).trimmed() : QStringView(),
                 eq > 0 ? line.mid(eq + 1) : line);
            continue;
        }
        const QString key = line.left(eq).trimmed().toString().toLower();
        keep(Line::Key, currentName, line.left(eq).trimmed(), line.mid(eq + 1));
        if (!key.isEmpty() && !current->contains(key))
            current->insert(key, line.mid(eq + 1).toString());
    }
}

const QString *IniFile::find(const QString &section, const QString &key) const
{
    // Logged before the search, so keys that are absent from the file show up as well.
    if (m_lookupLog)
        m_lookupLog->append(section.toLower() + u'/' + key.toLower());
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.cend())
        return nullptr;
    const auto k = s->constFind(key.toLower());
    return k == s->cend() ? nullptr : &*k;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

bool IniFile::hasSection(const QString &section) const
{
    return m_sections.contains(section.toLower());
}

QStringList IniFile::keys(const QString &section) const
{
    const auto s = m_sections.constFind(section.toLower());
    return s == m_sections.cend() ? QStringList() : s->keys();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QString *raw = find(section, key);
    if (!raw)
        return def;
    QString v = raw->trimmed();
    // Quotes go after the blanks, so blanks inside them are kept. The size test leaves a value of
    // a single quote mark as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > m_cap)
        v.truncate(m_cap);
    return v;
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 def) const
{
    const QString *raw = find(section, key);
    if (!raw)
        return def;
    // This looks the key up a second time, so a key that is present enters the lookup log twice.
    return parseInteger(readString(section, key, QString())).value_or(def);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

} // namespace platform
