#pragma once
// Game controllers read through SDL2's game controller API and turned into the keys
// a keyboard or a remote would send: the D-pad and the left stick give the arrows,
// A gives Return, B gives Escape. A machine without a controller sees nothing of it.
#include "platform/Service.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace platform {

// The key of a controller button (SDL_GameControllerButton), 0 for the others.
int keyForPadButton(int sdlButton);

// Where the left stick points, as an arrow key or 0, with a hysteresis so a stick
// resting near the threshold does not chatter: it has to pass `press` to point and
// fall below `release` to let go. held is the key it pointed at before.
int stickKey(int x, int y, int held);

class GamepadInput : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPress = 16000;
    static constexpr int kRelease = 8000;

    // Starts SDL's game controller subsystem (without SDL's own signal handlers);
    // inert when that fails, or when withSdl is false (a stand-in whose keys a test
    // emits).
    explicit GamepadInput(QObject *parent = nullptr, bool withSdl = true);
    ~GamepadInput() override;
    GamepadInput(const GamepadInput &) = delete;
    GamepadInput &operator=(const GamepadInput &) = delete;

    bool available() const { return m_started; }
    int openControllers() const;

    // Reads what SDL has queued now; the timer calls it, tests may too.
    void poll();

signals:
    // A button or direction was pressed (a Qt::Key).
    void keyPressed(int key);

private:
    struct Controllers;
    void openAll();

    bool m_started = false;
    std::unique_ptr<Controllers> m_pads;
    QTimer m_timer;
};

// The seam for the game controllers. The default opens them through SDL; tests swap
// in a GamepadRecorder, whose stand-ins press keys without a controller.
class GamepadService
{
public:
    virtual ~GamepadService() = default;
    virtual std::unique_ptr<GamepadInput> open() = 0;
};

template <>
GamepadService *&Service<GamepadService>::current();

// Opens the game controllers through the installed service.
std::unique_ptr<GamepadInput> openGamepads();

// Delivers a key press and release to the window the user works in now (the focus
// widget of the active window, a modal one included); nothing when the application
// is not active, so a controller never acts on a menu hidden behind another program.
void sendKeyToActiveWindow(int key);

} // namespace platform
