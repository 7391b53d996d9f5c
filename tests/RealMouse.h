#pragma once
// Mouse input as a user's mouse produces it: through the window system, so that the
// application itself turns two quick clicks into press, release, double-click, release.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

// Records the mouse button events that reach widgets, in order.
class MouseEventLog : public QObject
{
public:
    MouseEventLog() { qApp->installEventFilter(this); }
    ~MouseEventLog() override { qApp->removeEventFilter(this); }
    QList<QEvent::Type> types;
    QList<QPointer<QObject>> receivers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (watched->isWidgetType() && !static_cast<QWidget *>(watched)->isWindow()) {
                types.append(event->type());
                receivers.append(watched);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

// Double-clicks the middle of `control` with the left button: two presses and
// releases, each sent to the window then under the mouse (the control's own window
// while it is shown, else the one it uncovered), and each handled before the next, as
// a quick user's would be.
inline void realDoubleClick(QWidget *control)
{
    QWidget *top = control->window();
    const QPoint global = control->mapToGlobal(control->rect().center());
    auto windowAt = [&]() -> QWidget * {
        if (top->isVisible())
            return top;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->geometry().contains(global))
                return w;
        return nullptr;
    };
    const QEvent::Type steps[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    for (QEvent::Type type : steps) {
        QWidget *under = windowAt();
        if (!under || !under->windowHandle())
            break;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(under->windowHandle(), under->mapFromGlobal(global), global, held,
                            Qt::LeftButton, type, {}, ++QTest::lastMouseTimestamp);
        QApplication::processEvents();
    }
    // Whatever the test does next is no part of this double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

inline QList<QEvent::Type> doubleClickSequence()
{
    return {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
            QEvent::MouseButtonRelease};
}
