#include "platform/TrayShell.h"

#include <QHash>
#include <QSystemTrayIcon>

namespace platform {

namespace {

class QtTrayShell : public TrayShell
{
public:
    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    bool addIcon(const void *key, const QIcon &icon, const QString &tip,
                 Receiver receiver) override
    {
        if (m_icons.contains(key))
            return false;
        auto *tray = new QSystemTrayIcon(icon);
        tray->setToolTip(tip);
        // No context menu is given to Qt: the owner shows its own, so that its
        // right-click event can follow the menu.
        QObject::connect(tray, &QSystemTrayIcon::activated, tray,
                         [receiver](QSystemTrayIcon::ActivationReason reason) {
                             switch (reason) {
                             case QSystemTrayIcon::Trigger:
                                 receiver(TrayMessage::LeftButtonDown);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 receiver(TrayMessage::LeftButtonDoubleClick);
                                 break;
                             case QSystemTrayIcon::Context:
                                 receiver(TrayMessage::RightButtonUp);
                                 break;
                             case QSystemTrayIcon::MiddleClick:
                                 receiver(TrayMessage::MiddleButtonUp);
                                 break;
                             default:
                                 break;
                             }
                         });
        m_icons.insert(key, tray);
        // Qt keeps the icon and shows it once a tray appears, so this is only a
        // report of whether it can be seen now.
        tray->show();
        return isAvailable();
    }

    bool modifyIcon(const void *key, const QIcon &icon, const QString &tip) override
    {
        QSystemTrayIcon *tray = m_icons.value(key);
        if (!tray)
            return false;
        tray->setIcon(icon);
        tray->setToolTip(tip);
        return true;
    }

    bool deleteIcon(const void *key) override
    {
        QSystemTrayIcon *tray = m_icons.take(key);
        if (!tray)
            return false;
        tray->hide();
        delete tray;
        return true;
    }

private:
    QHash<const void *, QSystemTrayIcon *> m_icons;
};

TrayShell *&current()
{
    static QtTrayShell desktop;
    static TrayShell *shell = &desktop;
    return shell;
}

} // namespace

TrayShell &trayShell()
{
    return *current();
}

TrayRecorder::TrayRecorder() : m_previous(current())
{
    current() = this;
}

TrayRecorder::~TrayRecorder()
{
    current() = m_previous;
}

bool TrayRecorder::addIcon(const void *key, const QIcon &icon, const QString &tip,
                           Receiver receiver)
{
    calls.append({Op::Add, key, icon, tip});
    for (const Entry &e : m_icons)
        if (e.key == key)
            return false;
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

bool TrayRecorder::send(const void *key, TrayMessage message)
{
    for (const Entry &e : m_icons)
        if (e.key == key) {
            const Receiver receiver = e.receiver; // the receiver may delete its icon
            receiver(message);
            return true;
        }
    return false;
}

} // namespace platform
