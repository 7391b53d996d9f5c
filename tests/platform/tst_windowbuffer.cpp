/*
 * Checks when a window's raster buffer comes into being and whether painting keeps it. One test
 * shows a window, calls prefaultWindowBuffer before the event loop runs, asks the kernel which
 * pages of the buffer are resident, then lets the paint happen and compares addresses. The other
 * makes the same call on a hidden window and expects no backing store to appear.
 */
#include "platform/PictureMemory.h"

#include <QBackingStore>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Pages of [bits, bits + bytes) the process has in memory, and how many the range spans.
std::pair<int, int> residentPages(const uchar *bits, qsizetype bytes)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    // mincore() wants a page-aligned start, so the range grows to whole pages at both ends. With
    // 4096-byte pages, 0x2000 bytes at 0x1010 become 0x1000 to 0x4000, three pages.
    const uintptr_t start = reinterpret_cast<uintptr_t>(bits) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bits) + uintptr_t(bytes) + page - 1) & ~(page - 1);
    std::vector<unsigned char> in((end - start) / page);
    // On failure the resident count is -1, which can never equal the page count, so the caller's
    // comparison fails.
    if (mincore(reinterpret_cast<void *>(start), end - start, in.data()) != 0)
        return {-1, int(in.size())};
    int resident = 0;
    // Only the lowest bit of each byte says whether the page is resident; the others are reserved.
    for (unsigned char c : in)
        resident += c & 1;
    return {resident, int(in.size())};
}

class Filled : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(0x20, 0x30, 0x60));
    }
};

// Null when the window has no backing store or the store does not paint into a QImage. The type is
// checked first because static_cast does not check it. The image still belongs to the store.
const QImage *bufferOf(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}

} // namespace

// A shown window's pixel buffer is made and mapped before its first paint, and that paint
// goes into the same buffer: Qt keeps it rather than making another.
class TestWindowBuffer : public QObject
{
    Q_OBJECT
private slots:
    void mappedBeforeTheFirstPaint();
    void windowNotShownIsLeftAlone();
};

void TestWindowBuffer::mappedBeforeTheFirstPaint()
{
    Filled window;
    window.setGeometry(0, 0, 1600, 900);
    window.show();
    // show() leaves the painting to the event loop, which has not run yet. Without this check,
    // resident pages could be the work of a paint.
    QCOMPARE(window.paints, 0);
    platform::prefaultWindowBuffer(window);

    const QImage *buffer = bufferOf(window);
    QVERIFY(buffer);
    QCOMPARE(buffer->size(), QSize(1600, 900));
    const uchar *bits = buffer->constBits();
    const auto [resident, pages] = residentPages(bits, buffer->sizeInBytes());
    QCOMPARE(resident, pages);

    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window can be exposed before its paint event is handled, so the count is polled.
    QTRY_VERIFY(window.paints > 0);
    // The image object is compared before its old pointer is used again; the pixel address then
    // shows that the memory was not replaced either.
    QCOMPARE(bufferOf(window), buffer);
    QCOMPARE(buffer->constBits(), bits);
    QCOMPARE(window.grab().toImage().pixel(800, 450), QColor(0x20, 0x30, 0x60).rgb());
}

void TestWindowBuffer::windowNotShownIsLeftAlone()
{
    Filled window;
    window.resize(640, 480);
    platform::prefaultWindowBuffer(window);
    // The call must not create a store for a window that was never shown.
    QVERIFY(!window.backingStore());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.paints > 0);
    QCOMPARE(window.grab().toImage().pixel(10, 10), QColor(0x20, 0x30, 0x60).rgb());
}

QTEST_MAIN(TestWindowBuffer)
#include "tst_windowbuffer.moc"
