/*
 * Runs a full-window page whose item rows are created in stages. Item 1 has its controls from the
 * start; the other rows are first only measured into a plan, those in view are made once a layout
 * has placed them, and the rest follow from the event loop after the canvas's first paint.
 * m_rowsMade marks the border between real and planned rows, and the layout reads sizes from both
 * sides of it. Picture failures are collected while controls are built and shown later, and a
 * single hovered label is shared by mouse and key navigation.
 */
#include "menu/MenuPage.h"

#include "menu/Accessibility.h"
#include "menu/Commands.h"
#include "menu/Navigation.h"
#include "menu/Pictures.h"
#include "platform/Accessibility.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "platform/PictureMemory.h"
#include "platform/Screen.h"
#include "shared/LoadImageFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace discora {

namespace {
// The canvas reports moves over its bare surface to the page.
class Canvas : public QWidget
{
public:
    Canvas(QWidget *parent, std::function<void()> onMove) : QWidget(parent), m_onMove(std::move(onMove))
    {
        // Without tracking Qt sends moves only while a button is held, and a highlight would stay
        // after the mouse left its label.
        setMouseTracking(true);
        setAutoFillBackground(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent *) override { m_onMove(); }

private:
    // Called without a check, so it must hold a target: an empty std::function throws when called.
    std::function<void()> m_onMove;
};

// An item's own bullet file is used only when it exists; no message otherwise.
bool ownBulletFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(platform::diskPath(path)).isFile();
}
}

MenuPage::MenuPage(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setMouseTracking(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page sizes the canvas itself (resizeEvent, setContentBottom); a resizable widget would
    // be fitted to the viewport by the scroll area instead.
    m_scroll->setWidgetResizable(false);
    // FormMouseMove is virtual and called when the event comes, so a derived page's override is
    // the one that runs.
    m_canvas = new Canvas(m_scroll, [this] { FormMouseMove(); });
    m_scroll->setWidget(m_canvas);
    // Lets eventFilter see the canvas's first paint, which sets off the making of the remaining
    // rows.
    m_canvas->installEventFilter(this);
    // Sized by hand (resizeEvent), not by a layout: a layout asks the scroll area for
    // its size hint, which loads the default face, a face no caption is shown in.
    setBackColour(0);
    describePageFrame(*this);
}

MenuPage::~MenuPage()
{
    // Undoes registerFontFile with the very paths it passed on; a file registered twice is listed
    // twice and so removed twice.
    for (const QString &f : m_fontFiles)
        platform::removeFontResource(f);
}

void MenuPage::showOnScreen()
{
    setGeometry(platform::screenGeometry());
    showFullScreen();
    raise();
    activateWindow();
    platform::prefaultWindowBuffer(*this);
}

// Needs the canvas and the scroll area, so the constructor calls it only after making both.
// Canvas, viewport and page all take the colour, so that no strip of another colour shows where
// one of them does not cover the next.
void MenuPage::setBackColour(TColor colour)
{
    QPalette pal = m_canvas->palette();
    pal.setColor(QPalette::Window, platform::toQColour(colour));
    m_canvas->setPalette(pal);
    m_scroll->viewport()->setPalette(pal);
    m_scroll->viewport()->setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, platform::toQColour(colour));
    setPalette(own);
}

PaintedLabel *MenuPage::newLabel(int tag, const QString &caption)
{
    return adoptLabel(new PaintedLabel(m_canvas, caption), tag);
}

PaintedLabel *MenuPage::newLabel(int tag, const QString &caption, const QFont &font)
{
    return adoptLabel(new PaintedLabel(m_canvas, caption, font), tag);
}

// The list keeps plain pointers that addItalicBlanks and stateLines follow later, so a label taken
// in here has to live as long as the page. It starts out reacting to moves like bare background
// until it is made clickable.
PaintedLabel *MenuPage::adoptLabel(PaintedLabel *label, int tag)
{
    PrepareLabel(*label);
    label->setTag(tag);
    followFormMouseMove(*label);
    m_labels.append(label);
    return label;
}

PaintedPicture *MenuPage::newPicture(int tag)
{
    // No move action is set here: addBackground adds one for the background, while the bullets
    // made in this class are left without.
    auto *picture = new PaintedPicture(m_canvas);
    picture->setTag(tag);
    return picture;
}

bool MenuPage::checkConfigFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        return true;
    platform::messageBox(QStringLiteral("%1 not found").arg(path), QStringLiteral("Config file not found"),
                         platform::MsgIcon::Error);
    // Queued because quit() does nothing while no event loop runs, and a page may be built before
    // the program enters its loop.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}

PaintedLabel *MenuPage::addFirstItemLabel()
{
    // The null at index 0 makes the list index equal the item number. This label is the one row
    // that m_rowsMade counts from the start, so it has to exist before addItemRows reads it.
    m_items = {nullptr, newLabel(1, QString())};
    return m_items[1];
}

PaintedLabel *MenuPage::addFirstItemLabel(const QFont &font)
{
    m_items = {nullptr, newLabel(1, QString(), font)};
    return m_items[1];
}

PaintedPicture *MenuPage::addFirstBullet()
{
    PaintedPicture *b = newPicture(1);
    b->setStretch(true);
    // A provisional size: makeBullets replaces it with the default bullet's when bullets are in
    // use.
    b->resize(25, 25);
    b->setCursor(Qt::PointingHandCursor);
    m_bullets = {nullptr, b};
    return b;
}

PaintedPicture *MenuPage::addBackground()
{
    // New siblings are stacked in front of older ones, so the background lies behind just those
    // controls that are made after it.
    m_imgBackground = newPicture(0);
    m_imgBackground->setCenter(true);
    m_imgBackground->setVisible(false);
    followFormMouseMove(*m_imgBackground);
    return m_imgBackground;
}

QImage MenuPage::decodePicture(const QString &path, QSize drawnAt)
{
    suite::ImageResult result = suite::decodeImageFile(path, drawnAt);
    if (!result.error.isEmpty())
        m_pictureErrors.append(result.error);
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(result.picture);
}

void MenuPage::reportPictureErrors()
{
    // Taken first: a box runs the event loop, which may build rows and keep more.
    const QStringList errors = std::exchange(m_pictureErrors, {});
    // Repeats are recognised by their message text and only within this call; the same failure
    // kept again later is shown again.
    QStringList shown;
    for (const QString &error : errors) {
        // One file named by several rows is one failure.
        if (shown.contains(error))
            continue;
        shown.append(error);
        platform::messageBox(error, QStringLiteral("Error"), platform::MsgIcon::Error);
    }
}

void MenuPage::reportPictureErrorsLater()
{
    // Several steps may each post a report before the loop runs. The first one delivered takes the
    // whole list and the others find it empty and show nothing.
    if (!m_pictureErrors.isEmpty())
        QMetaObject::invokeMethod(this, &MenuPage::reportPictureErrors, Qt::QueuedConnection);
}

TOutlineLabels MenuPage::makeOutline(PaintedLabel &label, TColor colour)
{
    const TOutlineLabels group = MakeOutline(m_canvas, label, colour);
    // The copies act as background, so the hover starts on the label itself and not on its
    // outline.
    if (group.copies)
        followFormMouseMove(*group.copies);
    return group;
}

void MenuPage::clearClickAction(PaintedControl &control)
{
    // The null slot cuts every connection from this signal to this page and leaves other receivers
    // alone. That is what makes setClickAction replace an action instead of adding a second one.
    disconnect(&control, &PaintedControl::clicked, this, nullptr);
}

void MenuPage::clearMoveAction(PaintedControl &control)
{
    disconnect(&control, &PaintedControl::mouseMoved, this, nullptr);
}

void MenuPage::followFormMouseMove(PaintedControl &control)
{
    setMoveAction(control, [this] { FormMouseMove(); });
}

void MenuPage::followLabelMouseMove(PaintedControl &label)
{
    // Holding the label by reference is sound because the connection ends when its sender, the
    // same label, is destroyed.
    setMoveAction(label, [this, &label] { lblMouseMove(label); });
}

void MenuPage::showClickable(PaintedLabel &label, TColor colour)
{
    followLabelMouseMove(label);
    label.setFontColour(colour);
    label.setCursor(Qt::PointingHandCursor);
}

void MenuPage::makeCaptionOnly(PaintedLabel &label, TColor colour)
{
    clearClickAction(label);
    followFormMouseMove(label);
    label.setFontColour(colour);
    label.unsetCursor();
}

QFont lookFont(int points, const QString &family, const FontStyle &style)
{
    return PaintedLabel::fontSpec(family, points, style.bold, style.italic);
}

QFont MenuPage::itemFont() const
{
    const PageConfig &c = page();
    return lookFont(c.itemsSize, c.itemsFont, c.itemsStyle);
}

QString MenuPage::itemCaption(int k, const QString &caption) const
{
    // value(k) gives an empty text for an item past the end of the list, so k needs no range check
    // here.
    return rowCaption(caption, page().files.value(k));
}

void MenuPage::setUpItem(PaintedLabel &label, int k, const QString &caption)
{
    // Meant for a label that exists without its look, such as item 1's; rows made by addRowTexts
    // get font and planned caption when they are constructed.
    label.setFont(itemFont());
    reactAsItem(label, k);
    label.setText(itemCaption(k, caption));
}

void MenuPage::reactAsItem(PaintedLabel &label, int k)
{
    const PageConfig &c = page();
    if (!c.files.value(k).isEmpty())
        makeClickable(label, itemClickAction(label), c.itemsColour);
    else
        makeCaptionOnly(label, c.specialColour);
}

void MenuPage::outlineItem(int k)
{
    const PageConfig &c = page();
    if (!c.itemsOutline)
        return;
    const TColor colour = c.files.value(k).isEmpty() ? c.specialOutlineColour : c.itemsOutlineColour;
    // Row k's label must exist by now, and k may not exceed kMaxItems, the last index of the
    // array.
    m_outlines[size_t(k)] = makeOutline(*m_items[k], colour);
}

void MenuPage::addItemRows()
{
    const PageConfig &c = page();
    const int n = c.itemCount;
    // Item 1's controls stay even in an empty menu: n = 0 gives size 2 (indexes 0 and 1), n = 5
    // gives size 6. The new entries are null until their rows are made.
    m_items.resize(std::max(n, 1) + 1);
    m_bullets.resize(std::max(n, 1) + 1);
    RowPlanInput in;
    in.files = c.files;
    in.captions = c.captions;
    in.count = n;
    in.useBullets = c.useBullets;
    in.italic = c.itemsStyle.italic;
    // Read from the finished label, so item 1 must have its font and caption before the rows are
    // planned.
    in.firstCaption = m_items[1]->text();
    in.first = m_items[1]->size();
    const QFont font = rowFont();
    m_plan = planRows(in, [&font](const QString &caption) { return PaintedLabel::textSize(font, caption, false); });
}

QFont MenuPage::rowFont() const
{
    // The face the labels will have: the item face completed from the canvas's.
    return itemFont().resolve(m_canvas->font());
}

void MenuPage::buildVisibleRows(const std::vector<ItemRowPlace> &rows)
{
    // Kept beyond this call: completeRows places the later rows from these, and stateLines reports
    // them before they exist.
    m_plan.places = rows;
    const int outline = page().itemsOutline ? page().itemsOutlineWidth : 0;
    // The window's lower edge where the page stands scrolled now.
    const int windowBottom = m_scroll->verticalScrollBar()->value() + height();
    // With a page 1080 high and scrolled to 300, rows are wanted down to 1380. makeRows returns at
    // once when they are all there, so each new layout may come through here.
    makeRows(lastRowInView(m_plan, m_rowsMade, windowBottom, outline));
}

namespace {
// The sibling directly in front of w, if any.
QWidget *inFrontOf(const QWidget *w)
{
    // Qt keeps child widgets in stacking order from back to front, so the next widget in the list
    // is the one in front. Children that are not widgets are passed over.
    const QObjectList &siblings = w->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
        if (siblings[i]->isWidgetType())
            return static_cast<QWidget *>(siblings[i]);
    return nullptr;
}

// Puts w directly behind anchor, or in front of all when there is none.
void stackBehind(QWidget &w, QWidget *anchor)
{
    // Repeated calls with one anchor X keep their order: rows 5 and 6 put behind it in turn stand
    // 5, 6, X from back to front. The same holds for raise().
    if (anchor)
        w.stackUnder(anchor);
    else
        w.raise();
}
}

void MenuPage::completeRows()
{
    const int first = m_rowsMade + 1;
    const int n = m_plan.count();
    // Reached from the queued call after the first paint and again whenever the navigator asks for
    // its entries, so a call with nothing left to make ends here.
    if (first > n)
        return;
    // Without a layout there are no places to give, and first <= 2 means that only row 1 exists
    // and no later row can serve as a stacking reference. The rows are then made the plain way.
    if (!m_plan.laidOut() || first <= 2) {
        makeRows(n);
        // Placed and stacked with the rest as the layout does it.
        if (m_plan.laidOut())
            FormResize();
        return;
    }
    // On screen already: the new rows go where a page made whole stacks them (their
    // outlines after the last row's, their bullets after its bullets, their labels
    // after its label) and where the layout put them, and nothing on screen is touched:
    // laying out again would repaint what is shown.
    const std::vector<QImage> bullets = decodeRowBullets(first, n);
    const bool raised = page().itemsOutline; // an outlined label is brought in front of its copies
    // The anchors are looked up before any new control exists: controls made below start in front
    // of all others and would be found in place of the old neighbours.
    PaintedLabel *lastLabel = m_items[first - 1];
    QWidget *textAnchor = inFrontOf(raised ? static_cast<QWidget *>(m_outlines[size_t(first - 1)].copies) : lastLabel);
    QWidget *labelAnchor = raised ? inFrontOf(lastLabel) : nullptr;
    // Used when no made row from 2 on has a bullet; the new bullets then go to the same spot as
    // the new texts, in front of them.
    QWidget *bulletAnchor = textAnchor;
    // Row 1's bullet does not count, as it is made with the page and not among the rows' bullets.
    for (int k = first - 1; k >= 2; --k)
        if (PaintedPicture *b = m_bullets.value(k)) {
            bulletAnchor = inFrontOf(b);
            break;
        }
    addRowTexts(first, n);
    for (int k = first; k <= n; ++k) {
        stackBehind(raised ? static_cast<QWidget &>(*m_outlines[size_t(k)].copies) : *m_items[k], textAnchor);
        addRowBullet(k, bullets[size_t(k - first)]);
    }
    // A second pass, so that all new texts are stacked before the first bullet. With a shared
    // anchor, rows 7 and 8 end up as text 7, text 8, bullet 7, bullet 8 from back to front.
    for (int k = first; k <= n; ++k) {
        if (PaintedPicture *b = m_bullets.value(k))
            stackBehind(*b, bulletAnchor);
        // Places count from 0 and rows from 1: row 7 stands at places[6].
        placeRow(k, m_plan.places[size_t(k - 1)]);
        if (raised)
            stackBehind(*m_items[k], labelAnchor);
    }
    // Raised before the signal, so that a slot of rowsAdded already finds the new rows counted by
    // rowsBuilt().
    m_rowsMade = n;
    reportPictureErrorsLater();
    emit rowsAdded(first, n);
}

void MenuPage::makeRows(int last)
{
    const int first = m_rowsMade + 1;
    // A caller may ask for more rows than the plan has; asking only for rows that exist returns
    // without a signal.
    last = std::min(last, m_plan.count());
    if (last < first)
        return;
    // Decoded first: nothing below waits for a box, which would show the rows half-made.
    const std::vector<QImage> bullets = decodeRowBullets(first, last);
    addRowTexts(first, last);
    // A page made whole makes every row's bullet after every row's label and outline.
    for (int k = 2; k < first; ++k)
        if (PaintedPicture *b = m_bullets.value(k))
            b->raise();
    // With rows 2 to 5 standing and 6 to 8 new, bullets 2 to 5 have just been raised over texts 6
    // to 8, and bullets 6 to 8 now come on top of them.
    for (int k = first; k <= last; ++k)
        addRowBullet(k, bullets[size_t(k - first)]);
    m_rowsMade = last;
    reportPictureErrorsLater();
    emit rowsAdded(first, last);
}

void MenuPage::addRowTexts(int first, int last)
{
    const QFont font = itemFont();
    // m_rowsMade is left to the callers, which raise it once the bullets are in too, so a row
    // counts as made only when it is complete.
    for (int k = first; k <= last; ++k) {
        m_items[k] = newLabel(k, m_plan.row(k).caption, font);
        reactAsItem(*m_items[k], k);
        outlineItem(k);
    }
}

std::vector<QImage> MenuPage::decodeRowBullets(int first, int last)
{
    // The clamp keeps a last below first from turning into a huge unsigned size.
    std::vector<QImage> pictures(size_t(std::max(last - first + 1, 0)));
    const PageConfig &c = page();
    if (!c.useBullets)
        return pictures;
    QHash<QString, QImage> decoded; // rows that share a file share its decoding
    for (int k = first; k <= last; ++k) {
        const QString &file = c.bullets.value(k);
        if (c.files.value(k).isEmpty() || !ownBulletFile(file))
            continue;
        auto it = decoded.constFind(file);
        // The result is stored even when decoding failed, so a bad file shared by ten rows is
        // tried once per call. m_bulletSize comes from makeBullets, which therefore has to run
        // first.
        if (it == decoded.cend())
            it = decoded.insert(file, decodePicture(file, m_bulletSize));
        pictures[size_t(k - first)] = *it;
    }
    return pictures;
}

void MenuPage::addRowBullet(int k, const QImage &own)
{
    const PageConfig &c = page();
    // Leaves m_bullets[k] null, which the loops over the bullets test for.
    if (!c.useBullets || c.files.value(k).isEmpty())
        return;
    PaintedPicture *b = newPicture(k);
    b->setCursor(Qt::PointingHandCursor);
    b->setStretch(true);
    b->setTransparent(c.transparentBullets);
    b->resize(m_bulletSize);
    setClickAction(*b, itemClickAction(*b));
    // The file's existence decides, not the picture: a file that exists but cannot be decoded
    // shows its null picture, not the row bullet.
    b->setPicture(ownBulletFile(c.bullets.value(k)) ? own : m_rowBullet);
    m_bullets[k] = b;
}

void MenuPage::startBackground()
{
    const PageConfig &c = page();
    // The future is valid from the start of a decoding until loadBackground takes its result, so a
    // second call in between does not start another.
    if (c.backgroundImage.isEmpty() || m_background.valid())
        return;
    // Stretched, it is drawn at the screen's size in device pixels; otherwise at its own.
    const QSize drawnAt = c.expandBackground ? platform::screenPixelSize() : QSize();
    // The file name and size are captured by value, so the worker touches neither the page nor its
    // configuration. A future from std::async waits in its destructor, so a page destroyed early
    // first lets the decoding finish.
    m_background = std::async(std::launch::async, [file = c.backgroundImage, drawnAt] {
        return suite::decodeScreenPicture(file, drawnAt);
    });
}

void MenuPage::loadBackground()
{
    const PageConfig &c = page();
    if (!c.backgroundImage.isEmpty()) {
        // Starts the decoding now if the page has not done so earlier. get() then blocks until the
        // picture is ready and leaves the future invalid.
        startBackground();
        suite::ImageResult result = m_background.get();
        if (!result.error.isEmpty())
            m_pictureErrors.append(result.error);
        m_imgBackground->setPicture(std::move(result.picture));
        m_imgBackground->setVisible(true);
    }
    m_imgBackground->setStretch(c.expandBackground);
}

void MenuPage::makeBullets(BulletFallback fallback)
{
    const PageConfig &c = page();
    PaintedPicture *bullet1 = m_bullets[1];
    m_bullets.resize(std::max(c.itemCount, 1) + 1);
    setClickAction(*bullet1, itemClickAction(*bullet1));
    if (!c.useBullets) {
        bullet1->setVisible(false);
        return;
    }
    const QImage def = decodePicture(c.defaultBullet);
    // The default picture's size rules all bullets: a 32 x 32 default gives 32 x 32 boxes, and one
    // that fails to decode, being a null image, gives 0 x 0.
    bullet1->resize(def.size());
    bullet1->setTransparent(c.transparentBullets);
    // Set even if item 1 has no text and its bullet is hidden below, since the FirstItem fallback
    // reads the picture back from this control.
    bullet1->setPicture(ownBulletFile(c.bullets.value(1)) ? decodePicture(c.bullets[1], def.size()) : def);
    if (c.files.value(1).isEmpty())
        bullet1->setVisible(false);
    m_bulletSize = def.size();
    m_rowBullet = fallback == BulletFallback::FirstItem ? bullet1->picture() : def;
    // The other rows' bullets come with their rows (makeRows), which are made once the
    // page is: from its first layout on.
}

ItemColumnInput MenuPage::itemColumn() const
{
    const PageConfig &c = page();
    ItemColumnInput in;
    in.bullet = m_bullets[1]->size();
    for (int k = 1; k <= c.itemCount; ++k) {
        // Made rows report their label's real size and the others their planned one, so the whole
        // column can be laid out before all of it exists.
        const QSize label = k <= m_rowsMade ? m_items[k]->size() : m_plan.row(k).size;
        in.rows.push_back({label, k >= 2 && m_plan.row(k).bullet});
    }
    in.itemsSeparation = c.itemsSeparation;
    in.maxItemWidth = m_plan.maxItemWidth;
    in.itemsGap = m_itemsGap;
    in.useBullets = c.useBullets;
    return in;
}

int MenuPage::placeItems(const std::vector<ItemRowPlace> &rows)
{
    const PageConfig &c = page();
    // Starting from the window's height means the placed rows can only push the bottom further
    // down.
    int bottom = height();
    // QRect's bottom() is y + height - 1, so 1 is added for the true edge and 15 for the margin: a
    // label at y 1200, 40 high, has bottom() 1239 and gives 1255.
    for (int k = 1; k <= std::min(c.itemCount, m_rowsMade); ++k)
        bottom = std::max(bottom, placeRow(k, rows[size_t(k - 1)]) + 1 + 15);
    // Rows not made yet: where their labels and bullets will stand.
    return plannedBottom(m_plan, m_rowsMade, m_bulletSize, bottom);
}

int MenuPage::placeRow(int k, const ItemRowPlace &row)
{
    m_items[k]->move(row.label);
    int rowBottom = m_items[k]->geometry().bottom();
    // The test below uses isHidden() because isVisible() is false for every child until the window
    // itself is shown.
    if (PaintedPicture *b = m_bullets.value(k)) {
        b->move(row.bullet);
        // A bullet taller than its text reaches further down than the label.
        if (!b->isHidden())
            rowBottom = std::max(rowBottom, b->geometry().bottom());
    }
    // Comes after the label's move, since the copies are placed around the label where it now
    // stands.
    if (page().itemsOutline)
        PlaceOutline(*m_items[k], m_outlines[size_t(k)], page().itemsOutlineWidth);
    return rowBottom;
}

void MenuPage::placeBackground()
{
    m_imgBackground->setGeometry(0, 0, width(), height());
    if (page().mosaicBackground)
        MosaicImage(*m_imgBackground);
}

TColor MenuPage::restingColour(const PaintedControl &label) const
{
    return label.tag() == -1 ? page().specialColour : page().itemsColour;
}

TColor MenuPage::hoverColour(const PaintedControl &label) const
{
    return label.tag() == -1 ? page().specialHoverColour : page().itemsHoverColour;
}

void MenuPage::addItalicBlanks()
{
    // Each call adds one more blank, so it should run once per page, after item 1 and the page's
    // other labels have their captions.
    for (PaintedLabel *label : std::as_const(m_labels))
        if (label->font().italic())
            label->setText(label->text() + QLatin1Char(' '));
    // Rows not made yet have theirs in the plan already.
}

void MenuPage::registerFontFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // Made absolute before it is stored, so the destructor removes the same name even if the
    // current directory has changed.
    const QString full = platform::absoluteDiskPath(path);
    platform::addFontResource(full); // a bad file just adds no font
    m_fontFiles.append(full);
}

void MenuPage::setContentBottom(int bottom)
{
    // The canvas keeps the window's full width even when the vertical bar covers part of it; the
    // horizontal bar is switched off.
    m_canvas->resize(width(), std::max(height(), bottom));
}

void MenuPage::lblMouseMove(PaintedControl &sender)
{
    auto *label = qobject_cast<PaintedLabel *>(&sender);
    // Moves arrive in a stream while the mouse crosses a label, so all but the first end here, as
    // does a sender that is not a label.
    if (!label || label == m_hovered)
        return;
    if (m_hovered)
        m_hovered->setFontColour(restingColour(*m_hovered));
    label->setFontColour(hoverColour(*label));
    m_hovered = label;
    // Survives the end of the hover, and as a QPointer turns null should the label be destroyed.
    m_lastHovered = label;
}

void MenuPage::enableNavigation(const QList<PaintedLabel *> &others)
{
    // A second call is ignored together with its list of labels.
    if (m_navigation)
        return;
    m_navigation = true;
    PageNavigator::Hooks hooks;
    hooks.entries = [this, others] {
        // Rows not made yet are null in m_items, so they are made before the list is handed out;
        // mid(1) drops the unused null at index 0.
        completeRows();
        return m_items.mid(1) + others;
    };
    hooks.hovered = [this] { return m_hovered; };
    hooks.lastHovered = [this] { return m_lastHovered.data(); };
    hooks.highlight = [this](PaintedLabel &label) {
        // Keys go through the same function as the mouse, so there is one highlight whichever
        // moved it last.
        lblMouseMove(label);
        platform::setAccessibleFocus(&label); // a screen reader speaks what the keys reach
    };
    hooks.ensureVisible = [this](QWidget &w) {
        // What fits on the first screen is shown with the title above it.
        if (w.mapTo(m_canvas, QPoint(0, w.height())).y() + 15 <= m_scroll->viewport()->height())
            m_scroll->verticalScrollBar()->setValue(0);
        else
            m_scroll->ensureWidgetVisible(&w, 0, 15);
    };
    // The hooks capture this, so the navigator must not outlive the page.
    new PageNavigator(this, std::move(hooks));
}

void MenuPage::FormMouseMove()
{
    if (m_hovered) {
        m_hovered->setFontColour(restingColour(*m_hovered));
        m_hovered = nullptr;
    }
}

void MenuPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    // The height only grows here; setContentBottom is what can bring it back down to the content.
    m_canvas->resize(width(), std::max(height(), m_canvas->height()));
    // Qt holds back a hidden widget's resize event until it is shown, so the first layout comes
    // with the showing of the page, not while it is being constructed.
    FormResize();
    emit changed();
}

bool MenuPage::eventFilter(QObject *watched, QEvent *event)
{
    // m_painted lets only the first paint through. Both calls are posted and delivered in order
    // once painting has returned, so no controls are created in the middle of a paint.
    if (watched == m_canvas && event->type() == QEvent::Paint && !m_painted) {
        // Queued, so the state is written once the first frame has been painted.
        m_painted = true;
        QMetaObject::invokeMethod(this, &MenuPage::changed, Qt::QueuedConnection);
        // Then the rows below the first screen.
        QMetaObject::invokeMethod(this, &MenuPage::completeRows, Qt::QueuedConnection);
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
    // Geometry is in canvas coordinates, and subtracting the scroll gives the place in the window:
    // y 1200 scrolled by 300 is reported as 900.
    auto labelLine = [&](int tag, QRect r, const QString &text) {
        return QStringLiteral("label %1 %2 %3 %4 %5 %6").arg(tag).arg(r.x()).arg(r.y() - scroll)
            .arg(r.width()).arg(r.height()).arg(text);
    };
    for (PaintedLabel *label : m_labels)
        if (!label->isHidden())
            lines << labelLine(label->tag(), label->geometry(), label->text());
    // Rows not built yet, where the layout puts their labels (built, they come last too).
    for (int k = m_rowsMade + 1; k <= m_plan.count(); ++k) {
        // A row that has no place yet, as before the first layout, is reported from the point 0,
        // 0.
        const QPoint at = size_t(k) <= m_plan.places.size() ? m_plan.places[size_t(k - 1)].label : QPoint();
        lines << labelLine(k, QRect(at, m_plan.row(k).size), m_plan.row(k).caption);
    }
    return lines;
}

} // namespace discora
