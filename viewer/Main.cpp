#include "viewer/Main.h"

#include "platform/Accessibility.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "shared/LoadImageFile.h"
#include "viewer/CommandLine.h"
#include "viewer/Glyphs.h"
#include "viewer/Layout.h"
#include "viewer/Resample.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace glimpo {

GlyphButton::GlyphButton(const QImage &glyph, QWidget *parent)
    : platform::PaintedControl(parent), m_glyph(transparentGlyph(glyph))
{
    setFixedSize(m_glyph.size());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_glyph);
}

namespace {
void describeGlyph(GlyphButton &glyph, const QString &name)
{
    platform::AccessibleTraits traits;
    traits.role = QAccessible::PushButton;
    traits.name = [name] { return name; };
    platform::setAccessibleTraits(glyph, std::move(traits));
}
} // namespace

TfMain::TfMain(const QStringList &arguments, ImageLoader loader, std::unique_ptr<PictureLoad> early,
               QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_loader(std::move(loader))
{
    setWindowTitle(QStringLiteral("Glimpo"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // paintEvent covers every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    m_imgClose = new GlyphButton(closeGlyph(), this);
    connect(m_imgClose, &GlyphButton::clicked, this, &TfMain::imgCloseClick);
    m_imgBack = new GlyphButton(backGlyph(), this);
    connect(m_imgBack, &GlyphButton::clicked, this, &TfMain::imgCloseClick);
    m_imgBack->setVisible(false);
    describeGlyph(*m_imgClose, QStringLiteral("Close"));
    describeGlyph(*m_imgBack, QStringLiteral("Back"));

    FormCreate(arguments, std::move(early));
}

void TfMain::FormCreate(const QStringList &arguments, std::unique_ptr<PictureLoad> early)
{
    resize(platform::screenWidth() - 5, platform::screenHeight() - 5);
    if (hasNoArguments(arguments)) {
        platform::messageBox(usageText(), QStringLiteral("Glimpo"), platform::MsgIcon::Warning,
                             platform::MsgButtons::Ok);
        m_terminated = true;
        return;
    }
    const ViewerArguments args = parseArguments(arguments);
    m_stretch = !args.center;
    m_imgBack->setVisible(args.back);
    m_imgClose->setVisible(!args.noClose);
    if (args.files.isEmpty() || !m_loader)
        return;
    // Stretched, the picture is only ever drawn at the screen's size in device
    // pixels; centred, it is drawn whole.
    const QSize target = m_stretch ? platform::screenPixelSize() : QSize();
    if (early && early->files() == args.files && early->target() == target) {
        m_loading = std::move(early);
        // A window exists, so the application does: what waited for Qt may go on.
        m_loading->qtStarted();
    } else {
        m_loading = std::make_unique<PictureLoad>(args.files, target, m_loader);
    }
    m_loading->whenDone([this] { QMetaObject::invokeMethod(this, [this] { pictureLoaded(); }, Qt::QueuedConnection); });
}

TfMain::~TfMain()
{
    // The decode ends at its next row; nothing it found is shown any more.
    m_loading.reset();
}

void TfMain::waitForPicture()
{
    pictureLoaded();
}

void TfMain::pictureLoaded()
{
    if (!m_loading)
        return;
    PictureLoad::Result loaded = m_loading->take();
    m_loading.reset();
    // Each file's error as the loader would have shown it, in the files' order.
    for (const QString &error : loaded.errors) {
        QImage none;
        suite::showImageError({QImage(), error}, none);
    }
    if (!loaded.picture.isNull()) {
        m_picture = std::move(loaded.picture);
        // A screen reader names the window after the picture it shows.
        setAccessibleName(platform::fileNamePart(loaded.file));
        m_stretched = Resampler();
        update();
    }
}

void TfMain::showViewer()
{
    setGeometry(platform::screenGeometry());
    showFullScreen();
    activateWindow();
    setFocus();
}

QRect TfMain::pictureRect() const
{
    return glimpo::pictureRect(size(), m_picture.size(), m_stretch);
}

void TfMain::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect target = pictureRect();
    if (target.isEmpty()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    if (m_stretch) {
        // Bands of the stretched picture, made as they are painted: a window-sized
        // copy would cost memory for a picture that is painted about once. They are
        // made in device pixels, so a high-density screen shows every pixel sharp.
        const qreal ratio = devicePixelRatioF();
        const auto toDevice = [ratio](const QRect &r) {
            return QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
                         QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1));
        };
        const QRect deviceTarget = toDevice(target);
        if (m_stretched.size() != deviceTarget.size())
            m_stretched = Resampler(m_picture, deviceTarget.size());
        const int band = qCeil(32 * ratio);
        for (const QRect &r : event->region()) {
            const QRect part = toDevice(r & target) & deviceTarget;
            for (int y = part.top(); y <= part.bottom(); y += band) {
                const QRect piece(part.left(), y, part.width(), std::min(band, part.bottom() - y + 1));
                QImage pixels = m_stretched.render(piece.translated(-deviceTarget.topLeft()));
                pixels.setDevicePixelRatio(ratio);
                p.drawImage(QPointF(piece.topLeft()) / ratio, pixels);
            }
        }
        return;
    }
    // Centred: black around the picture, which the painter clips to the window.
    const QRegion around = QRegion(rect()).subtracted(QRegion(target));
    for (const QRect &r : around)
        p.fillRect(r, Qt::black);
    // Only the part inside the window: a picture held whole may be far larger.
    const QRect visible = target & rect();
    if (!visible.isEmpty())
        p.drawImage(visible.topLeft(), m_picture, visible.translated(-target.topLeft()));
}

void TfMain::resizeEvent(QResizeEvent *)
{
    m_imgClose->move(closeButtonPlace(size(), m_imgClose->size()));
    m_imgBack->move(backButtonPlace(size(), m_imgBack->size()));
    m_stretched = Resampler();
}

void TfMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TfMain::imgCloseClick()
{
    close();
}

} // namespace glimpo
