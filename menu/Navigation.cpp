/*
 * Turns key presses into moves of a menu page's hover highlight. The event filter maps a key to a
 * NavKey; handleKey then builds a fresh list of usable labels, finds the one to start from and
 * lets moveHighlight pick the next position. Entries, hover state and scrolling come from the page
 * through the hooks, so the navigator stores no position of its own. screenOrder stands apart: it
 * groups rectangles into rows to sort them into reading order.
 */
#include "menu/Navigation.h"

#include "platform/PaintedControls.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace discora {

NavKey navKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return NavKey::None;
    switch (qtKey) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return NavKey::Previous;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return NavKey::Next;
    case Qt::Key_Home:
        return NavKey::First;
    case Qt::Key_End:
        return NavKey::Last;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return NavKey::Activate;
    default:
        return NavKey::None;
    }
}

QList<int> screenOrder(const QList<QRect> &rects)
{
    QList<int> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    // Sorting indices leaves rects untouched, and the stable sort keeps entries with equal tops in
    // their given order.
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return rects[a].top() < rects[b].top(); });

    QList<int> order;
    QList<int> row;
    QRect rowFirst;
    auto flush = [&] {
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return rects[a].left() < rects[b].left(); });
        order += row;
        row.clear();
    };
    for (int i : byTop) {
        // A row whose first entry has top 100 and height 40 spans 100 to 139. An entry at top 120,
        // height 30, has its centre at 135 and joins it; one at top 130 has its centre at 145 and
        // starts a new row.
        const int centre = rects[i].top() + rects[i].height() / 2;
        if (!row.isEmpty() && (centre < rowFirst.top() || centre > rowFirst.bottom()))
            flush();
        if (row.isEmpty())
            rowFirst = rects[i];
        row.append(i);
    }
    // The last row has no successor to trigger its flush; with no rectangles this adds nothing.
    flush();
    return order;
}

int moveHighlight(int current, int count, NavKey key)
{
    if (count <= 0)
        return -1;
    // handleKey gets here with indexOf's -1 when the starting label is null or has dropped out of
    // the list.
    if (current < 0 || current >= count) {
        switch (key) {
        case NavKey::Next:
        case NavKey::First:
            return 0;
        case NavKey::Previous:
        case NavKey::Last:
            return count - 1;
        default:
            return -1;
        }
    }
    switch (key) {
    case NavKey::Previous:
        return std::max(0, current - 1);
    case NavKey::Next:
        return std::min(count - 1, current + 1);
    case NavKey::First:
        return 0;
    case NavKey::Last:
        return count - 1;
    default:
        return current;
    }
}

PageNavigator::PageNavigator(QWidget *page, Hooks hooks) : QObject(page), m_page(page), m_hooks(std::move(hooks))
{
    // Children are collected once, here, so the page's focusable widgets must exist before its
    // navigator is built.
    page->installEventFilter(this);
    // Keys reach the focused child first; a scroll area would use the arrows itself.
    const auto children = page->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
}

QList<PaintedLabel *> PageNavigator::reachableEntries() const
{
    QList<PaintedLabel *> entries;
    const auto all = m_hooks.entries();
    for (PaintedLabel *label : all)
        if (label && label->isVisibleTo(m_page) && label->clickable() && !label->text().trimmed().isEmpty())
            entries.append(label);
    return entries;
}

bool PageNavigator::handleKey(NavKey key)
{
    if (key == NavKey::None)
        return false;
    if (key == NavKey::Activate) {
        PaintedLabel *target = m_hooks.hovered();
        // The key counts as taken even without a target, so the focused widget does not act on it.
        if (!target || !target->clickable())
            return true;
        // After the key has been delivered: a click may open a modal window.
        QPointer<PaintedLabel> guard(target);
        QMetaObject::invokeMethod(
            this, [guard] { if (guard) guard->click(); }, Qt::QueuedConnection);
        return true;
    }
    const QList<PaintedLabel *> entries = reachableEntries();
    PaintedLabel *from = m_hooks.hovered();
    if (!from)
        from = m_hooks.lastHovered();
    const int next = moveHighlight(int(entries.indexOf(from)), int(entries.size()), key);
    // With no usable entry there is nothing to highlight, but the key is still taken.
    if (next < 0)
        return true;
    PaintedLabel *target = entries[next];
    m_hooks.highlight(*target);
    if (m_hooks.ensureVisible)
        m_hooks.ensureVisible(*target);
    return true;
}

bool PageNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const NavKey nav = navKeyFor(key->key(), key->modifiers());
        if (nav != NavKey::None)
            return handleKey(nav);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace discora
