#include "colours/NotifyIcon.h"

#include <QCursor>
#include <QMenu>

namespace tintora {

QString trayTip(const QString &toolTip)
{
    return toolTip.left(63);
}

TNotifyIcon::TNotifyIcon(QObject *owner) : QObject(owner) {}

TNotifyIcon::~TNotifyIcon()
{
    if (FVisible)
        DeleteIcon();
}

void TNotifyIcon::setVisible(bool visible)
{
    if (visible == FVisible)
        return;
    if (FVisible)
        DeleteIcon();
    else
        AddIcon();
    // Kept as written even when the tray refused: the results are not looked at.
    FVisible = visible;
}

void TNotifyIcon::setPopupMenu(QMenu *menu)
{
    FPopupMenu = menu;
    if (FVisible)
        HandMenuToTray();
}

void TNotifyIcon::HandMenuToTray()
{
    FMenuShownByTray = platform::trayShell().setIconMenu(this, FPopupMenu);
}

void TNotifyIcon::setIcon(const QIcon &icon)
{
    FIcon = icon;
    if (FVisible)
        ModifyIcon();
}

void TNotifyIcon::setToolTip(const QString &tip)
{
    FToolTip = tip;
    if (FVisible)
        ModifyIcon();
}

bool TNotifyIcon::AddIcon()
{
    QPointer<TNotifyIcon> self(this);
    const bool added = platform::trayShell().addIcon(this, FIcon, trayTip(FToolTip),
                                                     [self](platform::TrayMessage m) {
                                                         if (self)
                                                             self->WMNotifyIcon(m);
                                                     });
    HandMenuToTray();
    return added;
}

bool TNotifyIcon::ModifyIcon()
{
    return platform::trayShell().modifyIcon(this, FIcon, trayTip(FToolTip));
}

bool TNotifyIcon::DeleteIcon()
{
    FMenuShownByTray = false;
    return platform::trayShell().deleteIcon(this);
}

void TNotifyIcon::WMNotifyIcon(platform::TrayMessage message)
{
    using platform::TrayMessage;
    switch (message) {
    case TrayMessage::MouseMove:
        emit OnMouseMove();
        break;
    case TrayMessage::LeftButtonDown:
        emit OnClick();
        break;
    case TrayMessage::LeftButtonDoubleClick:
        emit OnDblClick();
        break;
    case TrayMessage::RightButtonUp:
        HandleRightClick();
        break;
    default:
        break;
    }
}

void TNotifyIcon::HandleRightClick()
{
    QPointer<TNotifyIcon> self(this);
    if (FPopupMenu && !FMenuShownByTray)
        popupMenu(FPopupMenu);
    // The menu may have ended the program's use of this icon.
    if (self)
        emit OnRightClick();
}

void TNotifyIcon::popupMenu(QMenu *menu)
{
    menu->exec(QCursor::pos());
}

} // namespace tintora
