#include "menu/StateFile.h"

#include "menu/MenuPage.h"

#include <QFile>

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
    QFile f(m_path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(page.stateLines().join(u'\n').toUtf8() + "\n");
}

} // namespace discora
