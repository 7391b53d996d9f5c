#pragma once
#include "platform/PictureMemory.h"

namespace platform {

// While alive, pictureMemoryLimit() is the given number of bytes. Make it before the
// decodes it limits start and keep it until they are over.
class PictureMemoryLimitOverride : public PictureMemoryService
{
public:
    explicit PictureMemoryLimitOverride(qint64 bytes) : m_bytes(bytes) {}
    qint64 limit() const override { return m_bytes; }

private:
    qint64 m_bytes;
    SwappedIn<PictureMemoryService> m_swap{*this};
};

} // namespace platform
