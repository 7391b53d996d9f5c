// A window of known colours for a screenshot to check; a click ends it.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class SmokeWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x60, 0xa0));
        // The inner square lets the check tell a painted window from a blank one.
        painter.fillRect(QRect(40, 40, 120, 120), QColor(0xf0, 0xc0, 0x20));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QRect(180, 40, 400, 120), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Hello from Windows"));
    }
    void mousePressEvent(QMouseEvent *) override { QApplication::quit(); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SmokeWindow window;
    window.setWindowTitle(QStringLiteral("windows-smoke"));
    window.setGeometry(100, 100, 640, 240);
    window.show();
    return app.exec();
}
