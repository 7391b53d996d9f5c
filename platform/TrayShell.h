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

// While alive, tray calls are recorded instead of reaching the desktop, and tests
// send mouse messages to the recorded icons.
class TrayRecorder : public TrayShell
{
public:
    enum class Op { Add, Modify, Delete };
    struct Call
    {
        Op op;
        const void *key;
        QIcon icon;
        QString tip;
    };


    bool isAvailable() const override { return available; }
    bool addIcon(const void *key, const QIcon &icon, const QString &tip,
                 Receiver receiver) override;
    bool modifyIcon(const void *key, const QIcon &icon, const QString &tip) override;
    bool deleteIcon(const void *key) override;
    bool setIconMenu(const void *key, QMenu *menu) override;

    // Number of icons now in the tray.
    int iconCount() const { return int(m_icons.size()); }
    // Delivers a message to the icon of `key`; false when it has none.
    bool send(const void *key, TrayMessage message);

    bool available = true;
    // Whether the recorded tray shows handed menus itself, as desktop trays do.
    bool showsMenus = false;
    QList<Call> calls;
    // The menu last handed for each key.
    QMenu *menuOf(const void *key) const;

private:
    struct Entry
    {
        const void *key;
        Receiver receiver;
        QMenu *menu = nullptr;
    };
    QList<Entry> m_icons;
    SwappedIn<TrayShell> m_swap{*this};
};

} // namespace platform
