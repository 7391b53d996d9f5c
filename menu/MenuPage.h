#pragma once
#include "menu/Common.h"
#include "menu/Labels.h"
#include "platform/PaintedControls.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QEventLoop;

namespace discora {

using platform::PaintedPicture;

// What the main window and the album windows have in common: a borderless page that
// covers the primary screen, its controls on a canvas that scrolls when rows run past
// the lower edge, one hover highlight, outline copies, the italic blank, bullets and
// the font files the page registered.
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

    // Every label of the page (items, title, outline copies...), in creation order.
    const QList<PaintedLabel *> &labels() const { return m_labels; }

    // One line per visible control ("label TAG X Y W H CAPTION"), for diagnostics and
    // end-to-end runs; written to the file named by DISCORA_STATE_FILE when it is set.
    virtual QStringList stateLines() const;
    void writeState() const;

protected:
    PaintedLabel *newLabel(int tag, const QString &caption);
    PaintedPicture *newPicture(int tag);
    // The bullet of item k: the default's size, stretched, with the item's click.
    PaintedPicture *newBullet(int k, QSize size, bool transparent, const QImage &picture,
                              PaintedControl::Handler onClick);
    // A picture named by the menu file (reported by the loader when it fails; 24 bits).
    static QImage loadPicture(const QString &path);
    // An item's own bullet file is used only when it exists; no message otherwise.
    static bool pictureFileExists(const QString &path);
    TOutlineLabels makeOutline(PaintedLabel &label, TColor colour);

    // A label that reacts: click handler, hover handler, hand cursor, item colours.
    void makeClickable(PaintedLabel &label, PaintedControl::Handler onClick, TColor colour);
    // A caption-only label: special colour, no click, background hover handler.
    void makeCaptionOnly(PaintedLabel &label, TColor colour);

    // One blank after the caption of every italic label, outline copies included.
    void addItalicBlanks();

    void registerFontFile(const QString &path);

    // Canvas height for content that reaches down to bottom (never below the window).
    void setContentBottom(int bottom);

    // The resting and hover colours of a label, by its tag (-1 special, else item).
    virtual TColor restingColour(const PaintedControl &label) const = 0;
    virtual TColor hoverColour(const PaintedControl &label) const = 0;

    void lblMouseMove(PaintedControl &sender);
    virtual void FormMouseMove();
    PaintedControl::Handler formMouseMoveHandler();
    PaintedControl::Handler labelMouseMoveHandler();

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    virtual void FormResize() = 0;

    void setBackColour(TColor colour);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
    QScrollArea *m_scroll;
    QWidget *m_canvas;
    QList<PaintedLabel *> m_labels;
    PaintedLabel *m_hovered = nullptr;
    QStringList m_fontFiles;
};

} // namespace discora
