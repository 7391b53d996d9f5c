/*
 * Checks a disk folder's menu and installer configurations without starting either program, and
 * reports mistakes with file and line. checkDisk makes the folder the current one, and a Checker
 * then runs checkMenu and checkInstaller in turn. Both parse an ini file, index where its sections
 * and keys stand, test each line, then look up the files that the values name. They share the line
 * indexes, the current file name and the ini pointer, so one pass must be over before the next
 * begins. Findings gather in a DiskReport, which runDiskCheck prints and turns into an exit code.
 */
#include "menu/DiskCheck.h"

#include "menu/IniSchema.h"

#include "menu/Commands.h"
#include "menu/Config.h"
#include "menu/ShowText.h"
#include "menu/Sound.h"
#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "platform/ProcessStarter.h"
#include "platform/RegularFile.h"
#include "platform/ShellOpen.h"
#include "platform/SoundDevice.h"
#include "shared/LoadImageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <map>

#include <unistd.h>

namespace discora {

namespace {

using namespace ini;
namespace tarvikIni = suite::ini::installer;

// ---- files on the disk ------------------------------------------------------------

enum class Match { Exact, IgnoringCase, Missing };

// Result of one lookup on the disk. It starts as Missing, and needFile also sets it back to
// Missing for a name that exists but is no usable file, so callers need only this one test before
// they open the path.
struct Found
{
    Match match = Match::Missing;
    QString path; // as the file system spells it
};

// A name from the disk, looked up as the programs look it up (relative to the
// current folder, which is the disk's).
Found findOnDisk(const QString &written)
{
    const platform::ResolvedPath r = platform::resolveDiskPath(written);
    switch (r.match) {
    case platform::PathMatch::Exact: return {Match::Exact, r.path};
    case platform::PathMatch::IgnoringCase: return {Match::IgnoringCase, r.path};
    case platform::PathMatch::Missing: break;
    }
    return {Match::Missing, r.path};
}

// True when the text resolves to something other than a local file. Callers use it to skip the
// disk lookup, because an address would otherwise be reported as a missing document.
bool isUrl(const QString &text)
{
    return !platform::shellOpenUrl(text, QDir::currentPath()).isLocalFile();
}

// ---- the report --------------------------------------------------------------------

class Checker
{
public:
    DiskReport report;

    void check(const QString &folderAsGiven)
    {
        m_folderShown = folderAsGiven;
        checkMenu();
        checkInstaller();
        std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding &a, const Finding &b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
    }

private:
    // -- reporting
    QString shownName(const QString &name) const
    {
        // Only for messages, not for lookups. With "." or an empty folder the bare name is shown;
        // "disc" and "disc/" both give "disc/" followed by the name, without a doubled slash.
        if (m_folderShown.isEmpty() || m_folderShown == u".")
            return name;
        return m_folderShown.endsWith(u'/') ? m_folderShown + name : m_folderShown + u'/' + name;
    }
    void add(Finding::Severity s, int line, const QString &message)
    {
        // Every finding takes its file name from m_file, so a pass has to set m_file before its
        // first error or warning; otherwise the finding would carry the name left by the pass
        // before.
        report.findings.append(Finding{m_file, line, s, message});
    }
    void error(int line, const QString &message) { add(Finding::Error, line, message); }
    void warning(int line, const QString &message) { add(Finding::Warning, line, message); }

    // -- where keys are
    void indexLines(const platform::IniFile &ini)
    {
        // The same two maps serve the menu and then the installer file. Without clearing them,
        // present() would find keys of the menu in the installer's configuration.
        m_keyLine.clear();
        m_sectionLine.clear();
        // Ids are lower case, "section/key", so lookups ignore case as long as they lower their
        // arguments too. Only the first place of a section or key is kept: the first value is the
        // one in use, so messages about a value must point there and not at a later repeat.
        for (const auto &l : ini.lines()) {
            const QString section = l.section.toLower();
            if (l.kind == platform::IniFile::Line::Section && !m_sectionLine.contains(section))
                m_sectionLine.insert(section, l.number);
            if (l.kind == platform::IniFile::Line::Key) {
                const QString id = section + u'/' + l.key.toLower();
                if (!m_keyLine.contains(id))
                    m_keyLine.insert(id, l.number);
            }
        }
    }
    // The line of the key that gives a value; else its section's header; else 0.
    int lineOf(const QString &section, const QString &key) const
    {
        const int line = m_keyLine.value(section.toLower() + u'/' + key.toLower(), 0);
        return line ? line : m_sectionLine.value(section.toLower(), 0);
    }
    bool present(const QString &section, const QString &key) const
    {
        // Tells whether the key is written at all, even with nothing after the equals sign. The
        // values read from the file cannot show that difference, yet it matters: an absent key can
        // bring in a built-in text where an empty one means none.
        return m_keyLine.contains(section.toLower() + u'/' + key.toLower());
    }

    // -- the lines themselves: sections, keys, repeats and values
    void checkLines(const platform::IniFile &ini, bool installer)
    {
        // Keys seen so far in the whole file, by section and name, not by block. If a section is
        // opened twice, a key in its second block counts as a repeat of the same key in the first.
        QHash<QString, int> firstKey;
        for (const auto &l : ini.lines()) {
            using Line = platform::IniFile::Line;
            if (l.kind == Line::Other) {
                warning(l.number, QStringLiteral("\"%1\" is no section, key or comment: ignored").arg(l.value.trimmed()));
                continue;
            }
            if (l.kind == Line::KeyOutsideSection) {
                warning(l.number, QStringLiteral("\"%1\" stands before any section: ignored").arg(l.key));
                continue;
            }
            // The installer has one known section. It is given the kind General merely to count as
            // known; checkKey picks the key list from the installer flag and not from this kind.
            const SectionName sn = installer ? (tarvikIni::isSection(l.section) ? SectionName{SectionKind::General}
                                                                                : SectionName{})
                                             : classifySection(l.section);
            if (l.kind == Line::Section) {
                if (sn.kind == SectionKind::Unknown)
                    warning(l.number, unknownSectionMessage(l.section, installer));
                continue;
            }
            if (sn.kind == SectionKind::Unknown)
                continue; // told once, at its header
            const QString id = l.section.toLower() + u'/' + l.key.toLower();
            if (firstKey.contains(id)) {
                warning(l.number, QStringLiteral("\"%1\" repeats line %2; the value there is used and this one is ignored")
                                      .arg(l.key)
                                      .arg(firstKey.value(id)));
                continue;
            }
            firstKey.insert(id, l.number);
            checkKey(ini, l, sn, installer);
        }
    }

    QString unknownSectionMessage(const QString &section, bool installer) const
    {
        QStringList known;
        if (installer) {
            known << tarvikIni::kSection;
        } else {
            for (SectionKind kind : {SectionKind::General, SectionKind::Files, SectionKind::Captions, SectionKind::Images})
                known << sectionName(kind);
            // Albums as the programs would name the one meant.
            static const QRegularExpression digits(QStringLiteral("[0-9]+"));
            // The first run of digits in the header chooses the album whose section names are
            // offered. A misspelt header containing 12 is compared with the names of album 12, so
            // the number itself adds nothing to the distance. Without digits album 1 stands in; a
            // number too long for 64 bits becomes 0.
            const auto m = digits.match(section);
            const qint64 n = m.hasMatch() ? m.captured().toLongLong() : 1;
            for (SectionKind kind : {SectionKind::Album, SectionKind::AlbumFiles, SectionKind::AlbumCaptions, SectionKind::AlbumImages})
                known << sectionName(kind, n);
        }
        const QString near = nearestName(section, known);
        QString message = QStringLiteral("unknown section [%1]: no program reads it").arg(section);
        if (!near.isEmpty())
            message += QStringLiteral(" (did you mean [%1]?)").arg(near);
        return message;
    }

    // Looks the key up among the fixed keys of its section, then among the numbered ones, and
    // passes a known key with a value to checkValue. What falls through is unknown, and the rest
    // of the method looks for the most helpful explanation. checkLines calls it only for the first
    // occurrence of a key in a known section.
    void checkKey(const platform::IniFile &ini, const platform::IniFile::Line &l, const SectionName &sn, bool installer)
    {
        const QList<KeySpec> known = installer ? tarvikIni::keys() : keysOf(sn.kind);
        const QString key = l.key;
        const QString value = ini.readString(l.section, key, QString());
        for (const KeySpec &spec : known)
            if (spec.is(key)) {
                checkValue(l.number, key, value, spec.kind);
                return;
            }
        if (installer) {
            for (const NumberedKey &numbered : {tarvikIni::kFile, tarvikIni::kChangeCd})
                if (numbered.numberOf(key)) {
                    checkValue(l.number, key, value, numbered.kind);
                    return;
                }
        } else if (hasItemKeys(sn.kind) && kItem.numberOf(key) > 0) {
            // Catches item numbers above the limit of 128, such as 129. A number within the limit
            // but above the page's own count is left to checkItems, which knows that count, so the
            // two messages do not overlap.
            if (kItem.numberOf(key) > kMaxItems)
                warning(l.number, QStringLiteral("\"%1\" is never read: a page has at most %2 items").arg(key).arg(kMaxItems));
            return;
        }
        // Candidates for the hint. Each numbered family is represented by its number 1, so a
        // different number in the misspelt key counts towards the distance as well as the
        // misspelling.
        QStringList names;
        for (const KeySpec &spec : known)
            names << spec.key();
        if (hasItemKeys(sn.kind))
            names << kItem.key(1);
        if (installer)
            names << tarvikIni::kFile.key(1) << tarvikIni::kChangeCd.key(1);
        QString message = QStringLiteral("unknown key \"%1\": no program reads it here").arg(key);
        const QString near = nearestName(key, names);
        const QString home = installer ? QString() : sectionsReading(key, sn);
        // The order of these tests sets which explanation wins. A near name in the same section
        // comes first, then another section of the same page that reads the key, and last a key of
        // the general section written in an album's main section. If none applies, the plain
        // "unknown key" message stays.
        if (!near.isEmpty())
            message += QStringLiteral(" (did you mean \"%1\"?)").arg(near);
        else if (!home.isEmpty())
            message = QStringLiteral("\"%1\" is not read in [%2]: it belongs in %3").arg(key, l.section, home);
        else if (!installer && sn.kind == SectionKind::Album) {
            for (const KeySpec &g : keysOf(SectionKind::General))
                if (g.is(key))
                    message = QStringLiteral("\"%1\" is read in [%2] only, not in an album").arg(key, sectionName(SectionKind::General));
        }
        warning(l.number, message);
    }

    // The other sections of the same page (the main menu's, or the album's) that read
    // this key, as "[images]" or "[files], [captions] or [images]"; empty for none.
    static QString sectionsReading(const QString &key, const SectionName &sn)
    {
        const bool album = isAlbumKind(sn.kind);
        // The four sections that together make up one page. The kind of the section at hand
        // chooses between the main menu and the album, and sn.album later puts the right number
        // into the names shown.
        const SectionKind page[] = {
            album ? SectionKind::Album : SectionKind::General,
            album ? SectionKind::AlbumFiles : SectionKind::Files,
            album ? SectionKind::AlbumCaptions : SectionKind::Captions,
            album ? SectionKind::AlbumImages : SectionKind::Images,
        };
        QStringList found;
        for (const SectionKind kind : page) {
            if (kind == sn.kind)
                continue;
            // A section may read the key as a numbered item or as one of its fixed keys; either is
            // enough. The section where the key was found is skipped above, since checkKey has
            // already searched it.
            bool reads = hasItemKeys(kind) && kItem.numberOf(key) > 0;
            for (const KeySpec &spec : keysOf(kind))
                reads = reads || spec.is(key);
            if (reads)
                found << QStringLiteral("[%1]").arg(sectionName(kind, sn.album));
        }
        // Three hits a, b and c become "a, b or c", and two become "a or b". With a single hit
        // that name is returned, and with none value(0) gives an empty string, which checkKey
        // takes as "no other section".
        if (found.size() > 1)
            return found.mid(0, found.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + found.last();
        return found.value(0);
    }

    // The severity follows what happens to the value. Text that cannot be parsed is an error,
    // because it is dropped for a default; a number outside its range is a warning, because a
    // clamped number takes its place. The number is dereferenced only after the test that it was
    // parsed.
    void checkValue(int line, const QString &key, const QString &value, Kind kind)
    {
        if (value.isEmpty())
            return; // an empty value is the default, as intended
        const auto number = platform::parseInteger(value);
        switch (kind) {
        case Kind::Text:
            break;
        case Kind::Integer:
            if (!number)
                error(line, QStringLiteral("\"%1\" is not a number: the default is used").arg(value));
            break;
        case Kind::Flag:
            if (!number)
                error(line, QStringLiteral("\"%1\" is not a truth value (0 or 1): the default is used").arg(value));
            break;
        case Kind::Colour:
            // HexColorToColor reports failure only by returning the default it was given, so two
            // calls with different defaults are needed. Valid black gives 0 both times and fails
            // the second test; a valid colour of value 1 gives 1 both times and fails the first.
            // Only unreadable text gives 0 and then 1.
            if (HexColorToColor(value, 0) == 0 && HexColorToColor(value, 1) == 1)
                error(line, QStringLiteral("\"%1\" is not a colour (#RRGGBB): the default is used").arg(value));
            break;
        case Kind::Count:
            if (!number)
                error(line, QStringLiteral("\"%1\" is not a number: 1 item is shown").arg(value));
            else if (*number < 1 || *number > kMaxItems)
                warning(line, QStringLiteral("%1 is out of range 1..%2: %3 is used")
                                  .arg(*number).arg(kMaxItems).arg(clampItemCount(*number)));
            break;
        case Kind::Width:
            if (!number)
                error(line, QStringLiteral("\"%1\" is not a number: the default is used").arg(value));
            else if (*number < 1 || *number > 3)
                warning(line, QStringLiteral("%1 is out of range 1..3: %2 is used").arg(*number).arg(clampOutlineWidth(*number)));
            break;
        }
        Q_UNUSED(key);
    }

    // -- files named by the disk
    // A file that has to exist; reports and returns what was found.
    // A pipe, device or socket is reported and then counts as missing: nothing reads it.
    Found needFile(int line, const QString &what, const QString &written, Finding::Severity missing = Finding::Error)
    {
        // Existence is settled first, as the later tests need the path the disk really has. The
        // case warning precedes the test for pipes and devices, so such a name can yield two
        // findings.
        Found f = findOnDisk(written);
        if (f.match == Match::Missing) {
            add(missing, line, QStringLiteral("%1 \"%2\" not found").arg(what, written));
            return f;
        }
        caseWarning(line, written, f);
        if (notAFile(line, what, written, f.path))
            f.match = Match::Missing;
        return f;
    }
    bool notAFile(int line, const QString &what, const QString &written, const QString &path)
    {
        // True means the problem has been reported and the caller should stop. Other file problems
        // give false and stay with the caller, which has its own message for a file that is
        // missing or cannot be read.
        if (platform::fileProblem(path) != platform::FileProblem::NotRegular)
            return false;
        error(line, QStringLiteral("%1 \"%2\" is a pipe, a device or a socket, not a file: it would only keep the "
                                   "programs waiting").arg(what, written));
        return true;
    }
    void caseWarning(int line, const QString &written, const Found &f)
    {
        // Does nothing for an exact or a missing match, so callers can pass any lookup result
        // without testing it first.
        if (f.match == Match::IgnoringCase)
            warning(line, QStringLiteral("\"%1\" matches \"%2\" only when letter case is ignored: it works here, but a "
                                         "case-sensitive copy elsewhere may not find it")
                              .arg(written, f.path));
    }

    void checkPicture(int line, const QString &what, const QString &written)
    {
        // The type is judged from the written name before the disk is touched, so an unsupported
        // picture gives one finding whether or not it exists.
        if (suite::imageTypeOf(written) == suite::ImageType::None) {
            error(line, QStringLiteral("%1 \"%2\": picture type not supported (BMP and JPEG only)").arg(what, written));
            return;
        }
        const Found f = needFile(line, what, written);
        if (f.match == Match::Missing)
            return;
        // The decoder the menu uses; its error is reported here instead of shown.
        if (!suite::decodeImageFile(f.path).error.isEmpty())
            error(line, QStringLiteral("%1 \"%2\" cannot be decoded").arg(what, written));
    }

    void checkSound(int line, const QString &written)
    {
        // Goes from the cheapest test to the dearest: the type by name, the file's existence,
        // opening it, and last its content. Each failure is reported once and ends the check, so a
        // missing sound is not also called unreadable.
        const auto type = soundTypeOf(written);
        if (!type) {
            error(line, QStringLiteral("sound \"%1\": type not supported (WAV, MID and RMI only)").arg(written));
            return;
        }
        const Found f = needFile(line, QStringLiteral("sound"), written);
        if (f.match == Match::Missing)
            return;
        QFile file;
        const int fd = platform::openRegularFile(f.path);
        // With AutoCloseHandle the QFile owns the descriptor once open succeeds and closes it when
        // the method ends. If open fails the descriptor is still ours and has to be closed here,
        // or it would leak; a negative one was not opened at all.
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            error(line, QStringLiteral("sound \"%1\" cannot be read").arg(written));
            return;
        }
        // The read is capped at 64 MiB, so a huge file cannot fill the memory. The WAV test needs
        // only the first 12 bytes: "RIFF" at offset 0 and "WAVE" at offset 8, with the four size
        // bytes between them left unchecked. MIDI data has to be accepted by playableMidi as a
        // whole.
        const QByteArray bytes = file.read(64 * 1024 * 1024);
        const bool sound = *type == platform::SoundType::Wave
                               ? bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE"
                               : platform::playableMidi(bytes).has_value();
        if (!sound)
            error(line, QStringLiteral("sound \"%1\" is not a %2 file").arg(written, platform::upperExtension(written).mid(1)));
    }

    // A program as the menu finds it: beside it, relative to it, then on PATH.
    bool checkProgram(int line, const QString &what, const QString &name)
    {
        // Reached when a command line splits into no words, since value(0) of an empty list is an
        // empty string. Without this test the message would quote an empty name.
        if (name.isEmpty()) {
            error(line, QStringLiteral("%1: no program named").arg(what));
            return false;
        }
        const QString here = QDir::currentPath();
        const QString found = platform::findProgram(name, here, here, qEnvironmentVariable("PATH"));
        const Found onDisk = findOnDisk(name);
        // A name missing from the search is still accepted if the disk has it in another letter
        // case, and then gives only the case warning. A name that matches exactly on the disk but
        // that findProgram does not return remains an error.
        if (found.isEmpty() && onDisk.match != Match::IgnoringCase) {
            error(line, QStringLiteral("%1 \"%2\" not found").arg(what, name));
            return false;
        }
        caseWarning(line, name, onDisk);
        return true;
    }

    // What a click on the item does needs this item text's files.
    void checkItemText(int line, const QString &text, bool albumRefs, bool &usesPlayer)
    {
        // Checks what one item would open, by the kind classifyItem gives it. albumRefs is true
        // for the main menu and false for album pages, where album references do not open.
        // usesPlayer is only ever set to true here, so one variable can collect the answer over a
        // whole page.
        if (text.isEmpty())
            return;
        const ItemAction a = classifyItem(text, albumRefs);
        switch (a.kind) {
        case ItemKind::Album:
            // Noted before the test for sections, so checkMenu can later tell which albums no item
            // opens. m_albumSections must already be filled, or every reference would be reported
            // as leading to an empty album.
            m_referenced.insert(a.album);
            if (!m_albumSections.contains(a.album))
                error(line, QStringLiteral("\"%1\" opens album %2, which has no sections: it shows one empty item")
                                .arg(text).arg(a.album));
            return;
        case ItemKind::Text: {
            const Found f = needFile(line, QStringLiteral("text file"), a.target);
            // A file of exactly the limit passes; one byte more is an error. The product is
            // computed in 64 bits because megabytes times 1048576 exceeds a 32-bit int from 2048
            // MB on.
            if (f.match != Match::Missing && QFileInfo(f.path).size() > qint64(kMaxTextFileMegabytes) * 1024 * 1024)
                error(line, QStringLiteral("text file \"%1\" is larger than %2 MB: the text window refuses it")
                                .arg(a.target).arg(kMaxTextFileMegabytes));
            return;
        }
        case ItemKind::ShellLink:
            if (!a.target.isEmpty() && !isUrl(a.target))
                needFile(line, QStringLiteral("document"), a.target);
            return;
        case ItemKind::Command:
        case ItemKind::CommandWithMusic: {
            // Only the first word, the program, is looked up. The arguments are not checked, since
            // nothing here tells which of them are files.
            const QStringList args = platform::splitCommandLine(a.target);
            checkProgram(line, QStringLiteral("program"), args.value(0));
            return;
        }
        case ItemKind::Player:
            usesPlayer = true;
            // What the main window would open as an album.
            if (!albumRefs && classifyItem(text, true).kind == ItemKind::Album) {
                // The text was classified without album references and so fell to the player.
                // Classifying it again with them shows that an album was meant, and the lookup is
                // skipped because the text is no file name. usesPlayer is already set, since the
                // player is still started with it.
                warning(line, QStringLiteral("\"%1\": albums do not open from an album; the text goes to the player").arg(text));
                return;
            }
            if (!isUrl(a.target))
                needFile(line, QStringLiteral("file for the player"), a.target);
            return;
        }
    }

    // Items and their captions on one page; count is "Number of items" as used.
    void checkItems(const QString &filesSection, const QString &captionsSection, int count, const QStringList &files,
                    const QStringList &captions, bool main, bool &usesPlayer)
    {
        // Highest item within the count that has a file or a caption key. With a count of 5 and
        // items 1 to 3 given it ends at 3 and the warning below appears; with only item 5 given it
        // ends at 5 and there is none, so gaps in the middle pass silently.
        int lastGiven = 0;
        // Runs to the limit and not to count, so that keys written beyond the count are noticed.
        // They are reported under each section that has them, and the continue keeps them out of
        // lastGiven and the file checks.
        for (int k = 1; k <= kMaxItems; ++k) {
            const QString key = kItem.key(k);
            const bool hasFile = present(filesSection, key), hasCaption = present(captionsSection, key);
            if (k > count) {
                for (const QString &section : {filesSection, captionsSection})
                    if (present(section, key))
                        warning(lineOf(section, key), QStringLiteral("\"%1\" is beyond \"Number of items\" (%2): not shown")
                                                          .arg(key).arg(count));
                continue;
            }
            if (hasFile || hasCaption)
                lastGiven = k;
            const QString text = files.value(k);
            if (hasCaption && !hasFile)
                warning(lineOf(captionsSection, key),
                        QStringLiteral("caption of item %1 without an item: it is shown but does nothing").arg(k));
            // An item without a caption takes its text from FileTitle. When that is empty as well,
            // the row has nothing to show, although it has something to open.
            if (!text.isEmpty() && captions.value(k).isEmpty() && FileTitle(text).isEmpty())
                warning(lineOf(filesSection, key),
                        QStringLiteral("item %1 has no caption and \"%2\" gives none: it cannot be seen").arg(k).arg(text));
            checkItemText(lineOf(filesSection, key), text, main, usesPlayer);
        }
        // Points at the count key if it is written, else at the header of its section. For an
        // album that section is m_albumSection, which checkAlbum must set before it calls this
        // method.
        if (lastGiven < count)
            warning(lineOf(main ? sectionName(SectionKind::General) : m_albumSection, kNumberOfItems.key()),
                    QStringLiteral("\"%1\" is %2 but items are given only up to %3: the rest are empty rows")
                        .arg(kNumberOfItems.key()).arg(count).arg(lastGiven));
    }

    void checkBullets(const QString &imagesSection, int count, bool useBullets, const QString &defaultBullet,
                      const QStringList &files)
    {
        // With bullets off the configuration leaves its bullet fields empty, so the raw lines are
        // searched instead. That finds each bullet key that has no effect, including repeated
        // ones.
        if (!useBullets) {
            for (const auto &l : m_ini->lines())
                if (l.kind == platform::IniFile::Line::Key && l.section.compare(imagesSection, Qt::CaseInsensitive) == 0
                    && (kItem.numberOf(l.key) > 0 || kDefaultBullet.is(l.key)))
                    warning(l.number, QStringLiteral("\"%1\" is ignored: \"%2\" is off").arg(l.key, kUseBullets.key()));
            return;
        }
        const int line = lineOf(imagesSection, kDefaultBullet.key());
        if (defaultBullet.isEmpty())
            error(line, QStringLiteral("\"%1\" is on but there is no \"%2\": every bullet is empty")
                            .arg(kUseBullets.key(), kDefaultBullet.key()));
        else
            checkPicture(line, QStringLiteral("default bullet"), defaultBullet);
        for (int k = 1; k <= count; ++k) {
            const QString key = kItem.key(k);
            // Items without a text are passed over, as are those without a bullet key of their
            // own; the latter use the default bullet, which has been checked above.
            if (!present(imagesSection, key) || files.value(k).isEmpty())
                continue;
            const QString own = readText(*m_ini, imagesSection, kItem, k);
            if (own.isEmpty())
                continue;
            // A missing bullet of an item quietly falls back: tell the author all the same.
            if (findOnDisk(own).match == Match::Missing)
                warning(lineOf(imagesSection, key), QStringLiteral("bullet \"%1\" not found: the default bullet is shown").arg(own));
            else
                checkPicture(lineOf(imagesSection, key), QStringLiteral("bullet"), own);
        }
    }

    void checkFontFile(const QString &section, const KeySpec &key, const QString &value)
    {
        if (!value.isEmpty())
            needFile(lineOf(section, key.key()), QStringLiteral("font file"), value);
    }

    // -- the menu
    void checkMenu()
    {
        const Found ini = findOnDisk(kFileName);
        m_file = shownName(ini.match == Match::Missing ? kFileName : ini.path);
        if (ini.match == Match::Missing) {
            error(0, QStringLiteral("not found: Discora shows \"Config file not found\" and ends"));
            return;
        }
        if (notAFile(0, QStringLiteral("menu configuration"), kFileName, ini.path))
            return;
        report.filesRead << QFileInfo(ini.path).fileName();
        if (ini.match == Match::IgnoringCase)
            caseWarning(0, kFileName, ini);
        const platform::IniFile file = platform::IniFile::withLines(ini.path);
        // Points at a local object, so it is valid only until this method returns and is set back
        // to null at the end. The early returns above come before it is set.
        m_ini = &file;
        indexLines(file);
        // Collects the albums that have at least one section header. It has to run before any item
        // is checked, because checkItemText asks this set whether an album exists. The range test
        // relies on the four album kinds standing together in SectionKind, with Album first and
        // AlbumImages last.
        for (const auto &l : file.lines()) {
            const SectionName sn = classifySection(l.section);
            if (l.kind == platform::IniFile::Line::Section && sn.kind >= SectionKind::Album && sn.kind <= SectionKind::AlbumImages)
                m_albumSections.insert(sn.album);
        }
        checkLines(file, false);

        // The values as the menu reads them.
        const MainConfig c = readMainConfig(file, m_start);
        const QString g = sectionName(SectionKind::General);
        checkFontFile(g, kItemsFontFile, c.itemsFontFile);
        checkFontFile(g, kTitleFontFile, c.titleFontFile);
        checkFontFile(g, kTextWindowFontFile, c.textFontFile);
        if (!c.soundFile.isEmpty())
            checkSound(lineOf(g, kBackgroundSound.key()), c.soundFile);
        const QString images = sectionName(SectionKind::Images);
        if (!c.backgroundImage.isEmpty())
            checkPicture(lineOf(images, kBackgroundImage.key()), QStringLiteral("background picture"), c.backgroundImage);
        if (!c.titleImage.isEmpty())
            checkPicture(lineOf(images, kTitleImage.key()), QStringLiteral("title picture"), c.titleImage);
        checkBullets(images, c.itemCount, c.useBullets, c.defaultBullet, c.files);

        const QString files = sectionName(SectionKind::Files);
        bool usesPlayer = false;
        checkItems(files, sectionName(SectionKind::Captions), c.itemCount, c.files, c.captions, true, usesPlayer);
        // An absent key and an empty one differ: without the key the built-in text appears as an
        // item, while an empty value means no item. The additional item sits at index 0 of the
        // files, outside the 1..itemCount loop of checkItems, so it is checked separately.
        if (!present(files, kAdditionalFile.key()))
            error(lineOf(files, QString()), QStringLiteral("no \"%1\" key: the menu shows an item \"%2\"; write \"%1=\" for none")
                                                .arg(kAdditionalFile.key(), kAdditionalFile.defaultText()));
        else
            checkItemText(lineOf(files, kAdditionalFile.key()), c.files.value(0), true, usesPlayer);

        // Albums: the ones referenced, and the ones written but never opened.
        QList<int> albums = m_albumSections.values();
        // A QSet has no fixed order. Sorting makes the albums come up the same way on each run,
        // which also settles the order of findings that share a line.
        std::sort(albums.begin(), albums.end());
        bool albumsUsePlayer = false;
        for (int n : std::as_const(albums)) {
            ++report.albums;
            checkAlbum(file, n, albumsUsePlayer);
        }
        // Has to wait until the main page's items and the additional item have been checked, since
        // those calls fill m_referenced.
        for (int n : std::as_const(albums))
            if (!m_referenced.contains(n))
                warning(m_sectionLine.value(firstSectionOfAlbum(n)),
                        QStringLiteral("album %1 is never opened: no item refers to <album%1>").arg(n));

        // The main player is checked once for all pages, and only here, because an album without a
        // player of its own also relies on it. The key itself must be present: c.player would
        // otherwise hold just its default text.
        if (usesPlayer || albumsUsePlayer) {
            if (!present(files, kPlayer.key()))
                error(lineOf(files, QString()), QStringLiteral("no \"%1\" key, but items are handed to the player").arg(kPlayer.key()));
            else
                checkProgram(lineOf(files, kPlayer.key()), QStringLiteral("player"), c.player);
        } else if (!c.player.isEmpty() && present(files, kPlayer.key())) {
            // checkProgram is not used here because it reports errors. A player that no item needs
            // does no harm yet, so a missing one gives only a warning.
            const QString here = QDir::currentPath();
            if (platform::findProgram(c.player, here, here, qEnvironmentVariable("PATH")).isEmpty())
                warning(lineOf(files, kPlayer.key()),
                        QStringLiteral("player \"%1\" not found (no item uses it yet)").arg(c.player));
        }
        m_ini = nullptr;
    }

    QString firstSectionOfAlbum(int n) const
    {
        // Finds the topmost of the album's sections, so the "never opened" warning points to where
        // the album begins in the file. Zero means none found so far; if no section is found the
        // name stays empty.
        int best = 0;
        QString bestName;
        for (SectionKind kind : {SectionKind::Album, SectionKind::AlbumFiles, SectionKind::AlbumCaptions, SectionKind::AlbumImages}) {
            const QString name = sectionName(kind, n);
            const int line = m_sectionLine.value(name, 0);
            if (line && (!best || line < best)) {
                best = line;
                bestName = name;
            }
        }
        return bestName;
    }

    // The album's counterpart of the main page's checks in checkMenu. m_albumSection is set early
    // because checkItems and the font checks use it to place their messages. usesPlayer is raised
    // only when the album's items need the main player.
    void checkAlbum(const platform::IniFile &file, int n, bool &usesPlayer)
    {
        const AlbumConfig a = readAlbumConfig(file, n, m_start);
        m_albumSection = sectionName(SectionKind::Album, n);
        checkFontFile(m_albumSection, kItemsFontFile, a.itemsFontFile);
        checkFontFile(m_albumSection, kTitleFontFile, a.titleFontFile);
        const QString images = sectionName(SectionKind::AlbumImages, n);
        if (!a.backgroundImage.isEmpty())
            checkPicture(lineOf(images, kBackgroundImage.key()), QStringLiteral("background picture"), a.backgroundImage);
        checkBullets(images, a.itemCount, a.useBullets, a.defaultBullet, a.files);
        // Gathers the use of a player by this album alone. If the album names its own player, that
        // one is checked here and the main player is not required on its account; otherwise the
        // need is passed on to checkMenu.
        bool own = false;
        const QString filesSection = sectionName(SectionKind::AlbumFiles, n);
        checkItems(filesSection, sectionName(SectionKind::AlbumCaptions, n), a.itemCount, a.files, a.captions, false, own);
        if (own) {
            if (!readText(file, filesSection, kAlbumPlayer).isEmpty())
                checkProgram(lineOf(filesSection, kAlbumPlayer.key()), QStringLiteral("player"), a.player);
            else
                usesPlayer = true; // the main player, checked with the menu's
        }
    }

    // -- the installer
    void checkInstaller()
    {
        // The installer's configuration is optional: without it the pass ends with no finding and
        // the file is not listed as read. checkMenu, in contrast, reports its missing file as an
        // error.
        const Found ini = findOnDisk(tarvikIni::kFileName);
        if (ini.match == Match::Missing)
            return;
        m_file = shownName(ini.path);
        if (notAFile(0, QStringLiteral("installer configuration"), tarvikIni::kFileName, ini.path))
            return;
        report.filesRead << QFileInfo(ini.path).fileName();
        caseWarning(0, tarvikIni::kFileName, ini);
        // Read with the installer's own value cap, so the values tested are the ones the installer
        // gets. Indexing this file replaces the menu's line numbers, which is why nothing of the
        // menu may be checked after this point.
        const platform::IniFile file = platform::IniFile::withLines(ini.path, platform::IniFile::kInstallerValueCap);
        m_ini = &file;
        indexLines(file);
        checkLines(file, true);

        const QString &g = tarvikIni::kSection;
        if (!file.hasSection(g))
            error(0, QStringLiteral("no [%1] section: Tarvik installs \"%2\"").arg(g, tarvikIni::kTitle.defaultText()));
        if (!present(g, tarvikIni::kTitle.key()))
            warning(lineOf(g, QString()),
                    QStringLiteral("no \"%1\": Tarvik calls the installation \"%2\"").arg(tarvikIni::kTitle.key(), tarvikIni::kTitle.defaultText()));
        // Only an absent key is an error, because then the built-in folder name is copied. A key
        // with an empty value passes without a finding, and a given folder has to exist and be a
        // folder.
        if (!present(g, tarvikIni::kMenuFolder.key())) {
            error(lineOf(g, QString()),
                  QStringLiteral("no \"%1\": the copy of \"%2\" fails").arg(tarvikIni::kMenuFolder.key(), tarvikIni::kMenuFolder.defaultText()));
        } else {
            const QString menu = readText(file, g, tarvikIni::kMenuFolder);
            if (!menu.isEmpty())
                checkSource(lineOf(g, tarvikIni::kMenuFolder.key()), QStringLiteral("menu folder"), menu, true);
        }
        // A negative count is treated as 0, so each numbered source that is written is then
        // reported as beyond the count.
        const int count = std::max(0, readNumber(file, g, tarvikIni::kFileCount));
        const int countLine = lineOf(g, tarvikIni::kFileCount.key());
        // Only the keys present are walked, never every number up to the count: a
        // count can be huge. The first gap ends the installation.
        const QList<tarvikIni::NumberedSource> order = tarvikIni::sourcesInOrder(file, count);
        // Only the last entry needs a test, because the list stops at the first gap. If that entry
        // is not present, its number is the missing key named in the message, and the finding is
        // placed at the count that asked for it.
        if (!order.isEmpty() && !order.back().present)
            error(countLine, QStringLiteral("\"%1\" is %2 but there is no \"%3\": its copy fails")
                                 .arg(tarvikIni::kFileCount.key()).arg(count).arg(tarvikIni::kFile.key(order.back().number)));
        // Checks the sources that are written, even those after a gap. The break is right only
        // while the numbers come in ascending order; otherwise a large one would hide smaller ones
        // behind it.
        for (const int i : suite::ini::numbersPresent(file, g, tarvikIni::kFile)) {
            if (i > count)
                break;
            const QString key = tarvikIni::kFile.key(i);
            const QString source = readText(file, g, tarvikIni::kFile, i);
            const bool otherDisk = readFlag(file, g, tarvikIni::kChangeCd, i);
            if (!otherDisk) // on a later disk it cannot be looked for now
                checkSource(lineOf(g, key), QStringLiteral("source"), source, false);
        }
        // The raw lines are walked once more for keys the loop above does not reach: sources
        // beyond the count, and disk changes whose number has no source. A disk change that is
        // switched off is not reported, since it asks for nothing.
        for (const auto &l : file.lines()) {
            if (l.kind != platform::IniFile::Line::Key || !tarvikIni::isSection(l.section))
                continue;
            if (const int i = tarvikIni::kFile.numberOf(l.key); i > count)
                warning(l.number, QStringLiteral("\"%1\" is beyond \"%2\" (%3): not copied").arg(l.key, tarvikIni::kFileCount.key()).arg(count));
            if (const int i = tarvikIni::kChangeCd.numberOf(l.key); i > 0 && !present(g, tarvikIni::kFile.key(i)) && readFlag(file, g, tarvikIni::kChangeCd, i))
                error(l.number, QStringLiteral("\"%1\" asks for a disk change but there is no \"%2\"").arg(l.key, tarvikIni::kFile.key(i)));
        }
        m_ini = nullptr;
    }

    // An installer source: a file, a folder, or a folder followed by "\*.*".
    void checkSource(int line, const QString &what, const QString &written, bool folderOnly)
    {
        // For a pattern the folder part is looked up and the pattern is tested against its entries
        // at the end; any other source is looked up as written. Messages still quote the whole
        // text from the file, so it can be found there.
        const platform::CopySource source = platform::parseCopySource(written);
        const bool content = source.isPattern();
        const QString path = content ? source.folder : written;
        if (path.isEmpty())
            return;
        const Found f = findOnDisk(path);
        if (f.match == Match::Missing) {
            error(line, QStringLiteral("%1 \"%2\" not found").arg(what, written));
            return;
        }
        caseWarning(line, path, f);
        if (notAFile(line, what, written, f.path))
            return;
        // The menu folder and the part before a pattern have to be folders. A numbered source
        // without a pattern may be a file or a folder, so it passes here either way.
        if ((folderOnly || content) && !QFileInfo(f.path).isDir()) {
            error(line, QStringLiteral("%1 \"%2\" is not a folder").arg(what, written));
            return;
        }
        // A pattern that picks nothing fails the copy.
        if (content && !source.isWholeFolder()) {
            // Hidden and system entries are listed too, or a pattern that picks only such files
            // would be reported as matching nothing. A pattern for the whole folder skips this
            // test, so an empty folder is accepted there.
            const QStringList names = QDir(f.path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            if (std::none_of(names.begin(), names.end(), [&](const QString &n) { return source.matches(n); }))
                error(line, QStringLiteral("%1 \"%2\" matches no file in its folder").arg(what, written));
        }
    }

    QString m_folderShown;
    MenuStart m_start; // fonts and screen do not matter here: only files and values are looked at
    QString m_file;
    const platform::IniFile *m_ini = nullptr;
    QHash<QString, int> m_keyLine;
    QHash<QString, int> m_sectionLine;
    QSet<int> m_albumSections;
    // Album numbers that the main menu's items open, filled by checkItemText and compared with
    // m_albumSections once the page is done.
    QSet<int> m_referenced;
    QString m_albumSection = sectionName(SectionKind::General);
};

// Optimal string alignment distance: insertions, deletions, substitutions and
// swaps of neighbours each count one.
int editDistance(const QString &a, const QString &b)
{
    // d[i][j] is the distance between the first i characters of a and the first j of b. The extra
    // row and column stand for the empty beginning, where the distance is simply the number of
    // characters to insert or delete.
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (int i = 0; i <= n; ++i) d[i][0] = i;
    for (int j = 0; j <= m; ++j) d[0][j] = j;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two neighbours in swapped order cost one step from the state before both. For
            // "tilte" and "title", d[4][4] becomes d[2][2] + 1 = 1, and the final e leaves it at
            // 1; without this case the result would be 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

} // namespace

// Gives "file:12: error: message", or "file: error: message" when line is 0 and the finding
// belongs to no particular line. Kind and message are filled in by one call, so a percent sign
// with a digit inside the message, quoted from the disk, is not taken for a placeholder.
QString Finding::text() const
{
    const QString kind = severity == Error ? QStringLiteral("error") : QStringLiteral("warning");
    if (line > 0)
        return QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(kind, message);
    return QStringLiteral("%1: %2: %3").arg(file, kind, message);
}

int DiskReport::errors() const
{
    return int(std::count_if(findings.begin(), findings.end(), [](const Finding &f) { return f.severity == Finding::Error; }));
}

int DiskReport::warnings() const
{
    // Whatever is not an error counts as a warning, just as in Finding::text, so the two counts
    // add up to the number of findings.
    return int(findings.size()) - errors();
}

// Builds a line such as "1 error, 2 warnings (NAME with 3 albums)", where NAME is the menu's file.
// The comparison ignores case because filesRead holds the disk's spelling, which may differ from
// the built-in name.
QString DiskReport::summary() const
{
    auto plural = [](int n, const char *word) { return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word)).arg(n == 1 ? "" : "s"); };
    QStringList read;
    for (const QString &f : filesRead)
        read << (f.compare(ini::kFileName, Qt::CaseInsensitive) == 0 ? f + QStringLiteral(" with ") + plural(albums, "album") : f);
    return QStringLiteral("%1, %2 (%3)")
        .arg(plural(errors(), "error"), plural(warnings(), "warning"),
             read.isEmpty() ? QStringLiteral("nothing read") : read.join(QStringLiteral(", ")));
}

// Compares in lower case but returns the candidate in its own spelling, ready for a message. On a
// tie the earlier candidate wins, so the order of the list matters. An empty result means there is
// nothing worth suggesting.
QString nearestName(const QString &name, const QStringList &candidates)
{
    const QString n = name.toLower();
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString &c : candidates) {
        const int d = editDistance(n, c.toLower());
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // Close enough to be a slip: a few characters, fewer for short names.
    const int allowed = std::clamp(int(n.size()) / 4, 1, 3);
    // A quarter of the length is allowed, at least 1 and at most 3: a name of 5 characters may
    // differ by 1, one of 8 by 2, and from 12 on by 3. Distance 0 gives no suggestion, as the name
    // would only be repeated. With no candidates the distance is still the largest int and fails
    // the test.
    return bestDistance > 0 && bestDistance <= allowed ? best : QString();
}

// The current folder belongs to the whole process, and the lookups depend on it, so nothing else
// may rely on it or change it during a check. The folder as given goes to the Checker for display
// only.
DiskReport checkDisk(const QString &folder)
{
    const QString previous = QDir::currentPath();
    DiskReport report;
    // If the change fails the current folder is still the previous one, so this early return has
    // nothing to restore.
    if (!QDir::setCurrent(platform::toFsPath(folder))) {
        report.findings.append(Finding{folder, 0, Finding::Error, QStringLiteral("no such folder")});
        return report;
    }
    Checker checker;
    checker.check(folder);
    QDir::setCurrent(previous);
    return checker.report;
}

// Returns 0 when there are no errors, even if there are warnings, 1 when there is at least one
// error, and 2 for wrong usage, in which case no check is run.
int runDiskCheck(const QStringList &arguments, const QString &programFolder, QTextStream &out)
{
    if (arguments.size() > 1) {
        out << "usage: Discora --check [FOLDER]\n";
        return 2;
    }
    QString folder = arguments.value(0, programFolder);
    // Drops one closing slash, so "disc/" is reported as "disc". The length test keeps "/" itself,
    // which would otherwise become an empty name.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const DiskReport report = checkDisk(folder);
    for (const Finding &f : report.findings)
        out << f.text() << '\n';
    out << report.summary() << '\n';
    out.flush();
    return report.errors() == 0 ? 0 : 1;
}

} // namespace discora
