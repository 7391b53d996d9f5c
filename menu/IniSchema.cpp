/*
 * Translates between section names and section kinds, and lists the keys each kind may hold.
 * classifySection turns a name into a kind and an album number, keysOf turns a kind into a list of
 * key specs built from the tables here, and isMenuKey chains the two to answer for one key.
 * sectionName works the other way, and classifySection calls it to compare names, so a change to
 * the naming in one must suit the other.
 */
#include "menu/IniSchema.h"

#include <QRegularExpression>

namespace discora::ini {

namespace {

// In the order the readers read them, which is also the order the checker offers
// near names in.
const KeySpec pageLookKeys[] = {
    kItemsSeparationOffset, kItemsFontColour, kItemsFontHoverColour, kItemsFontSize, kItemsFontName,
    kItemsFontFile, kTitleFontColour, kTitleFontSize, kSpecialItemsFontColour, kSpecialItemsFontHoverColour,
    kBackgroundColour, kTitleFontName, kTitleFontFile, kItemsFontBold, kItemsFontItalic,
    kTitleFontItalic, kShowTitle, kTextWindowFontSize, kTextWindowFontColour, kTextWindowFontName,
    kNumberOfItems, kItemsOutlineColour, kTitleOutlineColour, kSpecialItemsOutlineColour, kTitleOutlineWidth,
    kItemsOutlineWidth, kTitleOutline, kItemsOutline, kExpandBackgroundImage, kMosaicBackgroundImage,
    kUseBullets, kTransparentBullets,
};

// "Title font bold" belongs here and not in the shared table because an album section has its own
// key for it, kAlbumTitleFontBold.
const KeySpec generalOnlyKeys[] = {
    kTitleFontBold, kAdjustFontSize, kSubtitleFontColour, kSubtitleFontSize, kSubtitlePositionOffset,
    kAdditionalItemFontSize, kExitItemFontSize, kAdditionalItemFontBold, kAdditionalItemFontItalic,
    kExitItemFontBold, kExitItemFontItalic, kAdditionalItemFixedPosition, kBackgroundSound, kInformation,
    kTextWindowFontFile, kTransparentTitleImage, kKeyboardNavigation,
};

const KeySpec albumOnlyKeys[] = {kAlbumTitleFontBold};

const KeySpec filesKeys[] = {kPlayer, kAdditionalFile};
const KeySpec captionsKeys[] = {kTitle, kSubtitle, kAdditionalCaption, kExit};
const KeySpec imagesKeys[] = {kBackgroundImage, kTitleImage, kDefaultBullet};
const KeySpec albumFilesKeys[] = {kAlbumPlayer};
const KeySpec albumCaptionsKeys[] = {kTitle};
const KeySpec albumImagesKeys[] = {kBackgroundImage, kDefaultBullet};

// N is deduced from the array, so a table can grow without a count to update. The result is a
// fresh list, which lets keysOf join two tables with +.
template<size_t N>
QList<KeySpec> specs(const KeySpec (&table)[N])
{
    return QList<KeySpec>(std::begin(table), std::end(table));
}

// The pattern in classifySection spells this prefix out again, so both have to change together.
const QString albumPrefix = QStringLiteral("album");

} // namespace

SectionName classifySection(const QString &name)
{
    // sectionName returns lower-case names, so lowering the input first makes the comparisons
    // ignore letter case.
    const QString n = name.toLower();
    for (SectionKind kind : {SectionKind::General, SectionKind::Files, SectionKind::Captions, SectionKind::Images})
        if (n == sectionName(kind))
            return {kind};
    // A number is 0 or starts with 1 to 9, so "album0" passes and "album01" does not. At most nine
    // digits are taken, which keeps the largest, 999999999, within an int for toInt().
    static const QRegularExpression album(QStringLiteral("^album(0|[1-9][0-9]{0,8})(_files|_captions|_images)?$"));
    const auto m = album.match(n);
    if (!m.hasMatch())
        return {};
    const int number = m.captured(1).toInt();
    // The suffix is not decoded from the match; the name is rebuilt for each kind and compared.
    // "Album3_Images" is lowered, gives number 3, and equals the name built for AlbumImages, so
    // the result is {AlbumImages, 3}.
    for (SectionKind kind : {SectionKind::Album, SectionKind::AlbumFiles, SectionKind::AlbumCaptions, SectionKind::AlbumImages})
        if (n == sectionName(kind, number))
            return {kind, number};
    return {};
}

QString sectionName(SectionKind kind, qint64 album)
{
    const QString base = albumPrefix + QString::number(album);
    switch (kind) {
    case SectionKind::General: return QStringLiteral("general");
    case SectionKind::Files: return QStringLiteral("files");
    case SectionKind::Captions: return QStringLiteral("captions");
    case SectionKind::Images: return QStringLiteral("images");
    case SectionKind::Album: return base;
    case SectionKind::AlbumFiles: return base + QStringLiteral("_files");
    case SectionKind::AlbumCaptions: return base + QStringLiteral("_captions");
    case SectionKind::AlbumImages: return base + QStringLiteral("_images");
    case SectionKind::Unknown: break;
    }
    return {};
}

bool isAlbumKind(SectionKind kind)
{
    return kind == SectionKind::Album || kind == SectionKind::AlbumFiles || kind == SectionKind::AlbumCaptions
        || kind == SectionKind::AlbumImages;
}

QList<KeySpec> keysOf(SectionKind kind)
{
    switch (kind) {
    case SectionKind::General: return specs(pageLookKeys) + specs(generalOnlyKeys);
    case SectionKind::Files: return specs(filesKeys);
    case SectionKind::Captions: return specs(captionsKeys);
    case SectionKind::Images: return specs(imagesKeys);
    case SectionKind::Album: return specs(pageLookKeys) + specs(albumOnlyKeys);
    case SectionKind::AlbumFiles: return specs(albumFilesKeys);
    case SectionKind::AlbumCaptions: return specs(albumCaptionsKeys);
    case SectionKind::AlbumImages: return specs(albumImagesKeys);
    case SectionKind::Unknown: break;
    }
    return {};
}

bool hasItemKeys(SectionKind kind)
{
    return kind == SectionKind::Files || kind == SectionKind::Captions || kind == SectionKind::Images
        || kind == SectionKind::AlbumFiles || kind == SectionKind::AlbumCaptions || kind == SectionKind::AlbumImages;
}

bool isMenuKey(const QString &section, const QString &key)
{
    const SectionName sn = classifySection(section);
    // The section must be of a kind with item keys and the number must be above 0; otherwise the
    // key still has to match one of the section's fixed keys. An Unknown section has neither, so
    // the answer is false for it.
    if (hasItemKeys(sn.kind) && kItem.numberOf(key) > 0)
        return true;
    for (const KeySpec &spec : keysOf(sn.kind))
        if (spec.is(key))
            return true;
    return false;
}

} // namespace discora::ini
