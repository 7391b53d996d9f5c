/*
 * Answers assistive tools' questions about widgets from traits kept in a child object of the
 * widget. A factory, installed the first time traits, hiding or focus are set, hands out an
 * interface that looks the traits up at each question and falls back to the widget's own name,
 * click handler and children. The accessible focus is one pointer for the whole process:
 * setAccessibleFocus() moves it and sends the events, and state() reports it.
 */
#include "platform/Accessibility.h"

#include "platform/PaintedControls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Carried by the widget as a child object, so the traits live and die with it.
class TraitsHolder : public QObject
{
public:
    explicit TraitsHolder(QWidget *widget) : QObject(widget) {}

    // Kept apart from hidden, as a holder made just to hide a widget must not count as having
    // traits.
    bool described = false;
    bool hidden = false;
    AccessibleTraits traits;
};

TraitsHolder *holderOf(const QWidget &widget)
{
    // Not a meta-object class of its own: findChild would take any child for it.
    for (QObject *child : widget.children())
        if (auto *holder = dynamic_cast<TraitsHolder *>(child))
            return holder;
    return nullptr;
}

TraitsHolder &ensureHolder(QWidget &widget)
{
    TraitsHolder *holder = holderOf(widget);
    // The new holder has the widget as its QObject parent, which deletes it, so no caller may.
    return holder ? *holder : *new TraitsHolder(&widget);
}

QPointer<QWidget> &focusedControl()
{
    // A QPointer turns null when its widget is destroyed, so the focus can't dangle.
    static QPointer<QWidget> focus;
    return focus;
}

// Reads the traits at every call: they may be given after a tool (or an event sent
// while the window was being built) asked for the widget's description.
class TraitsAccessible : public QAccessibleWidget
{
public:
    explicit TraitsAccessible(QWidget *widget) : QAccessibleWidget(widget) {}

    const AccessibleTraits &traits() const
    {
        // Static because a reference is returned; it stands in when there is no holder, or one
        // that only hides.
        static const AccessibleTraits none;
        const TraitsHolder *holder = holderOf(*widget());
        return holder && holder->described ? holder->traits : none;
    }

    QAccessible::Role role() const override { return traits().role; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name function wins even when it returns an empty string; the fallbacks below serve
            // widgets without one.
            if (traits().name)
                return traits().name();
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (auto *label = qobject_cast<const PaintedLabel *>(widget()))
                return label->text().trimmed();
        }
        if (t == QAccessible::Value && traits().value)
            return traits().value();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // These two replace what the base class worked out: focusable means there is something to
        // press, and focused follows the accessible focus, not the keyboard's.
        s.focusable = hasPress();
        s.focused = focusedControl() == widget();
        if (traits().checked) {
            s.checkable = true;
            s.checked = traits().checked();
        }
        if (traits().expanded) {
            s.expandable = true;
            s.expanded = traits().expanded();
            s.collapsed = !s.expanded;
        }
        return s;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = children();
        // The list is built anew at each call, so an index taken from an earlier childCount() may
        // no longer fit.
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        // The cast relies on the isWidgetType() check above. A child that was filtered out of the
        // list gives -1.
        return int(children().indexOf(static_cast<QWidget *>(child->object())));
    }

    QStringList actionNames() const override
    {
        if (!hasPress())
            return {};
        return {traits().checked ? toggleAction() : pressAction()};
    }
    void doAction(const QString &action) override
    {
        if (!hasPress() || !actionNames().contains(action))
            return;
        // Answered first: the click may open a modal window with its own event loop.
        std::function<void()> press = traits().press;
        // The queued call runs from the event loop, when the widget may be gone or its traits
        // replaced; hence the guard and the copy of press.
        QPointer<QWidget> guard(widget());
        QMetaObject::invokeMethod(
            widget(),
            [guard, press] {
                if (!guard)
                    return;
                if (press)
                    press();
                else if (auto *control = qobject_cast<PaintedControl *>(guard.data()))
                    control->click();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool hasPress() const
    {
        if (traits().press)
            return true;
        auto *control = qobject_cast<const PaintedControl *>(widget());
        // A painted control without a press function still counts while it is clickable, matching
        // the fallback to click() in doAction().
        return control && control->clickable();
    }

    QList<QWidget *> children() const
    {
        QList<QWidget *> list;
        if (traits().children) {
            list = traits().children();
        } else {
            for (QObject *o : widget()->children())
                if (o->isWidgetType())
                    list.append(static_cast<QWidget *>(o));
        }
        // Applies to both lists: a children function may return null entries, and a dialog is a
        // child object of its parent widget but a window of its own.
        list.removeIf([](QWidget *w) { return !w || w->isWindow() || hiddenFromAssistiveTools(*w); });
        return list;
    }
};

QAccessibleInterface *traitsFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Painted controls always: their traits may come later. Other widgets only once
    // they have some, so standard widgets keep their own descriptions.
    if (!qobject_cast<PaintedControl *>(widget) && !hasAccessibleTraits(*widget))
        return nullptr;
    return new TraitsAccessible(widget);
}

void ensureInstalled()
{
    static bool installed = false;
    // Without a QApplication the flag stays false, so a later call tries again.
    if (installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    installed = true;
    // Installed after the widgets' own factory, so it is asked first.
    QAccessible::installFactory(traitsFactory);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        QPointer<QWidget> &focus = focusedControl();
        // Moves within the same window keep the accessible focus, and so does a null widget, which
        // Qt reports when the application loses the keyboard focus.
        if (focus && now && now->window() != focus->window())
            focus = nullptr;
    });
}

} // namespace

void setAccessibleTraits(QWidget &widget, AccessibleTraits traits)
{
    ensureInstalled();
    TraitsHolder &holder = ensureHolder(widget);
    holder.traits = std::move(traits);
    holder.described = true;
    // Giving traits brings back a widget hidden earlier, so hide it after this call, not before.
    holder.hidden = false;
}

bool hasAccessibleTraits(const QWidget &widget)
{
    const TraitsHolder *holder = holderOf(widget);
    return holder && holder->described;
}

void hideFromAssistiveTools(QWidget &widget)
{
    ensureInstalled();
    // Traits already given stay in place; the parent's list of children is what leaves the widget
    // out.
    ensureHolder(widget).hidden = true;
}

bool hiddenFromAssistiveTools(const QWidget &widget)
{
    const TraitsHolder *holder = holderOf(widget);
    return holder && holder->hidden;
}

void setAccessibleFocus(QWidget *widget)
{
    ensureInstalled();
    QPointer<QWidget> &focus = focusedControl();
    // Setting the same widget again sends no event, so a screen reader isn't made to repeat it.
    if (focus == widget)
        return;
    if (QWidget *old = focus) {
        // Cleared before the event goes out, so a tool that asks for the old control's state in
        // response finds it unfocused.
        focus = nullptr;
        QAccessible::State changed;
        // In a state change event a set bit names the state that changed, not its new value.
        changed.focused = true;
        QAccessibleStateChangeEvent event(old, changed);
        QAccessible::updateAccessibility(&event);
    }
    focus = widget;
    if (widget) {
        QAccessibleEvent event(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QWidget *accessibleFocus()
{
    return focusedControl();
}

} // namespace platform
