#pragma once
#include "platform/Service.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QMenu;

namespace platform {

// Mouse messages the notification area reports for an icon. Qt reports clicks,
// double-clicks, right and middle clicks only; the others exist for the fake.
enum class TrayMessage {
    MouseMove,
    LeftButtonDown,
    LeftButtonUp,
    LeftButtonDoubleClick,
    RightButtonDown,
    RightButtonUp,
    MiddleButtonDown,
    MiddleButtonUp,
};

// Turns the tray's left-button activations into clicks and double clicks. Trays that
// host icons over D-Bus (StatusNotifierItem) report each click of a double click as
// an activation of its own; two within the desktop's double-click interval are one
// double click. Trays that report double clicks themselves (XEmbed) are passed through.
class ActivationPairing
{
public:
    explicit ActivationPairing(int doubleClickMsecs) : m_interval(doubleClickMsecs) {}
    // An activation at `msecs` (any steady clock): LeftButtonDown or LeftButtonDoubleClick.
    TrayMessage activated(qint64 msecs);
    // The tray reported a double click itself: the next activation starts anew.
    TrayMessage doubleClicked();

private:
    int m_interval;
    qint64 m_last = 0;
    bool m_pending = false;
};

// The notification area as an add / modify / delete service. An icon is known by a
// key its owner picks (normally its own address). The default is the desktop's tray
// through QSystemTrayIcon; tests install a TrayRecorder.
class TrayShell
{
public:
    using Receiver = std::function<void(TrayMessage)>;

    virtual ~TrayShell() = default;
    // Whether an icon added now can be seen and reached by the user.
    virtual bool isAvailable() const = 0;
    // Fails when the key already has an icon.
    virtual bool addIcon(const void *key, const QIcon &icon, const QString &tip,
                         Receiver receiver) = 0;
    virtual bool modifyIcon(const void *key, const QIcon &icon, const QString &tip) = 0;
    virtual bool deleteIcon(const void *key) = 0;
    // Hands the icon's menu (referenced, not owned; null for none) to the tray, so
    // trays that draw menus themselves can show it. True when the tray now shows it
    // on a right-click by itself; then the owner must not show it a second time.
    virtual bool setIconMenu(const void *key, QMenu *menu) = 0;
};

template <>
TrayShell *&Service<TrayShell>::current();

TrayShell &trayShell();

} // namespace platform
