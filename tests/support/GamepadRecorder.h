#pragma once
#include "platform/GamepadInput.h"

#include <QList>
#include <QPointer>

namespace platform {

// While alive, opening the game controllers gives stand-ins without SDL; press()
// sends a key from each of them as a controller's button would.
class GamepadRecorder : public GamepadService
{
public:
    std::unique_ptr<GamepadInput> open() override
    {
        auto pad = std::make_unique<GamepadInput>(nullptr, false);
        m_pads.append(pad.get());
        return pad;
    }

    int opened() const { return int(m_pads.size()); }
    void press(int key)
    {
        for (const QPointer<GamepadInput> &pad : std::as_const(m_pads))
            if (pad)
                emit pad->keyPressed(key);
    }

private:
    QList<QPointer<GamepadInput>> m_pads;
    SwappedIn<GamepadService> m_swap{*this};
};

} // namespace platform
