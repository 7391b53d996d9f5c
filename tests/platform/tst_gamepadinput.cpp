/*
 * Checks how controller buttons and stick positions become Qt keys. Two tables try the pure
 * functions keyForPadButton and stickKey, where 0 means no key. The last test attaches a virtual
 * SDL controller and follows a press through poll to the keyPressed signal; each change to the
 * device is looked for after the next poll.
 */
#include "platform/GamepadInput.h"

#include <QSignalSpy>
#include <QTest>

#include <SDL.h>

#include <csignal>

using platform::GamepadInput;

class TestGamepadInput : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void stick_data();
    void stick();
    void virtualControllerComesAndGoes();
};

void TestGamepadInput::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("d-pad up") << int(SDL_CONTROLLER_BUTTON_DPAD_UP) << int(Qt::Key_Up);
    QTest::newRow("d-pad down") << int(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << int(Qt::Key_Down);
    QTest::newRow("d-pad left") << int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << int(Qt::Key_Left);
    QTest::newRow("d-pad right") << int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << int(Qt::Key_Right);
    QTest::newRow("A clicks") << int(SDL_CONTROLLER_BUTTON_A) << int(Qt::Key_Return);
    QTest::newRow("B goes back") << int(SDL_CONTROLLER_BUTTON_B) << int(Qt::Key_Escape);
    QTest::newRow("X does nothing") << int(SDL_CONTROLLER_BUTTON_X) << 0;
    QTest::newRow("start does nothing") << int(SDL_CONTROLLER_BUTTON_START) << 0;
}

void TestGamepadInput::buttons()
{
    QFETCH(int, button);
    QFETCH(int, key);
    QCOMPARE(platform::keyForPadButton(button), key);
}

void TestGamepadInput::stick_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The key that the stick is holding so far, 0 for none. It matters because keeping a key takes
    // less tilt than starting one.
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("key");
    const int up = Qt::Key_Up, down = Qt::Key_Down, left = Qt::Key_Left, right = Qt::Key_Right;
    QTest::newRow("at rest") << 0 << 0 << 0 << 0;
    // A positive y is down and a negative one is up.
    QTest::newRow("pushed down") << 0 << 32767 << 0 << down;
    QTest::newRow("pushed up") << 0 << -32768 << 0 << up;
    QTest::newRow("pushed left") << -20000 << 0 << 0 << left;
    QTest::newRow("pushed right") << 20000 << 3000 << 0 << right;
    QTest::newRow("the further axis decides") << 17000 << 25000 << 0 << down;
    QTest::newRow("not far enough to point") << 0 << 12000 << 0 << 0;
    // The same 12000 gives no key in the row above, where nothing is held. The gap keeps a stick
    // near the limit from flickering between key and no key.
    QTest::newRow("held, eased but not let go") << 0 << 12000 << down << down;
    QTest::newRow("held, let go") << 0 << 5000 << down << 0;
    QTest::newRow("held down, swung right") << 20000 << 9000 << down << right;
    // The x axis leans further, but 12000 is too little to start a new key, so y at 10000 keeps
    // down held.
    QTest::newRow("held down, other axis leans more but down still held")
        << 12000 << 10000 << down << down;
    // Held up ends because y now points the other way, and 9000 is too little to start down.
    QTest::newRow("held up, now down a little") << 0 << 9000 << up << 0;
}

void TestGamepadInput::stick()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, held);
    QFETCH(int, key);
    QCOMPARE(platform::stickKey(x, y, held), key);
}

void TestGamepadInput::virtualControllerComesAndGoes()
{
    struct sigaction before{}, after{};
    // With a null new action sigaction only reads the handler. This has to happen before the
    // GamepadInput is created, so that a change made by starting SDL would show.
    sigaction(SIGINT, nullptr, &before);
    GamepadInput pad;
    if (!pad.available())
        QSKIP("SDL's game controller support cannot start here");
    // SDL leaves the program's own signal handling alone.
    sigaction(SIGINT, nullptr, &after);
    QVERIFY(after.sa_handler == before.sa_handler);

    QSignalSpy keys(&pad, &GamepadInput::keyPressed);
    pad.poll();
    QCOMPARE(pad.openControllers(), 0);
    QCOMPARE(keys.size(), 0);

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    QVERIFY2(index >= 0, SDL_GetError());
    // The test needs a handle of its own to set buttons; the pad finds the new device in its next
    // poll.
    SDL_Joystick *stick = SDL_JoystickOpen(index);
    pad.poll();
    QCOMPARE(pad.openControllers(), 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    // The press needs a poll of its own: set and released between two polls, the button would look
    // unchanged.
    pad.poll();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_BACK, 1);
    pad.poll();
    // Releases and buttons without a meaning give nothing.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys[0][0].toInt(), int(Qt::Key_Escape));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    // The removal is noticed in a poll too, after which the pad must have let go of the
    // controller.
    pad.poll();
    QCOMPARE(pad.openControllers(), 0);
}

QTEST_GUILESS_MAIN(TestGamepadInput)
#include "tst_gamepadinput.moc"
