#pragma once
#include "menu/Common.h"
#include "menu/Config.h"
#include "menu/Labels.h"
#include "menu/Layout.h"
#include "menu/RowPlan.h"
#include "platform/PaintedControls.h"
#include "shared/LoadImageFile.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <future>

class QScrollArea;
class QEventLoop;

namespace discora {

using platform::PaintedPicture;

// A caption's face: size in points, family and style as the menu file gives them.
QFont lookFont(int points, const QString &family, const FontStyle &style);

// What the main window and the album windows have in common: a borderless page that
// covers the primary screen, its controls on a canvas that scrolls when rows run past
// the lower edge, a background picture, a column of items with their bullets and
// outlines, one hover highlight, the italic blank and the font files the page
// registered. Each page builds itself in its constructor from the look it read.
class MenuPage : public QWidget
{
    Q_OBJECT
public:
    explicit MenuPage(QWidget *parent = nullptr);
    ~MenuPage() override;

    // Covers the primary screen even without a window manager and asks for the focus.
    void showOnScreen();

    QWidget *canvas() const { return m_canvas; }
    PaintedLabel *hovered() const { return m_hovered; }
    // The label that had the hover last, also after the mouse left it.
    PaintedLabel *lastHovered() const { return m_lastHovered; }

    // Lets keys, a remote's arrows and gamepad buttons move the hover over the
    // clickable items and the others given (exit, back...), and click the hovered one.
    void enableNavigation(const QList<PaintedLabel *> &others);

    // Item rows below the first screen get their controls once the first frame is
    // painted, so that a long menu shows as soon as a short one; the page looks and
    // behaves the same either way. Whatever needs every row (the keys, a screen
    // reader) makes them first with completeRows.
    void completeRows();
    // Makes the controls of the rows up to row last that have none yet: labels and
    // outlines, then bullets, stacked as a page made whole stacks them. The layout
    // places them (FormResize), which makes the rows it shows with this.
    void makeRows(int last);
    // Rows 1..rowsBuilt() have their controls.
    int rowsBuilt() const { return m_rowsMade; }

    // Every label the page has made (items, title, special labels), in creation order.
    const QList<PaintedLabel *> &labels() const { return m_labels; }

    // Controls by their design names, for the layout and for tests; a row's are null
    // until it is made.
    PaintedLabel *lblItem(int k) const { return m_items.value(k); }
    PaintedPicture *imgBullet(int k) const { return m_bullets.value(k); }
    PaintedPicture *imgBackground() const { return m_imgBackground; }
    // Outline groups of the rows: 0 the additional item, 1..128 the items.
    const TOutlineLabels &outline(int k) const { return m_outlines[size_t(k)]; }
    const TOutlineLabels &titleOutline() const { return m_titleOutline; }
    int itemsGap() const { return m_itemsGap; }
    int maxItemWidth() const { return m_plan.maxItemWidth; }

    // The handler of the items and their bullets.
    virtual void lblClick(PaintedControl &sender) = 0;

    // One line per visible control ("label TAG X Y W H CAPTION"), for diagnostics and
    // end-to-end runs (see StateFile).
    virtual QStringList stateLines() const;

signals:
    // What the page shows may have changed: it was laid out or first painted, a click
    // was handled (and a window it opened closed again), or the sound changed.
    void changed();
    // The controls of rows first..last were built (after the page's own, see completeRows).
    void rowsAdded(int first, int last);

protected:
    // The look and items this page was built from.
    virtual const PageConfig &page() const = 0;

    // True when the configuration file exists. Otherwise the user is told and the
    // program asked to end once the event loop runs; the page still builds itself.
    static bool checkConfigFile(const QString &path);

    PaintedLabel *newLabel(int tag, const QString &caption);
    PaintedLabel *newLabel(int tag, const QString &caption, const QFont &font);
    PaintedPicture *newPicture(int tag);
    // The designed controls of item 1: its label (in font, when the page knows it
    // already) and its bullet picture.
    PaintedLabel *addFirstItemLabel();
    PaintedLabel *addFirstItemLabel(const QFont &font);
    PaintedPicture *addFirstBullet();
    // The background picture: centred, hidden until a picture is loaded.
    PaintedPicture *addBackground();
    // A picture named by the menu file (24 bits; null when it fails). drawnAt is the
    // size it is drawn at when stretched: a large photo is then decoded at a reduced
    // size that still covers it. A failure is kept for reportPictureErrors: a box opened
    // here would run the event loop over a page whose controls are not all placed.
    QImage decodePicture(const QString &path, QSize drawnAt = QSize());
    // Shows the failures kept since the last report, each once, in the error box. Call
    // it once the page's controls are in place, never while they are made.
    void reportPictureErrors();
    TOutlineLabels makeOutline(PaintedLabel &label, TColor colour);
    void setOutline(int k, const TOutlineLabels &group) { m_outlines[size_t(k)] = group; }
    void setTitleOutline(const TOutlineLabels &group) { m_titleOutline = group; }

    // What a click on, or a move over, control does from now on: action replaces what
    // this page did before (a label changes between an item and a caption).
    template <class Action>
    void setClickAction(PaintedControl &control, Action action)
    {
        clearClickAction(control);
        connect(&control, &PaintedControl::clicked, this, std::move(action));
    }
    void clearClickAction(PaintedControl &control);
    template <class Action>
    void setMoveAction(PaintedControl &control, Action action)
    {
        clearMoveAction(control);
        connect(&control, &PaintedControl::mouseMoved, this, std::move(action));
    }
    // A control that swallows moves, leaving the highlight where it is.
    void clearMoveAction(PaintedControl &control);
    // Moving over control acts as moving over the background, or over a label.
    void followFormMouseMove(PaintedControl &control);
    void followLabelMouseMove(PaintedControl &label);

    // A label that reacts: click action, hover, hand cursor, item colours.
    template <class Action>
    void makeClickable(PaintedLabel &label, Action onClick, TColor colour)
    {
        setClickAction(label, std::move(onClick));
        showClickable(label, colour);
    }
    // A caption-only label: special colour, no click, background hover.
    void makeCaptionOnly(PaintedLabel &label, TColor colour);
    // What a click on an item's label or bullet does.
    auto itemClickAction(PaintedControl &sender)
    {
        return [this, &sender] { lblClick(sender); };
    }

    // Item k's look and reaction, and its caption: the one given, else the file title
    // of its item text.
    void setUpItem(PaintedLabel &label, int k, const QString &caption);
    QFont itemFont() const;
    QString itemCaption(int k, const QString &caption) const;
    // Item k's outline, in the special colour when the item has no text.
    void outlineItem(int k);
    // Plans the rows: measures the captions of items 2..n, whose controls are made as
    // they are needed (buildVisibleRows, completeRows).
    void addItemRows();

    // One blank after the caption of every italic label (its outline copies show it too).
    void addItalicBlanks();

    // Starts decoding the background picture on a worker thread, so that it is ready
    // by the time the page's labels are built; call it as soon as the page is read.
    void startBackground();
    // The background picture and how it fills the window; its failure, if any, is kept
    // for reportPictureErrors.
    void loadBackground();

    // What an item without a bullet picture of its own shows.
    enum class BulletFallback {
        DefaultBullet, // the main menu: the default bullet
        FirstItem,     // an album: whatever item 1 shows, its own picture or the default
    };
    // The bullets of every item that has an item text, each the default bullet's size.
    void makeBullets(BulletFallback fallback);

    void registerFontFile(const QString &path);

    // What the layout needs to know of the item column.
    ItemColumnInput itemColumn() const;
    // Keeps the layout's row places and makes the rows the window shows. Call it once
    // the layout is known and before anything is placed or raised.
    void buildVisibleRows(const std::vector<ItemRowPlace> &rows);
    // Applies the layout's item places and outlines; returns the lowest edge reached,
    // with a margin, for the canvas.
    int placeItems(const std::vector<ItemRowPlace> &rows);
    // Places row k's label, bullet and outline; returns the row's lowest edge.
    int placeRow(int k, const ItemRowPlace &row);
    // Sizes the background to the window and tiles it when asked to.
    void placeBackground();
    void setItemsGap(int gap) { m_itemsGap = gap; }

    // Canvas height for content that reaches down to bottom (never below the window).
    void setContentBottom(int bottom);

    // The resting and hover colours of a label, by its tag (-1 special, else item).
    TColor restingColour(const PaintedControl &label) const;
    TColor hoverColour(const PaintedControl &label) const;

    void lblMouseMove(PaintedControl &sender);
    virtual void FormMouseMove();

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    virtual void FormResize() = 0;

    void setBackColour(TColor colour);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Parents a new label to the canvas as one of the page's labels.
    PaintedLabel *adoptLabel(PaintedLabel *label, int tag);
    void showClickable(PaintedLabel &label, TColor colour);
    // A click on item k's label acts, or the label is a caption only.
    void reactAsItem(PaintedLabel &label, int k);
    // The labels and outlines of rows first..last, and the bullet of row k.
    void addRowTexts(int first, int last);
    // The bullet pictures of rows first..last, decoded before any of their controls
    // is made (index 0 is row first); null where a row shows the page's row bullet.
    std::vector<QImage> decodeRowBullets(int first, int last);
    void addRowBullet(int k, const QImage &own);
    // Failures of rows just built are shown from the event loop, after the step
    // that built them has placed them.
    void reportPictureErrorsLater();
    // The face rows not made yet are measured in.
    QFont rowFont() const;

    bool m_painted = false;
    QScrollArea *m_scroll;
    QWidget *m_canvas;
    QList<PaintedLabel *> m_labels;
    PaintedLabel *m_hovered = nullptr;
    QPointer<PaintedLabel> m_lastHovered;
    bool m_navigation = false;
    QStringList m_fontFiles;

    PaintedPicture *m_imgBackground = nullptr;
    std::future<suite::ImageResult> m_background;
    QList<PaintedLabel *> m_items{nullptr};     // index 0 unused; null until made
    QList<PaintedPicture *> m_bullets{nullptr}; // index 0 unused; null where none
    RowPlan m_plan;
    int m_rowsMade = 1;
    QSize m_bulletSize;    // every row's bullet, the default bullet's size
    QImage m_rowBullet;    // what a row without its own bullet file shows
    QStringList m_pictureErrors; // not yet shown (reportPictureErrors)
    std::array<TOutlineLabels, kMaxItems + 1> m_outlines{};
    TOutlineLabels m_titleOutline;
    int m_itemsGap = 0;
};

} // namespace discora
