#pragma once
// Moving through a menu page without a mouse: a keyboard, a remote's arrows or a
// gamepad (whose buttons arrive as the same keys). The highlight is the page's own
// mouse hover, so both look and behave alike; a mouse move takes over at any time.
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace platform {
class PaintedLabel;
}

namespace discora {

using platform::PaintedLabel;

enum class NavKey {
    None,
    Previous, // Up, Left
    Next,     // Down, Right
    First,    // Home
    Last,     // End
    Activate  // Return, Enter, Space
};

// What a key does on a page; keys held with Ctrl, Alt or Meta do nothing here.
NavKey navKeyFor(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Indices of the rectangles in screen order: rows from top to bottom, left to right
// within a row. An entry joins a row when its vertical centre lies within the
// height of the row's first (topmost) entry, so a bottom line of differently sized
// labels is one row.
QList<int> screenOrder(const QList<QRect> &rects);

// The position after key in a list of count entries in screen order, current being
// the highlighted one (-1: none). The ends do not wrap; from nothing, Next and First
// go to the first entry and Previous and Last to the last.
int moveHighlight(int current, int count, NavKey key);

// Serves one page. It listens to the keys of the page and of its focusable children
// (the scroll area would otherwise take the arrows) and leaves every other key alone,
// Escape included.
class PageNavigator : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The clickable entries now, in the order the keys go through them (the
        // page's reading order, not their places: a bottom line that stays on the
        // first screen still comes after the rows scrolled below it); hidden ones,
        // ones without a click handler and ones without a caption are skipped.
        std::function<QList<PaintedLabel *>()> entries;
        // The label in its hover colour now, or null.
        std::function<PaintedLabel *()> hovered;
        // The label that had the hover last, by mouse or key, or null: keys continue
        // from there after the mouse left it for the background.
        std::function<PaintedLabel *()> lastHovered;
        // Gives the label the hover, exactly as a mouse move onto it does.
        std::function<void(PaintedLabel &)> highlight;
        // Scrolls the page so the label is in view.
        std::function<void(QWidget &)> ensureVisible;
    };

    PageNavigator(QWidget *page, Hooks hooks);

    // Handles a key as the page would; true when the key was taken.
    bool handleKey(NavKey key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<PaintedLabel *> reachableEntries() const;

    QWidget *m_page;
    Hooks m_hooks;
};

} // namespace discora
