#pragma once
#include "platform/TrayShell.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <QMenu>

namespace tintora {

// What of a tool tip reaches the tray: its first 63 characters.
QString trayTip(const QString &toolTip);

// One icon in the notification area: keeps its picture and tip current, turns the
// tray's mouse messages into signals and shows a menu on a right-click.
class TNotifyIcon : public QObject
{
    Q_OBJECT
public:
    explicit TNotifyIcon(QObject *owner = nullptr);
    ~TNotifyIcon() override;

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    QString ToolTip() const { return m_toolTip; }
    void setToolTip(const QString &tip);
    // Referenced, not owned. Also handed to the tray, so that trays which draw menus
    // themselves show it on a right-click.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu);

    // A mouse message from the tray for this icon.
    void WMNotifyIcon(platform::TrayMessage message);

signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();
    // After the popup menu, if any, has closed (where the tray shows the menu
    // itself: once the menu is up).
    void rightClicked();

protected:
    // Shows the menu at the cursor and returns when it has closed.
    virtual void popupMenu(QMenu *menu);

private:
    bool AddIcon();
    bool ModifyIcon();
    bool DeleteIcon();
    void HandleRightClick();
    void handMenuToTray();

    bool m_visible = false;
    QIcon m_icon;
    QString m_toolTip;
    QPointer<QMenu> m_popupMenu;
    bool m_menuShownByTray = false;
};

} // namespace tintora
