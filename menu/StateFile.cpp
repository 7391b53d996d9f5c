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
    connect(&page, &MenuPage::changed, this, [this, &page] { write(page); });
}

void StateFile::write(const MenuPage &page) const
{
    if (!page.isVisible())
        return;
    // Replaced whole, so a reader polling the file never sees it half written.
    QSaveFile f(m_path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(page.stateLines().join(u'\n').toUtf8() + "\n");
        f.commit();
    }
}

} // namespace discora
