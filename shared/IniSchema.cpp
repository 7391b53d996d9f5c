/*
 * Reads INI values through key descriptions, which supply the name to look up and, except for held
 * keys, the fallback. The read functions keep no state and hand straight on to IniFile. Numbered
 * keys also work backwards, from a written name to its number, and the installer part builds on
 * that to order its sources and recognise its own keys.
 */
#include "shared/IniSchema.h"

#include "platform/IniFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace suite::ini {

int NumberedKey::numberOf(const QString &written) const
{
    const QString k = written.toLower();
    const QString p = QString::fromLatin1(prefix).toLower();
    if (!k.startsWith(p))
        return 0;
    // Nine digits at most, so toInt cannot overflow; "File0", "File07" and "File+7" all give 0,
    // meaning no match.
    static const QRegularExpression plain(QStringLiteral("^[1-9][0-9]{0,8}$"));
    const QString digits = k.mid(p.size());
    return plain.match(digits).hasMatch() ? digits.toInt() : 0;
}

QString readText(const platform::IniFile &ini, const QString &section, const Key &key)
{
    return ini.readString(section, key.key(), key.defaultText());
}

QString readText(const platform::IniFile &ini, const QString &section, const HeldKey &key, const QString &held)
{
    return ini.readString(section, key.key(), held);
}

QString readText(const platform::IniFile &ini, const QString &section, const NumberedKey &key, int n)
{
    return ini.readString(section, key.key(n), key.defaultText());
}

qint32 readNumber(const platform::IniFile &ini, const QString &section, const Key &key)
{
    return ini.readInteger(section, key.key(), key.number);
}

qint32 readNumber(const platform::IniFile &ini, const QString &section, const HeldKey &key, qint32 held)
{
    return ini.readInteger(section, key.key(), held);
}

bool readFlag(const platform::IniFile &ini, const QString &section, const Key &key)
{
    return ini.readBool(section, key.key(), key.number != 0);
}

bool readFlag(const platform::IniFile &ini, const QString &section, const HeldKey &key, bool held)
{
    return ini.readBool(section, key.key(), held);
}

bool readFlag(const platform::IniFile &ini, const QString &section, const NumberedKey &key, int n)
{
    return ini.readBool(section, key.key(n), key.number != 0);
}

QList<int> numbersPresent(const platform::IniFile &ini, const QString &section, const NumberedKey &key)
{
    QList<int> out;
    for (const QString &k : ini.keys(section))
        if (const int n = key.numberOf(k))
            out << n;
    std::sort(out.begin(), out.end());
    return out;
}

namespace installer {

QList<NumberedSource> sourcesInOrder(const platform::IniFile &ini, qint32 count)
{
    QList<NumberedSource> out;
    int next = 1;
    // The walk needs ascending numbers: with File1, File2, File4 and a count of 5, the 4 stops it
    // while next is 3.
    for (const int n : numbersPresent(ini, kSection, kFile)) {
        if (n != next || n > count)
            break;
        out.append({n, true});
        ++next;
    }
    // In that example 3 is added as absent; a count of 2 adds nothing more, and a count of 0 or
    // less leaves the list empty.
    if (next <= count)
        out.append({next, false});
    return out;
}

bool isSection(const QString &section)
{
    return section.compare(kSection, Qt::CaseInsensitive) == 0;
}

QList<KeySpec> keys()
{
    return {kTitle, kMenuFolder, kFileCount};
}

bool isKey(const QString &section, const QString &key)
{
    if (!isSection(section))
        return false;
    // A number above the file count still matches. "File Count" shares the prefix, but its rest is
    // no number, so the loop below finds it.
    if (kFile.numberOf(key) || kChangeCd.numberOf(key))
        return true;
    for (const KeySpec &spec : keys())
        if (spec.is(key))
            return true;
    return false;
}

} // namespace installer

} // namespace suite::ini
