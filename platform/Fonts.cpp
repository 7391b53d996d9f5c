#include "platform/Fonts.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <cmath>

#include <fontconfig/fontconfig.h>

namespace platform {

namespace {
// A path may be registered more than once (main window and album); keep every id.
QHash<QString, QList<int>> &registry()
{
    static QHash<QString, QList<int>> r;
    return r;
}
}

bool addFontResource(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    if (fileProblem(full) != FileProblem::None)   // a pipe would keep the font reader waiting
        return false;
    const int id = QFontDatabase::addApplicationFont(full);
    if (id < 0)
        return false;
    registry()[full].append(id);
    return true;
}

bool removeFontResource(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    auto it = registry().find(full);
    if (it == registry().end() || it->isEmpty())
        return false;
    const int id = it->takeLast();
    if (it->isEmpty())
        registry().erase(it);
    return QFontDatabase::removeApplicationFont(id);
}

void installFontSubstitutes()
{
    static const struct { const char *family, *standIn; } pairs[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    // Qt keeps each stand-in once, however often it is inserted.
    for (const auto &p : pairs)
        QFont::insertSubstitution(QString::fromLatin1(p.family), QString::fromLatin1(p.standIn));
}

FontConfigurationReader::FontConfigurationReader()
    : m_reading(std::async(std::launch::async, [] { FcInit(); }).share())
{
}

FontConfigurationReader::~FontConfigurationReader()
{
    m_reading.wait();
}

void FontConfigurationReader::wait() const
{
    m_reading.wait();
}

// The database is safe to use from any thread; the list is read once the configuration
// is, so fontconfig is never set up twice.
FontDatabaseReader::FontDatabaseReader(const FontConfigurationReader &configuration)
    : m_reading(std::async(std::launch::async, [configured = configuration.m_reading] {
          configured.wait();
          QFontDatabase::families();
      }))
{
}

FontDatabaseReader::~FontDatabaseReader()
{
    m_reading.wait();
}

bool screenFontInstalled(const QString &family)
{
    installFontSubstitutes();
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return true;
    for (const QString &standIn : QFont::substitutes(family))
        if (installed.contains(standIn, Qt::CaseInsensitive))
            return true;
    return false;
}

int pointsToPixels(int points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

} // namespace platform
