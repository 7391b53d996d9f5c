#pragma once
// What assistive tools (screen readers, through AT-SPI on Linux) are told about the
// controls that draw themselves: painted labels and pictures, glyphs, the colour patch.
// Standard widgets describe themselves; these say what they are with a set of traits,
// and the pictures that carry no meaning are kept out of the tree.
#include <QAccessible>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

struct AccessibleTraits
{
    QAccessible::Role role = QAccessible::Client;
    // The name; when empty, the widget's accessibleName, else a painted label's caption
    // without the trailing blank of italic captions.
    std::function<QString()> name;
    std::function<QString()> value;
    // The default action; when empty, a painted control with a click handler is clicked.
    // It runs once the tool's request has been answered: a click may open a modal window.
    std::function<void()> press;
    // Set for a switch: its state, on or off.
    std::function<bool()> checked;
    // Set for a control that shows and hides a panel: whether it is shown.
    std::function<bool()> expanded;
    // The children in reading order, in place of the widget's own; those hidden from
    // the tree are left out either way.
    std::function<QList<QWidget *>()> children;
};

// Gives the widget these traits (replacing any it had, and any description a tool
// already fetched).
void setAccessibleTraits(QWidget &widget, AccessibleTraits traits);
bool hasAccessibleTraits(const QWidget &widget);

// Keeps a widget without meaning of its own (a bullet, a background, outline copies)
// out of its parent's accessible children. Only parents with traits leave it out.
void hideFromAssistiveTools(QWidget &widget);
bool hiddenFromAssistiveTools(const QWidget &widget);

// Moves the accessible focus to a painted control that has no keyboard focus of its
// own (the menu's highlight), so a screen reader speaks it. Null takes it away. A
// real focus change into another window takes it away too.
void setAccessibleFocus(QWidget *widget);
QWidget *accessibleFocus();

} // namespace platform
