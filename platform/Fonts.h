#pragma once
#include <QString>

#include <future>

namespace platform {

// Makes the fonts of a file available to this process for the run. Results are
// deliberately ignored by callers: a bad file simply adds no font.
bool addFontResource(const QString &path);
// Removes what addFontResource(path) added; unknown paths are ignored.
bool removeFontResource(const QString &path);

// The faces the forms and menu files name (Arial, Times New Roman, Courier New) are
// drawn with their metric-compatible stand-ins wherever they are not installed.
void installFontSubstitutes();

// Reads the system's font configuration (fontconfig's files and caches) on a worker
// thread from its construction. Construct it first thing in main(), before the
// application object: it is then read while Qt loads its libraries and connects to
// the display. Its destruction waits for the reading.
class FontConfigurationReader
{
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    // Returns once the configuration is read. Every other use of fontconfig, Qt's font
    // calls included, waits for this first: two threads that set it up at once each
    // build a configuration of their own.
    void wait() const;
    FontConfigurationReader(const FontConfigurationReader &) = delete;
    FontConfigurationReader &operator=(const FontConfigurationReader &) = delete;

private:
    friend class FontDatabaseReader;
    std::shared_future<void> m_reading;
};

// Reads Qt's list of the system's fonts on a worker thread from its construction, once
// the configuration is read, so that the first text to be measured finds them read (it
// waits for the rest otherwise). Its destruction waits for the reading: declare it
// after the application object, which the reading needs.
class FontDatabaseReader
{
public:
    explicit FontDatabaseReader(const FontConfigurationReader &configuration);
    ~FontDatabaseReader();
    FontDatabaseReader(const FontDatabaseReader &) = delete;
    FontDatabaseReader &operator=(const FontDatabaseReader &) = delete;

private:
    std::future<void> m_reading;
};

// Whether text in this family can be shown in its own face or in the stand-in put
// in its place ("is Arial among the screen fonts"); the stand-ins are put in place
// first if they are not yet.
bool screenFontInstalled(const QString &family);

// Pixel size of a font given in points, as the forms were designed at 96 dpi.
int pointsToPixels(int points);

} // namespace platform
