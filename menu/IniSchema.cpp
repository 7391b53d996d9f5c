#include "menu/IniSchema.h"

#include <QRegularExpression>

namespace discora::ini {

namespace {

// The look keys both pages read, the main window in "general", an album in its own section.
const KeySpec pageLookKeys[] = {
    {"Items separation offset", Kind::Integer},
    {"Items font color", Kind::Colour},
    {"Items font hover color", Kind::Colour},
    {"Items font size", Kind::Integer},
    {"Items font name", Kind::Text},
    {"Items font file", Kind::Text},
    {"Title font color", Kind::Colour},
    {"Title font size", Kind::Integer},
    {"Special items font color", Kind::Colour},
    {"Special items font hover color", Kind::Colour},
    {"Background color", Kind::Colour},
    {"Title font name", Kind::Text},
    {"Title font file", Kind::Text},
    {"Items font bold", Kind::Flag},
    {"Items font italic", Kind::Flag},
    {"Title font italic", Kind::Flag},
    {"Show title", Kind::Flag},
    {"Text window font size", Kind::Integer},
    {"Text window font color", Kind::Colour},
    {"Text window font name", Kind::Text},
    {"Number of items", Kind::Count},
    {"Items outline color", Kind::Colour},
    {"Title outline color", Kind::Colour},
    {"Special items outline color", Kind::Colour},
    {"Title outline width", Kind::Width},
    {"Items outline width", Kind::Width},
    {"Title outline", Kind::Flag},
    {"Items outline", Kind::Flag},
    {"Expand background image", Kind::Flag},
    {"Mosaic background image", Kind::Flag},
    {"Use bullets", Kind::Flag},
    {"Transparent bullets", Kind::Flag},
};

// What "general" has besides them.
const KeySpec generalOnlyKeys[] = {
    {"Title font bold", Kind::Flag},
    {"Adjust font size to screen resolution", Kind::Flag},
    {"Subtitle font color", Kind::Colour},
    {"Subtitle font size", Kind::Integer},
    {"Subtitle position offset", Kind::Integer},
    {"Additional item font size", Kind::Integer},
    {"Exit item font size", Kind::Integer},
    {"Additional item font bold", Kind::Flag},
    {"Additional item font italic", Kind::Flag},
    {"Exit item font bold", Kind::Flag},
    {"Exit item font italic", Kind::Flag},
    {"Additional item fixed position", Kind::Flag},
    {"Background sound", Kind::Text},
    {"Information", Kind::Text},
    {"Text window font file", Kind::Text},
    {"Transparent title image", Kind::Flag},
    {"Keyboard navigation", Kind::Flag},
};

// The album's title-bold flag has always had this name.
const KeySpec albumOnlyKeys[] = {{"Title font bool", Kind::Flag}};

const KeySpec filesKeys[] = {{"Player", Kind::Text}, {"Additional", Kind::Text}};
const KeySpec captionsKeys[] = {
    {"Title", Kind::Text}, {"Subtitle", Kind::Text}, {"Additional", Kind::Text}, {"Exit", Kind::Text}};
const KeySpec imagesKeys[] = {{"Background image", Kind::Text}, {"Title image", Kind::Text}, {"Default bullet", Kind::Text}};
const KeySpec albumFilesKeys[] = {{"Player", Kind::Text}};
const KeySpec albumCaptionsKeys[] = {{"Title", Kind::Text}};
const KeySpec albumImagesKeys[] = {{"Background image", Kind::Text}, {"Default bullet", Kind::Text}};
const KeySpec installerKeysTable[] = {
    {"Title", Kind::Text}, {"Menu Folder", Kind::Text}, {"File Count", Kind::Integer}};

template<size_t N>
QList<KeySpec> specs(const KeySpec (&table)[N])
{
    return QList<KeySpec>(std::begin(table), std::end(table));
}

} // namespace

SectionName classifySection(const QString &name)
{
    const QString n = name.toLower();
    if (n == u"general") return {SectionKind::General};
    if (n == u"files") return {SectionKind::Files};
    if (n == u"captions") return {SectionKind::Captions};
    if (n == u"images") return {SectionKind::Images};
    static const QRegularExpression album(QStringLiteral("^album(0|[1-9][0-9]{0,8})(_files|_captions|_images)?$"));
    const auto m = album.match(n);
    if (!m.hasMatch())
        return {};
    const int number = m.captured(1).toInt();
    const QString suffix = m.captured(2);
    if (suffix.isEmpty()) return {SectionKind::Album, number};
    if (suffix == u"_files") return {SectionKind::AlbumFiles, number};
    if (suffix == u"_captions") return {SectionKind::AlbumCaptions, number};
    return {SectionKind::AlbumImages, number};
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

int itemNumber(const QString &key, const QString &prefix)
{
    const QString k = key.toLower();
    if (!k.startsWith(prefix))
        return 0;
    const QString digits = k.mid(prefix.size());
    static const QRegularExpression plain(QStringLiteral("^[1-9][0-9]{0,8}$"));
    return plain.match(digits).hasMatch() ? digits.toInt() : 0;
}

QList<KeySpec> installerKeys()
{
    return specs(installerKeysTable);
}

bool isMenuKey(const QString &section, const QString &key)
{
    const SectionName sn = classifySection(section);
    if (hasItemKeys(sn.kind) && itemNumber(key) > 0)
        return true;
    for (const KeySpec &spec : keysOf(sn.kind))
        if (key.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace discora::ini
