#pragma once
// A menu folder in a temporary directory: a Discora.ini, made the current folder, and
// the start-up value a window of the menu receives, as start-up would make it.
#include "menu/Common.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class MenuFolder
{
public:
    explicit MenuFolder(const QByteArray &ini, bool writeIni = true)
        : m_previous(QDir::currentPath())
    {
        if (writeIni) {
            QFile f(m_dir.filePath("Discora.ini"));
            f.open(QIODevice::WriteOnly);
            f.write(ini);
        }
        QDir::setCurrent(m_dir.path());
    }
    ~MenuFolder() { QDir::setCurrent(m_previous); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The gaps of a 1024-pixel screen; the font step of the screen as it is now.
    discora::MenuStart start() const
    {
        discora::MenuStart s;
        s.configFileName = path("Discora.ini");
        s.screen = {35, 5, discora::profileForWidth(platform::screenWidth()).fontStep};
        return s;
    }

    // A small BMP picture of one colour.
    void writePicture(const QString &name, int w, int h, QColor colour) const
    {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(colour);
        QDir(m_dir.path()).mkpath(QFileInfo(path(name)).path());
        img.save(path(name), "BMP");
    }

    // A mono 16-bit wave file of the given length in milliseconds (a quiet tone).
    void writeWave(const QString &name, int milliseconds) const
    {
        const int rate = 22050, samples = rate * milliseconds / 1000;
        QByteArray data(samples * 2, 0);
        for (int i = 0; i < samples; ++i) {
            const qint16 v = qint16((i % 50) * 200 - 5000);
            data[2 * i] = char(v & 0xFF);
            data[2 * i + 1] = char((v >> 8) & 0xFF);
        }
        auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        QByteArray wav = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
                         + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(quint32(data.size()))
                         + data;
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(wav);
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A menu page as the screen shows it, without a window manager.
inline void showAt(QWidget &w, int width, int height)
{
    w.setGeometry(0, 0, width, height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}
