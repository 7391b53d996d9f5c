#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class IniFile;
}

// How the suite's INI files are described: each key once, with the kind of value it
// takes and what it gives when absent. The readers read through these descriptions and
// "Discora --check" checks against them, so the two cannot drift apart. Tarvik.ini is
// described here, since the installer reads it and the menu's checker checks it;
// Discora.ini in menu/IniSchema.h.
namespace suite::ini {

enum class Kind { Text, Integer, Flag, Colour, Count, Width };

// A key and what an absent key gives (for numbers, an unreadable one too).
struct KeySpec
{
    const char *name;
    Kind kind;
    qint32 number = 0;     // Integer, Flag, Colour, Count and Width keys
    const char *text = ""; // Text keys

    QString key() const { return QLatin1String(name); }
    // The text default; none (a null string) when it is empty, as the readers always had.
    QString defaultText() const { return *text ? QString::fromLatin1(text) : QString(); }
    // Whether written names this key (letter case ignored, as the reader does).
    bool is(const QString &written) const { return written.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
};

// A key whose default is written here.
struct Key : KeySpec
{
};

// A key whose default is a value the reader holds: another key's value, the built-in
// size as scaled for the screen, the command line's choice.
struct HeldKey : KeySpec
{
};

constexpr Key textKey(const char *name, const char *def = "") { return {{name, Kind::Text, 0, def}}; }
constexpr Key numberKey(const char *name, Kind kind, qint32 def) { return {{name, kind, def}}; }
constexpr Key flagKey(const char *name, bool def) { return {{name, Kind::Flag, def ? 1 : 0}}; }
constexpr HeldKey heldKey(const char *name, Kind kind) { return {{name, kind}}; }

// Keys numbered from 1: the prefix and the number in plain decimal ("Item3", "File2").
struct NumberedKey
{
    const char *prefix;
    Kind kind;
    qint32 number = 0;
    const char *text = "";

    QString key(int n) const { return QLatin1String(prefix) + QString::number(n); }
    QString defaultText() const { return *text ? QString::fromLatin1(text) : QString(); }
    // n when written is this key's name for n (letter case ignored; no sign, no
    // leading zero, as the readers never build one), else 0.
    int numberOf(const QString &written) const;
};

// What a text key that must be there gives when it is not.
inline constexpr char kMissingText[] = "<Error>";

// The readers' side: the value as IniFile reads it, with the key's default.
QString readText(const platform::IniFile &ini, const QString &section, const Key &key);
QString readText(const platform::IniFile &ini, const QString &section, const HeldKey &key, const QString &held);
QString readText(const platform::IniFile &ini, const QString &section, const NumberedKey &key, int n);
qint32 readNumber(const platform::IniFile &ini, const QString &section, const Key &key);
qint32 readNumber(const platform::IniFile &ini, const QString &section, const HeldKey &key, qint32 held);
bool readFlag(const platform::IniFile &ini, const QString &section, const Key &key);
bool readFlag(const platform::IniFile &ini, const QString &section, const HeldKey &key, bool held);
bool readFlag(const platform::IniFile &ini, const QString &section, const NumberedKey &key, int n);
// The numbers n for which the section holds key n, ascending. A count written in
// the file can be far larger than the keys it counts: walk these instead.
QList<int> numbersPresent(const platform::IniFile &ini, const QString &section, const NumberedKey &key);

// Tarvik.ini: one section of keys.
namespace installer {

inline const QString kFileName = QStringLiteral("Tarvik.ini");
inline const QString kSection = QStringLiteral("general");
inline constexpr Key kTitle = textKey("Title", kMissingText);
inline constexpr Key kMenuFolder = textKey("Menu Folder", kMissingText);
inline constexpr Key kFileCount = numberKey("File Count", Kind::Integer, 0);
// File1 .. File<File Count>: what to copy; ChangeCD<n>: ask for the next disk first.
inline constexpr NumberedKey kFile{"File", Kind::Text, 0, kMissingText};
inline constexpr NumberedKey kChangeCd{"ChangeCD", Kind::Flag, 0};

bool isSection(const QString &section);
// The keys besides the numbered ones.
QList<KeySpec> keys();
// Whether the installer reads this key in this section.
bool isKey(const QString &section, const QString &key);

// The sources the installer copies after the menu folder, in order, for a "File
// Count" of count: File1, File2... as long as they follow one another. The first
// number up to count without its key comes last, with the default path, whose copy
// fails and ends the installation; nothing beyond it is ever reached.
struct NumberedSource
{
    int number = 0;
    bool present = false;
};
QList<NumberedSource> sourcesInOrder(const platform::IniFile &ini, qint32 count);

} // namespace installer

} // namespace suite::ini
