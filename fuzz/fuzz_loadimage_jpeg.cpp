// The shared picture loader on any file named "*.jpg".
#include "FuzzSupport.h"

#include "shared/LoadImageFile.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PictureMemoryLimitOverride.h"

#include <QImage>

// Well under the fuzzer's own memory cap, whatever the machine has free.
constexpr qint64 PictureLimit = 512LL * 1024 * 1024;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    static platform::PictureMemoryLimitOverride limit(PictureLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInputFile(".jpg", data, size);
    platform::MessageRecorder boxes;
    const QImage before(1, 1, QImage::Format_RGB888);
    QImage bitmap = before;
    // Half the inputs take the reduced decode a stretched picture gets.
    const QSize target = size > 0 && (data[size - 1] & 1) ? QSize(64, 48) : QSize();
    const bool ok = suite::LoadImageFile(path, bitmap, target);
    if (ok) {
        FUZZ_CHECK(boxes.shown.isEmpty());
        FUZZ_CHECK(bitmap.format() == QImage::Format_RGB888);
        FUZZ_CHECK(qint64(bitmap.width()) * bitmap.height() * 3 <= PictureLimit);
    } else {
        // A failure is told exactly once and leaves the caller's picture alone.
        FUZZ_CHECK(boxes.shown.size() == 1);
        FUZZ_CHECK(bitmap.constBits() == before.constBits());
    }
    return 0;
}
