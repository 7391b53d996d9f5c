#include "menu/Accessibility.h"

#include "menu/Albums.h"
#include "menu/Commands.h"
#include "menu/Main.h"
#include "menu/Navigation.h"
#include "platform/Accessibility.h"

#include <QFrame>

namespace discora {

using platform::AccessibleTraits;

namespace {

AccessibleTraits withRole(QAccessible::Role role)
{
    AccessibleTraits traits;
    traits.role = role;
    return traits;
}

// The direct children of the page's canvas as the eye reads them: rows from the top,
// left to right within a row.
QList<QWidget *> readingOrder(const QWidget *canvas)
{
    QList<QWidget *> widgets;
    QList<QRect> rects;
    for (QObject *o : canvas->children())
        if (o->isWidgetType() && !platform::hiddenFromAssistiveTools(*static_cast<QWidget *>(o))) {
            auto *w = static_cast<QWidget *>(o);
            widgets.append(w);
            rects.append(w->geometry());
        }
    QList<QWidget *> ordered;
    for (int i : screenOrder(rects))
        ordered.append(widgets[i]);
    return ordered;
}

void describeItem(PaintedLabel &label, const QString &itemText, bool albumRefs)
{
    // An empty row says nothing.
    if (itemText.isEmpty() && label.text().trimmed().isEmpty())
        platform::hideFromAssistiveTools(label);
    else
        platform::setAccessibleTraits(label, withRole(itemRole(itemText, albumRefs)));
}

void describeStaticText(PaintedLabel &label)
{
    if (label.text().trimmed().isEmpty())
        platform::hideFromAssistiveTools(label);
    else
        platform::setAccessibleTraits(label, withRole(QAccessible::StaticText));
}

void describeButton(PaintedLabel &label, const QString &name = QString())
{
    AccessibleTraits traits = withRole(QAccessible::PushButton);
    if (!name.isEmpty())
        traits.name = [name] { return name; };
    platform::setAccessibleTraits(label, std::move(traits));
}

} // namespace

QAccessible::Role itemRole(const QString &itemText, bool albumRefs)
{
    if (itemText.isEmpty())
        return QAccessible::StaticText;
    switch (classifyItem(itemText, albumRefs).kind) {
    case ItemKind::Album:
        return QAccessible::PageTab;
    case ItemKind::Command:
    case ItemKind::CommandWithMusic:
        return QAccessible::PushButton;
    case ItemKind::Text:
    case ItemKind::ShellLink:
    case ItemKind::Player:
        break;
    }
    return QAccessible::Link;
}

void describePageFrame(MenuPage &page)
{
    // A window, as a reader announces one (a bare widget would be a filler).
    AccessibleTraits window = withRole(QAccessible::Window);
    window.name = [&page] { return page.windowTitle().trimmed(); }; // without the italic blank
    platform::setAccessibleTraits(page, std::move(window));
    QWidget *canvas = page.canvas();
    AccessibleTraits traits;
    traits.children = [&page, canvas] {
        page.completeRows(); // the rows below the first screen are read too
        return readingOrder(canvas);
    };
    platform::setAccessibleTraits(*canvas, std::move(traits));
}

void describePage(MenuPage &page, const QStringList &files, bool albumRefs)
{
    QWidget *canvas = page.canvas();
    // Bullets, the background, the title picture and outline copies mean nothing
    // of their own: a bullet's click is its item's.
    for (QObject *o : canvas->children())
        if (qobject_cast<platform::PaintedPicture *>(o) || qobject_cast<platform::PaintedOutline *>(o))
            platform::hideFromAssistiveTools(*static_cast<QWidget *>(o));
    auto describeRows = [&page, files, albumRefs](int first, int last) {
        for (int k = first; k <= last; ++k) {
            if (PaintedPicture *bullet = page.imgBullet(k))
                platform::hideFromAssistiveTools(*bullet);
            if (PaintedOutline *copies = page.outline(k).copies)
                platform::hideFromAssistiveTools(*copies);
            describeItem(*page.lblItem(k), files.value(k), albumRefs);
        }
    };
    describeRows(1, page.rowsBuilt());
    QObject::connect(&page, &MenuPage::rowsAdded, &page, describeRows);
}

void describeMainWindow(TfMain &window)
{
    describePage(window, window.files(), true);
    describeItem(*window.lblAdditional(), window.files().value(0), true);
    describeStaticText(*window.lblTitle());
    describeStaticText(*window.lblSubtitle());
    window.setAccessibleDescription(window.lblSubtitle()->text().trimmed());
    describeButton(*window.lblExit());

    // The glyph is a question mark: its name says what it opens.
    AccessibleTraits about = withRole(QAccessible::PushButton);
    about.name = [] { return QStringLiteral("About"); };
    QFrame *panel = window.pnlAbout();
    about.expanded = [panel] { return panel->isVisible(); };
    platform::setAccessibleTraits(*window.lblAbout(), std::move(about));
    // Its labels come after the first frame; a reader asking before has them made.
    AccessibleTraits pane = withRole(QAccessible::Pane);
    pane.children = [&window, panel] {
        window.completeAboutPanel();
        QList<QWidget *> labels;
        for (QObject *o : panel->children())
            if (o->isWidgetType())
                labels.append(static_cast<QWidget *>(o));
        return labels;
    };
    platform::setAccessibleTraits(*panel, std::move(pane));
    auto describePanel = [&window] {
        describeButton(*window.lblInformation());
        describeButton(*window.lblAboutProgram());
    };
    if (window.aboutPanelComplete())
        describePanel();
    else
        QObject::connect(&window, &TfMain::aboutPanelCompleted, &window, describePanel);

    // One switch drawn as two pictures: the one shown says the state.
    for (PaintedPicture *picture : {window.imgSound(), window.imgNoSound()}) {
        AccessibleTraits sound = withRole(QAccessible::CheckBox);
        sound.name = [] { return QStringLiteral("Sound"); };
        const bool on = picture == window.imgSound();
        sound.checked = [on] { return on; };
        platform::setAccessibleTraits(*picture, std::move(sound));
    }
}

void describeAlbum(TfAlbums &window)
{
    describePage(window, window.config().files, false);
    describeStaticText(*window.lblTitle());
    // Its caption is three angle quotes.
    describeButton(*window.lblBack(), QStringLiteral("Back"));
}

} // namespace discora
