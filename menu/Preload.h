#pragma once
#include "platform/IniFile.h"
#include "platform/Screen.h"
#include "shared/LoadImageFile.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace discora {

// The disk's menu file, read, and the main page's background picture, decoded on a
// worker, both started as soon as Qt is up: the decode then overlaps the building of
// the window instead of holding it up.
class MenuPreload
{
public:
    // configFile as menuStartFor names it. screenPixels tells the screen's size in
    // device pixels, asked only for a stretched background (empty when unknown: the
    // page then decodes it itself).
    explicit MenuPreload(const QString &configFile, QSize (*screenPixels)() = platform::screenPixelSize);
    // Stops a decode nobody took at its next row rather than waiting for it.
    ~MenuPreload();
    MenuPreload(const MenuPreload &) = delete;
    MenuPreload &operator=(const MenuPreload &) = delete;

    const QString &configFile() const { return m_configFile; }
    const platform::IniFile &ini() const { return m_ini; }

    // The decode of file (as the menu file names it, the program's folder current)
    // drawn at drawnAt, once; nothing for another file or size, or when taken before.
    std::optional<std::future<suite::ImageResult>> takeBackground(const QString &file, QSize drawnAt);

private:
    const QString m_configFile;
    const platform::IniFile m_ini;
    QString m_background; // absolute, as the disk spells it; empty: no decode started
    QSize m_drawnAt;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex; // guards m_decode's hand-over
    std::future<suite::ImageResult> m_decode;
};

} // namespace discora
