#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Integer syntax of configuration values: decimal with an optional sign, or
// hexadecimal after "$", "x", "X", "0x" or "0X" (also signed). Hex wraps to 32 bits
// the way the original reader did ("$FFFFFFFF" is -1); decimal must fit.
std::optional<qint32> parseInteger(const QString &text);

// Read-only INI file, parsed once when opened. Section and key names match without
// regard to case; the first occurrence of a repeated key wins; lines starting with
// ';' or '#' are comments. A missing or unreadable file behaves as an empty one.
class IniFile
{
public:
    static constexpr int kMenuValueCap = 2047;      // menu file
    static constexpr int kInstallerValueCap = 1023; // installer file

    IniFile() = default;
    explicit IniFile(const QString &path, int valueCap = kMenuValueCap);
    static IniFile fromText(const QByteArray &bytes, int valueCap = kMenuValueCap);

    // One line of the file as the reader saw it, for tools that report by line. The
    // programs never ask for them, so they are kept only when asked for.
    struct Line
    {
        enum Kind { Section, Key, KeyOutsideSection, Other };
        Kind kind = Other;
        int number = 0;  // from 1
        QString section; // name as written: the header's own, or the one a key is in
        QString key;     // as written, blanks dropped
        QString value;   // as written after "=", before any trimming
    };
    static IniFile withLines(const QString &path, int valueCap = kMenuValueCap);
    // Every section header, key and unreadable line in file order, repeated keys
    // included; comments and blank lines left out. Empty unless kept.
    const QList<Line> &lines() const { return m_lines; }

    // While log is set, every look-up appends "section/key" in lower case: which keys
    // a reader reads, for tools that tell known keys from unknown ones.
    void setLookupLog(QStringList *log) const { m_lookupLog = log; }

    bool fileExists() const { return m_exists; }
    QString path() const { return m_path; }

    bool hasKey(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    // The names of a section's keys, lower-cased, in no particular order.
    QStringList keys(const QString &section) const;

    // Value with blanks at both ends dropped, then one pair of matching quotes
    // dropped, then cut to the cap. An absent key gives the default; a key with
    // nothing after '=' gives the empty string.
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // parseInteger of the value; an absent or unparsable value gives the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 def) const;
    // An integer; any non-zero number is true. Words are not numbers: default.
    bool readBool(const QString &section, const QString &key, bool def) const;

private:
    void parse(const QByteArray &bytes);
    const QString *find(const QString &section, const QString &key) const;

    QString m_path;
    bool m_exists = false;
    int m_cap = kMenuValueCap;
    QHash<QString, QHash<QString, QString>> m_sections; // lower-cased names -> raw values
    bool m_keepLines = false;
    QList<Line> m_lines;
    mutable QStringList *m_lookupLog = nullptr;
};

} // namespace platform
