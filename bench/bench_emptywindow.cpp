// The baseline of the menu's start-up benchmark: an empty borderless full-screen Qt
// window, started and timed the same way (it writes "painted yes" to the file named
// by DISCORA_STATE_FILE once its first frame has been painted).
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QWidget>

namespace {
class Empty : public QWidget
{
public:
    Empty() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        QMetaObject::invokeMethod(this, [] {
            QFile f(qEnvironmentVariable("DISCORA_STATE_FILE"));
            if (f.open(QIODevice::WriteOnly))
                f.write("painted yes\n");
        }, Qt::QueuedConnection);
    }

private:
    bool m_painted = false;
};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Empty w;
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::black);
    w.setPalette(p);
    w.setAutoFillBackground(true);
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.showFullScreen();
    w.activateWindow();
    return app.exec();
}
