/*
 * Keeps one icon in the tray and turns the messages that come back into signals. Icon, tip and
 * menu may be set at any time: while the icon is hidden they are only stored, and AddIcon passes
 * them on when it is shown. Later changes go to the tray at once. A right click opens the menu
 * here only if setIconMenu returned false.
 */
#include "colours/NotifyIcon.h"

#include <QCursor>
#include <QMenu>

namespace tintora {

// Only the text handed to the tray is cut; m_toolTip keeps its full length.
QString trayTip(const QString &toolTip)
{
    return toolTip.left(63);
}

TNotifyIcon::TNotifyIcon(QObject *owner) : QObject(owner) {}

TNotifyIcon::~TNotifyIcon()
{
    if (m_visible)
        DeleteIcon();
}

void TNotifyIcon::setVisible(bool visible)
{
    // Keeps a repeated call from adding the icon twice or deleting it twice.
    if (visible == m_visible)
        return;
    if (m_visible)
        DeleteIcon();
    else
        AddIcon();
    // Kept as written even when the tray refused: the results are not looked at.
    m_visible = visible;
}

void TNotifyIcon::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    if (m_visible)
        handMenuToTray();
}

void TNotifyIcon::handMenuToTray()
{
    m_menuShownByTray = platform::trayShell().setIconMenu(this, m_popupMenu);
}

void TNotifyIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    if (m_visible)
        ModifyIcon();
}

void TNotifyIcon::setToolTip(const QString &tip)
{
    m_toolTip = tip;
    if (m_visible)
        ModifyIcon();
}

bool TNotifyIcon::AddIcon()
{
    // The tray holds the callback, which could outlive this object; the QPointer then reads as
    // null and the message is dropped.
    QPointer<TNotifyIcon> self(this);
    const bool added = platform::trayShell().addIcon(this, m_icon, trayTip(m_toolTip),
                                                     [self](platform::TrayMessage m) {
                                                         if (self)
                                                             self->WMNotifyIcon(m);
                                                     });
    handMenuToTray();
    return added;
}

bool TNotifyIcon::ModifyIcon()
{
    return platform::trayShell().modifyIcon(this, m_icon, trayTip(m_toolTip));
}

bool TNotifyIcon::DeleteIcon()
{
    // The answer belonged to the icon being removed; AddIcon obtains a new one through
    // handMenuToTray.
    m_menuShownByTray = false;
    return platform::trayShell().deleteIcon(this);
}

void TNotifyIcon::WMNotifyIcon(platform::TrayMessage message)
{
    using platform::TrayMessage;
    switch (message) {
    case TrayMessage::MouseMove:
        emit mouseMoved();
        break;
    case TrayMessage::LeftButtonDown:
        emit clicked();
        break;
    case TrayMessage::LeftButtonDoubleClick:
        emit doubleClicked();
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
    // The menu's exec runs a nested event loop in which this object can be deleted, so the guard
    // is taken beforehand.
    QPointer<TNotifyIcon> self(this);
    if (m_popupMenu && !m_menuShownByTray)
        popupMenu(m_popupMenu);
    // The menu may have ended the program's use of this icon.
    if (self)
        emit rightClicked();
}

void TNotifyIcon::popupMenu(QMenu *menu)
{
    menu->exec(QCursor::pos());
}

} // namespace tintora
