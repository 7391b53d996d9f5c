/*
 * Turns game controller events from SDL into Qt key codes, and sends such keys to the widget that
 * has the focus. A timer started by the constructor drives poll(), which empties SDL's event
 * queue, opens and closes controllers as they come and go, and emits keyPressed for mapped buttons
 * and new directions of the left stick. m_started is set only once SDL's subsystem runs; without
 * it poll() and the destructor return at once. Making key events out of a code is left to
 * sendKeyToActiveWindow.
 */
#include "platform/GamepadInput.h"

#include "platform/SdlLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QWidget>

#include <cstdlib>

namespace platform {

namespace {
// Called only once the constructor has found the library.
const SdlLibrary &sdl()
{
    return *sdlLibrary();
}
} // namespace

int keyForPadButton(int sdlButton)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Qt::Key_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Qt::Key_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Qt::Key_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Qt::Key_Right;
    case SDL_CONTROLLER_BUTTON_A:
        return Qt::Key_Return;
    case SDL_CONTROLLER_BUTTON_B:
        return Qt::Key_Escape;
    default:
        return 0;
    }
}

// The press test comes first and ignores held, so the stick can swing straight from one arrow to
// another: with Right held, x = 16000 and y = 17000 give Down. At x = 9000 and y = 0 a held Right
// stays, while nothing held gives 0.
int stickKey(int x, int y, int held)
{
    // The axis that is further out decides; SDL's y grows downwards.
    const bool vertical = std::abs(y) >= std::abs(x);
    const int value = vertical ? y : x;
    if (std::abs(value) >= GamepadInput::kPress)
        return vertical ? (value < 0 ? Qt::Key_Up : Qt::Key_Down) : (value < 0 ? Qt::Key_Left : Qt::Key_Right);
    // Below the threshold a held direction lasts until the stick falls back past the
    // release point on its own axis.
    int lean = 0;
    // lean is the deflection towards the held arrow, so a stick thrown to the other side counts as
    // negative and lets go: with Up held, y = 9000 gives -9000.
    switch (held) {
    case Qt::Key_Up: lean = -y; break;
    case Qt::Key_Down: lean = y; break;
    case Qt::Key_Left: lean = -x; break;
    case Qt::Key_Right: lean = x; break;
    default: return 0;
    }
    return lean >= GamepadInput::kRelease ? held : 0;
}

struct GamepadInput::Controllers
{
    // Keyed by instance id, which stays with a controller while it is plugged in; the device index
    // shifts as others come and go.
    QMap<SDL_JoystickID, SDL_GameController *> open;
    QMap<SDL_JoystickID, int> stickHeld;
    // An axis event carries one axis, so the last x and y are kept here for stickKey to compare.
    QMap<SDL_JoystickID, QPair<int, int>> stick;
};

GamepadInput::GamepadInput(QObject *parent, bool withSdl) : QObject(parent), m_pads(std::make_unique<Controllers>())
{
    if (!withSdl || !sdlLibrary())
        return;
    // The programs handle SIGINT and SIGTERM themselves.
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without an SDL window SDL would count the program as in the background.
    sdl().SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The signal hint has to be set before this call, since SDL installs its handlers while
    // starting up.
    if (sdl().SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    m_started = true;
    sdl().SDL_GameControllerEventState(SDL_ENABLE);
    openAll();
    connect(&m_timer, &QTimer::timeout, this, &GamepadInput::poll);
    m_timer.start(m_pads->open.isEmpty() ? 500 : 20);
}

GamepadInput::~GamepadInput()
{
    if (!m_started)
        return;
    for (SDL_GameController *pad : std::as_const(m_pads->open))
        sdl().SDL_GameControllerClose(pad);
    sdl().SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadInput::openControllers() const
{
    return int(m_pads->open.size());
}

void GamepadInput::openAll()
{
    for (int i = 0; i < sdl().SDL_NumJoysticks(); ++i) {
        if (!sdl().SDL_IsGameController(i))
            continue;
        const SDL_JoystickID id = sdl().SDL_JoystickGetDeviceInstanceID(i);
        // SDL counts opens of the same controller, so a second open would outlast the single close
        // it gets later.
        if (m_pads->open.contains(id))
            continue;
        if (SDL_GameController *pad = sdl().SDL_GameControllerOpen(i))
            m_pads->open.insert(id, pad);
    }
}

void GamepadInput::poll()
{
    if (!m_started)
        return;
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here the event's which is a device index, not the instance id a removal brings, so
            // all devices are gone through again and the open ones skipped.
            openAll();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController *pad = m_pads->open.take(e.cdevice.which))
                sdl().SDL_GameControllerClose(pad);
            m_pads->stickHeld.remove(e.cdevice.which);
            m_pads->stick.remove(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const int key = keyForPadButton(e.cbutton.button))
                emit keyPressed(key);
            break;
        // With y at 0 and x going 17000, 12000, 5000 the stick gives Right, Right, 0: one key
        // press, and the stored 0 lets the next push press again.
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                break;
            auto &xy = m_pads->stick[e.caxis.which];
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? xy.first : xy.second) = e.caxis.value;
            int &held = m_pads->stickHeld[e.caxis.which];
            const int key = stickKey(xy.first, xy.second, held);
            if (key != held && key != 0)
                emit keyPressed(key);
            held = key;
            break;
        }
        default:
            break;
        }
    }
    // Quick while a controller is there, an occasional look for one otherwise.
    const int interval = m_pads->open.isEmpty() ? 500 : 20;
    if (m_timer.isActive() && m_timer.interval() != interval)
        m_timer.setInterval(interval);
}

namespace {
class SdlGamepads : public GamepadService
{
public:
    std::unique_ptr<GamepadInput> open() override { return std::make_unique<GamepadInput>(); }
};
} // namespace

template <>
GamepadService *&Service<GamepadService>::current()
{
    return serviceSlot<GamepadService, SdlGamepads>();
}

std::unique_ptr<GamepadInput> openGamepads()
{
    return Service<GamepadService>::current()->open();
}

void sendKeyToActiveWindow(int key)
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return;
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    // A keyboard's Return and Escape carry these characters as text and the arrows carry none, so
    // widgets that read text() see the same.
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r")
                         : key == Qt::Key_Escape ? QString(QChar(27))
                                                 : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace platform
