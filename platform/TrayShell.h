#pragma once
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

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
};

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

    TrayRecorder();
    ~TrayRecorder() override;
    TrayRecorder(const TrayRecorder &) = delete;
    TrayRecorder &operator=(const TrayRecorder &) = delete;

    bool isAvailable() const override { return available; }
    bool addIcon(const void *key, const QIcon &icon, const QString &tip,
                 Receiver receiver) override;
    bool modifyIcon(const void *key, const QIcon &icon, const QString &tip) override;
    bool deleteIcon(const void *key) override;

    // Number of icons now in the tray.
    int iconCount() const { return int(m_icons.size()); }
    // Delivers a message to the icon of `key`; false when it has none.
    bool send(const void *key, TrayMessage message);

    bool available = true;
    QList<Call> calls;

private:
    struct Entry
    {
        const void *key;
        Receiver receiver;
    };
    QList<Entry> m_icons;
    TrayShell *m_previous;
};

} // namespace platform
