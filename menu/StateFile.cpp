#include "menu/StateFile.h"

#include "menu/MenuPage.h"

#include <QSaveFile>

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
    // Replaced whole, so a reader polling the file never sees it half written.
    QSaveFile f(m_path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(top.stateLines().join(u'\n').toUtf8() + "\n");
        f.commit();
    }
}

} // namespace discora
