#pragma once
#include <QImage>
#include <QStringList>
#include <QWidget>

#include "platform/PaintedControls.h"
#include "viewer/PictureLoad.h"
#include "viewer/Resample.h"

#include <functional>
#include <memory>

namespace glimpo {

// A glyph drawn without its background colour; clicked() reports a click, a double
// click clicks once.
class GlyphButton : public platform::PaintedControl
{
public:
    GlyphButton(const QImage &glyph, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_glyph;
};

// The viewer's one window: a picture over a black background, full screen, with a
// close button at the top right and a back button at the bottom left.
class TfMain : public QWidget
{
public:
    // Runs start-up: the usage box when there are no arguments, otherwise the
    // options, then the files in order on a worker thread, so that decoding goes on
    // while the window is being set up. Nothing is shown yet. A load started early
    // for the same files and size is taken over; any other is stopped.
    TfMain(const QStringList &arguments, ImageLoader loader, std::unique_ptr<PictureLoad> early = {},
           QWidget *parent = nullptr);
    ~TfMain() override;

    // True when start-up showed the usage box: the program ends without a window.
    bool terminated() const { return m_terminated; }

    // Covers the primary screen, with or without a window manager, and takes the focus.
    void showViewer();

    // Waits until every file has been tried, shows the errors in the files' order and
    // takes the picture; also done by itself as soon as loading ends.
    void waitForPicture();

    const QImage &picture() const { return m_picture; }
    bool stretch() const { return m_stretch; }
    QRect pictureRect() const;
    GlyphButton *imgClose() const { return m_imgClose; }
    GlyphButton *imgBack() const { return m_imgBack; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(const QStringList &arguments, std::unique_ptr<PictureLoad> early);
    void imgCloseClick();
    void pictureLoaded();

    GlyphButton *m_imgClose = nullptr;
    GlyphButton *m_imgBack = nullptr;
    ImageLoader m_loader;
    std::unique_ptr<PictureLoad> m_loading; // until pictureLoaded() takes its result
    QImage m_picture;      // as loaded, 24-bit
    Resampler m_stretched; // m_picture over the window, drawn a band at a time
    bool m_stretch = true;
    bool m_terminated = false;
};

} // namespace glimpo
