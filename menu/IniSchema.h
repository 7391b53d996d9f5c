#pragma once
#include <QList>
#include <QString>

// What the programs read from Discora.ini and Tarvik.ini: each section's keys and the
// kind of value each takes, in one place for the checker and the tests of the readers.
namespace discora::ini {

enum class Kind { Text, Integer, Flag, Colour, Count, Width };

struct KeySpec
{
    const char *name;
    Kind kind;
};

enum class SectionKind { General, Files, Captions, Images, Album, AlbumFiles, AlbumCaptions, AlbumImages, Unknown };

struct SectionName
{
    SectionKind kind = SectionKind::Unknown;
    int album = -1;
};

// How the programs name sections: "album" + N in plain decimal (as formatted when
// an album opens), so "album01" is never read.
SectionName classifySection(const QString &name);

// The keys a section of Discora.ini has besides its "ItemN" keys.
QList<KeySpec> keysOf(SectionKind kind);
// Sections with "Item1", "Item2"... keys.
bool hasItemKeys(SectionKind kind);
// prefix + k as the readers build the name ("Item3", "File2"); 0 when the key is no such name.
int itemNumber(const QString &key, const QString &prefix = QStringLiteral("item"));

// The keys of Tarvik.ini's [general] besides its "FileN" and "ChangeCDN" keys.
QList<KeySpec> installerKeys();

// Whether the menu reads this key in this section of Discora.ini.
bool isMenuKey(const QString &section, const QString &key);

} // namespace discora::ini
