#include "menu/StateFile.h"

#include "menu/MenuPage.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace discora {

StateFile::StateFile(QString path, QObject *parent) : QObject(parent), m_path(std::move(path)) {}

QString StateFile::pathFromEnvironment()
{
    return qEnvironmentVariable("DISCORA_STATE_FILE");
}

void StateFile::watch(MenuPage &page)
{
    if (m_path.isEmpty())
        return;
    m_pages.append(&page);
    connect(&page, &MenuPage::changed, this, &StateFile::writeTop);
    // The page below is on top again; queued, as the page is half destroyed here.
    connect(&page, &QObject::destroyed, this, &StateFile::writeTop, Qt::QueuedConnection);
}

void StateFile::writeTop()
{
    m_pages.removeAll(nullptr);
    if (m_pages.isEmpty())
        return;
    const MenuPage &top = *m_pages.last();
    if (!top.isVisible())
        return;
    // Replaced whole (written beside it, then renamed over it), so a reader polling the
    // file never sees it half written. Not synced to the disk: it tells a watcher what
    // runs now, and waiting for the disk would hold up the very frame it reports.
    QTemporaryFile f(m_path + QStringLiteral(".XXXXXX"));
    if (!f.open())
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray bytes = top.stateLines().join(u'\n').toUtf8() + "\n";
    if (f.write(bytes) != bytes.size() || !f.flush())
        return;
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(m_path).constData()) == 0)
        f.setAutoRemove(false);
}

} // namespace discora
