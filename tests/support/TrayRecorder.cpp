/*
 * Keeps a list of tray icons in memory in place of a desktop tray. Adding, modifying and deleting
 * are logged before the key is looked up, so refused calls are logged too. The menu calls and
 * send() find their icon by the same key and are not logged.
 */
#include "tests/support/TrayRecorder.h"

namespace platform {

bool TrayRecorder::addIcon(const void *key, const QIcon &icon, const QString &tip,
                           Receiver receiver)
{
    calls.append({Op::Add, key, icon, tip});
    for (const Entry &e : m_icons)
        if (e.key == key)
            return false;
    // A key is held once; a second add leaves the first entry as it is.
    m_icons.append({key, std::move(receiver)});
    return available;
}

bool TrayRecorder::modifyIcon(const void *key, const QIcon &icon, const QString &tip)
{
    calls.append({Op::Modify, key, icon, tip});
    for (const Entry &e : m_icons)
        if (e.key == key)
            return true;
    return false;
}

bool TrayRecorder::deleteIcon(const void *key)
{
    calls.append({Op::Delete, key, QIcon(), QString()});
    for (qsizetype i = 0; i < m_icons.size(); ++i)
        if (m_icons[i].key == key) {
            m_icons.removeAt(i);
            return true;
        }
    return false;
}

bool TrayRecorder::setIconMenu(const void *key, QMenu *menu)
{
    for (Entry &e : m_icons)
        if (e.key == key) {
            e.menu = menu;
            return showsMenus && menu;
        }
    return false;
}

QMenu *TrayRecorder::menuOf(const void *key) const
{
    for (const Entry &e : m_icons)
        if (e.key == key)
            return e.menu;
    return nullptr;
}

bool TrayRecorder::send(const void *key, TrayMessage message)
{
    for (const Entry &e : m_icons)
        if (e.key == key) {
            // A deleteIcon() made inside the call would destroy the entry's function while it
            // runs, so a copy is called.
            const Receiver receiver = e.receiver; // the receiver may delete its icon
            receiver(message);
            return true;
        }
    return false;
}

} // namespace platform
