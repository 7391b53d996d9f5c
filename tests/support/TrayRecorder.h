#pragma once
#include "platform/TrayShell.h"

namespace platform {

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
