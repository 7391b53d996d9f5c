#include "menu/MenuPage.h"

#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "shared/LoadImageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace discora {

namespace {
// The canvas reports moves over its bare surface to the page.
class Canvas : public QWidget
{
public:
    Canvas(QWidget *parent, std::function<void()> onMove) : QWidget(parent), m_onMove(std::move(onMove))
    {
        setMouseTracking(true);
        setAutoFillBackground(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent *) override { m_onMove(); }

private:
    std::function<void()> m_onMove;
};
}

MenuPage::MenuPage(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setMouseTracking(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_canvas = new Canvas(m_scroll, [this] { FormMouseMove(); });
    m_scroll->setWidget(m_canvas);
    m_canvas->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setBackColour(0);
}

MenuPage::~MenuPage()
{
    for (const QString &f : m_fontFiles)
        platform::removeFontResource(f);
}

void MenuPage::showOnScreen()
{
    setGeometry(platform::screenGeometry());
    showFullScreen();
    raise();
    activateWindow();
}

void MenuPage::setBackColour(TColor colour)
{
    QPalette pal = m_canvas->palette();
    pal.setColor(QPalette::Window, platform::toQColor(colour));
    m_canvas->setPalette(pal);
    m_scroll->viewport()->setPalette(pal);
    m_scroll->viewport()->setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, platform::toQColor(colour));
    setPalette(own);
}

PaintedLabel *MenuPage::newLabel(int tag, const QString &caption)
{
    auto *label = new PaintedLabel(m_canvas, caption);
    PrepareLabel(*label);
    label->setTag(tag);
    label->setOnMouseMove(formMouseMoveHandler());
    m_labels.append(label);
    return label;
}

PaintedPicture *MenuPage::newPicture(int tag)
{
    auto *picture = new PaintedPicture(m_canvas);
    picture->setTag(tag);
    return picture;
}

PaintedPicture *MenuPage::newBullet(int k, QSize size, bool transparent, const QImage &picture,
                                    PaintedControl::Handler onClick)
{
    PaintedPicture *b = newPicture(k);
    b->setCursor(Qt::PointingHandCursor);
    b->setStretch(true);
    b->setTransparent(transparent);
    b->resize(size);
    b->setOnClick(std::move(onClick));
    b->setPicture(picture);
    return b;
}

QImage MenuPage::loadPicture(const QString &path)
{
    QImage image;
    suite::LoadImageFile(path, image);
    return image;
}

bool MenuPage::pictureFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(platform::toFsPath(path)).isFile();
}

TOutlineLabels MenuPage::makeOutline(PaintedLabel &label, TColor colour)
{
    TOutlineLabels group = MakeOutline(m_canvas, label, colour, formMouseMoveHandler());
    m_labels << group.above << group.left << group.below << group.right;
    return group;
}

void MenuPage::makeClickable(PaintedLabel &label, PaintedControl::Handler onClick, TColor colour)
{
    label.setOnClick(std::move(onClick));
    label.setOnMouseMove(labelMouseMoveHandler());
    label.setFontColor(colour);
    label.setCursor(Qt::PointingHandCursor);
}

void MenuPage::makeCaptionOnly(PaintedLabel &label, TColor colour)
{
    label.setOnClick({});
    label.setOnMouseMove(formMouseMoveHandler());
    label.setFontColor(colour);
    label.unsetCursor();
}

void MenuPage::addItalicBlanks()
{
    for (PaintedLabel *label : std::as_const(m_labels))
        if (label->font().italic())
            label->setText(label->text() + QLatin1Char(' '));
}

void MenuPage::registerFontFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString full = platform::absoluteFsPath(path);
    platform::addFontResource(full); // a bad file just adds no font
    m_fontFiles.append(full);
}

void MenuPage::setContentBottom(int bottom)
{
    m_canvas->resize(width(), std::max(height(), bottom));
}

void MenuPage::lblMouseMove(PaintedControl &sender)
{
    auto *label = qobject_cast<PaintedLabel *>(&sender);
    if (!label || label == m_hovered)
        return;
    if (m_hovered)
        m_hovered->setFontColor(restingColour(*m_hovered));
    label->setFontColor(hoverColour(*label));
    m_hovered = label;
}

void MenuPage::FormMouseMove()
{
    if (m_hovered) {
        m_hovered->setFontColor(restingColour(*m_hovered));
        m_hovered = nullptr;
    }
}

PaintedControl::Handler MenuPage::formMouseMoveHandler()
{
    return [this](PaintedControl &) { FormMouseMove(); };
}

PaintedControl::Handler MenuPage::labelMouseMoveHandler()
{
    return [this](PaintedControl &sender) { lblMouseMove(sender); };
}

void MenuPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->resize(width(), std::max(height(), m_canvas->height()));
    FormResize();
    writeState();
}

bool MenuPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && event->type() == QEvent::Paint && !m_painted) {
        // Queued, so the state is written once the first frame has been painted.
        m_painted = true;
        QMetaObject::invokeMethod(this, &MenuPage::writeState, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuPage::mouseMoveEvent(QMouseEvent *)
{
    FormMouseMove();
}

QStringList MenuPage::stateLines() const
{
    QStringList lines;
    lines << QStringLiteral("window %1 %2 %3 %4 %5").arg(x()).arg(y()).arg(width()).arg(height()).arg(windowTitle());
    lines << QStringLiteral("painted %1").arg(m_painted ? "yes" : "no");
    const int scroll = m_scroll->verticalScrollBar()->value();
    for (PaintedLabel *label : m_labels) {
        if (label->isHidden())
            continue;
        lines << QStringLiteral("label %1 %2 %3 %4 %5 %6")
                     .arg(label->tag())
                     .arg(label->x())
                     .arg(label->y() - scroll)
                     .arg(label->width())
                     .arg(label->height())
                     .arg(label->text());
    }
    return lines;
}

void MenuPage::writeState() const
{
    const QString path = qEnvironmentVariable("DISCORA_STATE_FILE");
    if (path.isEmpty() || !isVisible())
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(stateLines().join(u'\n').toUtf8() + "\n");
}

} // namespace discora
