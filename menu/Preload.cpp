#include "menu/Preload.h"

#include "menu/Config.h"
#include "platform/PathResolver.h"

#include <QFileInfo>

namespace discora {

MenuPreload::MenuPreload(const QString &configFile, QSize (*screenPixels)())
    : m_configFile(configFile), m_ini(configFile)
{
    const BackgroundChoice wanted = readMainBackground(m_ini);
    if (wanted.file.isEmpty())
        return;
    m_drawnAt = wanted.stretched ? screenPixels() : QSize();
    if (wanted.stretched && m_drawnAt.isEmpty())
        return;
    // Named relative to the program's folder, which is not yet the current one.
    m_background = platform::absoluteDiskPath(wanted.file, QFileInfo(configFile).absolutePath());
    m_decode = std::async(std::launch::async, [this, file = m_background, drawnAt = m_drawnAt] {
        suite::ImageLoadStop stop(&m_stop);
        return suite::decodeImageFile(file, drawnAt);
    });
}

MenuPreload::~MenuPreload()
{
    m_stop = true;
}

std::optional<std::future<suite::ImageResult>> MenuPreload::takeBackground(const QString &file, QSize drawnAt)
{
    std::lock_guard lock(m_mutex);
    if (!m_decode.valid())
        return std::nullopt;
    if (drawnAt != m_drawnAt || platform::absoluteDiskPath(file) != m_background) {
        // The main page asks first: nobody will want this one.
        m_stop = true;
        return std::nullopt;
    }
    return std::move(m_decode);
}

} // namespace discora
