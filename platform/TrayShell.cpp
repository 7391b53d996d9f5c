/*
 * Keeps one QSystemTrayIcon per key and turns its activation signals into TrayMessage calls on the
 * owner's receiver. Left-button signals pass through an ActivationPairing first, which decides
 * between a click and a double click; right and middle clicks go straight on. Modifying, deleting
 * and setting a menu look the icon up by the same key and fail when it is unknown.
 */
#include "platform/TrayShell.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QStyleHints>
#include <QSystemTrayIcon>

#include <memory>

namespace platform {

namespace {

// Milliseconds since the first call, from one clock shared by the icons. Only differences matter
// to the pairing, so the starting point is free.
qint64 steadyMsecs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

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
        // Shared, so that the handler can change the pairing's state although its captures are
        // const; it lives as long as the connection. The interval is read once, when the icon is
        // added.
        auto pairing = std::make_shared<ActivationPairing>(
            QGuiApplication::styleHints()->mouseDoubleClickInterval());
        QObject::connect(tray, &QSystemTrayIcon::activated, tray,
                         [receiver, pairing](QSystemTrayIcon::ActivationReason reason) {
                             switch (reason) {
                             case QSystemTrayIcon::Trigger:
                                 receiver(pairing->activated(steadyMsecs()));
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 receiver(pairing->doubleClicked());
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
        // False here still leaves the icon registered: the key stays taken until deleteIcon.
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
        // Taking the entry out frees the key for a new addIcon; deleting the icon also ends its
        // connection and pairing.
        QSystemTrayIcon *tray = m_icons.take(key);
        if (!tray)
            return false;
        tray->hide();
        delete tray;
        return true;
    }

    bool setIconMenu(const void *key, QMenu *menu) override
    {
        QSystemTrayIcon *tray = m_icons.value(key);
        if (!tray)
            return false;
        // An XEmbed tray icon pops this menu up itself on a right press; a D-Bus
        // tray host draws it from the exported copy.
        tray->setContextMenu(menu);
        // With a null menu the tray shows nothing by itself, so the owner may handle the right
        // click.
        return menu != nullptr;
    }

private:
    QHash<const void *, QSystemTrayIcon *> m_icons;
};

} // namespace

template <>
TrayShell *&Service<TrayShell>::current()
{
    return serviceSlot<TrayShell, QtTrayShell>();
}

TrayMessage ActivationPairing::activated(qint64 msecs)
{
    // With an interval of 400, activations at 1000, 1300 and 1500 give down, double click, down:
    // the pair is used up at 1300, so the third starts a new one. Had the second come at 1500, it
    // would be a down and the first half of a new pair. A time that runs backwards never pairs.
    if (m_pending && msecs - m_last >= 0 && msecs - m_last <= m_interval) {
        m_pending = false;
        return TrayMessage::LeftButtonDoubleClick;
    }
    m_pending = true;
    m_last = msecs;
    return TrayMessage::LeftButtonDown;
}

TrayMessage ActivationPairing::doubleClicked()
{
    // Forgets the earlier click, which would otherwise pair with the next activation into a second
    // double click.
    m_pending = false;
    return TrayMessage::LeftButtonDoubleClick;
}

TrayShell &trayShell()
{
    return *Service<TrayShell>::current();
}

} // namespace platform
