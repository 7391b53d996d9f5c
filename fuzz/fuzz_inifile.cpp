// The INI reader and the menu's configuration model on any bytes.
#include "FuzzSupport.h"

#include "menu/Common.h"
#include "menu/Config.h"
#include "platform/IniFile.h"

using namespace platform;

namespace {

// Reads one key as text, integer and boolean, and checks that the answers fit the cap and the
// defaults.
void checkKey(const IniFile &ini, const QString &section, const QString &key, int cap)
{
    const QString def = QStringLiteral("<def>");
    const QString s = ini.readString(section, key, def);
    // The default passes whatever its length; only stored values are held to the cap.
    FUZZ_CHECK(s.size() <= cap || s == def);
    // Checked in this direction only: a key that exists may itself hold the text "<def>".
    if (!ini.hasKey(section, key))
        FUZZ_CHECK(s == def);
    const qint32 a = ini.readInteger(section, key, 7);
    const qint32 b = ini.readInteger(section, key, -7);
    // A value that parses gives the same number whatever the default.
    FUZZ_CHECK(a == b || (a == 7 && b == -7));
    (void)ini.readBool(section, key, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Runs once, before the first input, so the message handler is in place for all of them.
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    // The input's length picks the cap, odd for the installer's and even for the menu's, so both
    // get exercised without spending a byte of the text.
    const int cap = (size % 2) ? IniFile::kInstallerValueCap : IniFile::kMenuValueCap;
    const IniFile ini = IniFile::fromText(text, cap);

    // With the keys below this makes 80 lookups per input. Names the input lacks, the empty ones
    // among them, take the default path.
    static const char *const sections[] = {"general", "files", "captions", "images", "album1",
                                           "album1_files", "a", ""};
    static const char *const keys[] = {"Number of items", "Item1", "Player", "Title", "a", "",
                                       "Files count", "Path", "Source1", "Disk change1"};
    for (const char *s : sections)
        for (const char *k : keys)
            checkKey(ini, QLatin1String(s), QLatin1String(k), cap);

    // The whole menu model, with and without font scaling, on the widest profile.
    const discora::MenuStart start = discora::menuStartFor(QStringLiteral("."), 1600);
    // Read before the albums, which take over its adjustFonts.
    const discora::MainConfig main = discora::readMainConfig(ini, start);
    FUZZ_CHECK(main.itemCount >= 1 && main.itemCount <= discora::kMaxItems);
    // The lists hold one entry more than there are items, even when the input names fewer or none.
    FUZZ_CHECK(main.files.size() == main.itemCount + 1);
    FUZZ_CHECK(main.captions.size() == main.itemCount + 1);
    FUZZ_CHECK(main.bullets.size() == main.itemCount + 1);
    for (int n : {1, 2}) {
        discora::MenuStart albumStart = start;
        albumStart.adjustFonts = main.adjustFonts;
        const discora::AlbumConfig album = discora::readAlbumConfig(ini, n, albumStart);
        FUZZ_CHECK(album.itemCount >= 1 && album.itemCount <= discora::kMaxItems);
        FUZZ_CHECK(album.files.size() == album.itemCount + 1);
    }
    return 0;
}
