/*
 * Builds the main menu window from a configuration file, places its controls and answers its
 * mouse, sound and about-panel actions. Construction runs in a fixed order: settings and font
 * files are read into m_cfg, the controls are made with those fonts, then captions, colours,
 * outlines and pictures are applied to them. Each resize collects the current control sizes, hands
 * them to layoutMainWindow and moves the controls to the places it returns. Clicks on items go
 * through lblClick, which looks up the item's file by its tag. The about panel's labels and the
 * game controllers are left until after the first paint.
 */
#include "menu/Main.h"

#include "menu/Accessibility.h"
#include "menu/Commands.h"
#include "menu/MenuAbout.h"
#include "menu/Pictures.h"
#include "menu/Sound.h"
#include "platform/Fonts.h"
#include "platform/GamepadInput.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SdlLibrary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QPainter>

namespace discora {

namespace {

// FormResize relies on this test for both the subtitle and the additional item: a label whose text
// is " " counts as empty although it still has a measurable width and height.
bool captionEmpty(const PaintedLabel *label)
{
    // The italic blank does not make a caption.
    return label->text().trimmed().isEmpty();
}

// The loudspeaker of the sound switch in three colours: black strokes, mid-grey edge
// pixels, white ground (its lower-left pixel, so the transparent colour).
QImage drawSpeaker(bool crossed)
{
    // RGB888 has no alpha channel, so the ground has to be a real colour that can be keyed out
    // later.
    QImage img(22, 22, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    // Smoothing would blend in further greys and break the three-colour rule that the tinting
    // starts from.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(3, 8, 4, 6);                                          // magnet
    p.drawPolygon(QPolygon({QPoint(7, 8), QPoint(12, 3), QPoint(12, 18), QPoint(7, 14)})); // cone
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(8, 7, 11, 4);     // soft upper and lower edges of the cone
    p.drawLine(8, 15, 11, 18);
    p.setPen(QPen(Qt::black, 1));
    // The cross is two diagonals, each drawn twice with a shift of one pixel to make the stroke
    // thicker.
    if (crossed) {
        p.drawLine(14, 7, 20, 14);
        p.drawLine(14, 14, 20, 7);
        p.drawLine(15, 7, 20, 13);
        p.drawLine(14, 13, 19, 7);
    } else {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 degrees therefore gives a bow open to the left, from 60
        // degrees below the horizontal to 60 above.
        p.drawArc(QRect(9, 7, 7, 8), -60 * 16, 120 * 16);   // sound waves
        p.drawArc(QRect(8, 4, 11, 14), -60 * 16, 120 * 16);
        p.drawArc(QRect(7, 1, 14, 20), -60 * 16, 120 * 16);
    }
    // The painter must let go of the image before it is returned, since it would otherwise still
    // be active on it at that moment.
    p.end();
    return img;
}

// The captions' faces, as the file gives them.
QFont titleFont(const MainConfig &c) { return lookFont(c.titleSize, c.titleFont, c.titleStyle); }
// The subtitle has a size of its own but shares the title's face and style. The additional and
// exit captions likewise borrow the items' face and keep their own size and style.
QFont subtitleFont(const MainConfig &c) { return lookFont(c.subtitleSize, c.titleFont, c.titleStyle); }
QFont additionalFont(const MainConfig &c) { return lookFont(c.additionalSize, c.itemsFont, c.additionalStyle); }
QFont exitFont(const MainConfig &c) { return lookFont(c.exitSize, c.itemsFont, c.exitStyle); }
QFont aboutFont() { return PaintedLabel::fontSpec(QStringLiteral("DejaVu Sans"), 12, true, false); }
QFont panelFont(const QString &family) { return PaintedLabel::fontSpec(family, 10, true, false); }

} // namespace

QImage TfMain::soundPicture() { return drawSpeaker(false); }
QImage TfMain::noSoundPicture() { return drawSpeaker(true); }

// m_sound holds on to *m_player, so m_player has to stay declared before m_sound in the class:
// members are built in that order and destroyed in reverse. showAbout gets a default here, while
// showAlbum and showText stay empty until the owner sets them.
TfMain::TfMain(const MenuStart &start, QWidget *parent)
    : MenuPage(parent), m_start(start), m_player(std::make_unique<SoundPlayer>()),
      m_sound(std::make_unique<BackgroundSound>(*m_player, this))
{
    showAbout = [](QWidget *owner) { showMenuAbout(owner); };
    m_sound->setOnChange([this] { emit changed(); });
    FormCreate();
}

TfMain::~TfMain()
{
    // FormDestroy: the base removes the font files; the sound closes with m_sound.
}

// The order of steps matters. The fonts passed to the new labels come from m_cfg, so the file is
// read first; ReadConfig dereferences nearly every control, so it runs after they are made.
void TfMain::FormCreate()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
    });

    checkConfigFile(m_start.configFileName);
    // Read before the controls are made, so each caption is measured in its own face
    // only (measuring loads a face: the inherited one would be loaded for nothing).
    readConfigFile();

    // The form's controls, bottom first.
    setClickAction(*addBackground(), [this] { imgBackgroundClick(); });
    m_imgTitle = newPicture(0);
    m_imgTitle->resize(100, 125); // kept when its picture fails to load
    m_imgTitle->setAutoSize(true);
    followFormMouseMove(*m_imgTitle);
    addFirstItemLabel(itemFont());
    // Tag -1 marks a label that stands for no entry of the files list; such labels get click
    // actions of their own instead of lblClick.
    m_lblExit = newLabel(-1, QString(), exitFont(m_cfg));
    m_lblExit->setAlignment(Qt::AlignRight);
    m_lblSubtitle = newLabel(0, QString(), subtitleFont(m_cfg));
    m_lblTitle = newLabel(0, QString(), titleFont(m_cfg));
    // Moving over the title leaves the highlight where it is.
    clearMoveAction(*m_lblSubtitle);
    clearMoveAction(*m_lblTitle);
    // Tag 0 is the additional item's index: its file, caption and outline are all kept in slot 0,
    // while the numbered items start at 1.
    m_lblAdditional = newLabel(0, QString(), additionalFont(m_cfg));
    m_lblAbout = newLabel(-1, QStringLiteral("?"), aboutFont());
    addFirstBullet();
    m_imgSound = newPicture(0);
    m_imgNoSound = newPicture(0);
    for (PaintedPicture *img : {m_imgSound, m_imgNoSound}) {
        img->setAutoSize(true);
        img->setTransparent(true);
        img->setCursor(Qt::PointingHandCursor);
        img->setToolTip(QStringLiteral("Sound on/off"));
        setMoveAction(*img, [this] { imgMouseMove(); });
    }
    setClickAction(*m_imgSound, [this] { imgSoundClick(); });
    setClickAction(*m_imgNoSound, [this] { imgNoSoundClick(); });
    m_imgNoSound->setVisible(false);

    // The 150 is provisional, as completeAboutPanel sets the width from the labels. The height of
    // 56 stays, because later resizes pass the current height back in.
    m_pnlAbout = new QFrame(canvas());
    m_pnlAbout->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_pnlAbout->setLineWidth(2);
    m_pnlAbout->setAutoFillBackground(true);
    m_pnlAbout->setMouseTracking(true);
    m_pnlAbout->resize(150, 56);
    m_pnlAbout->setVisible(false);

    // These two stay untinted for the life of the window; tintSoundPictures colours copies of
    // them.
    m_soundPicture = soundPicture();
    m_noSoundPicture = noSoundPicture();

    ReadConfig();

    // Has to follow ReadConfig, which is what fills the title label.
    setWindowTitle(m_lblTitle->text());
    // Without a sound file there is nothing to switch, so both pictures disappear, not just the
    // inactive one.
    if (m_cfg.soundFile.isEmpty()) {
        m_imgSound->setVisible(false);
        m_imgNoSound->setVisible(false);
    }

    if (m_cfg.keyboardNavigation) {
        enableNavigation({m_lblAdditional, m_lblExit});
        // The game controllers follow the first frame (eventFilter).
    }
    describeMainWindow(*this);
}

// Can be called any number of times: the first call makes both labels and emits the signal, later
// ones return at once. The calls come from the first paint, from the two label accessors and from
// a click on the about glyph, whichever happens first.
void TfMain::completeAboutPanel()
{
    if (m_lblInformation)
        return;
    const QFont face = panelFont(platform::screenFontInstalled(QStringLiteral("Arial")) ? QStringLiteral("Arial")
                                                                                       : QStringLiteral("MS Sans Serif"));
    auto panelLabel = [&](int top, const QString &caption) {
        auto *label = new PaintedLabel(m_pnlAbout, caption, face);
        PrepareLabel(*label);
        label->setTag(-1);
        label->move(10, top);
        label->setCursor(Qt::PointingHandCursor);
        followLabelMouseMove(*label);
        label->setFontColour(m_cfg.specialColour);
        return label;
    };
    m_lblInformation = panelLabel(10, QStringLiteral("About \"%1\"").arg(m_titleCaption));
    setClickAction(*m_lblInformation, [this] { lblInformationClick(); });
    m_lblAboutProgram = panelLabel(30, QStringLiteral("About the program"));
    setClickAction(*m_lblAboutProgram, [this] { lblAboutProgramClick(); });
    // The width is set here because FormResize leaves it alone as long as the labels are missing.
    m_pnlAbout->resize(aboutPanelWidth(m_lblInformation->x(), m_lblInformation->width(), m_lblAboutProgram->x(),
                                       m_lblAboutProgram->width()),
                       m_pnlAbout->height());
    emit aboutPanelCompleted();
}

PaintedLabel *TfMain::lblInformation() const
{
    // The accessor is const for its callers, yet it may have to create the labels. The cast is
    // valid as long as no TfMain object is itself declared const.
    const_cast<TfMain *>(this)->completeAboutPanel();
    return m_lblInformation;
}

PaintedLabel *TfMain::lblAboutProgram() const
{
    const_cast<TfMain *>(this)->completeAboutPanel();
    return m_lblAboutProgram;
}

// Controllers are looked for once the first frame is painted: opening SDL costs the
// start about a tenth, and nobody presses a button before seeing the menu. The about
// panel's labels come then too: their face would cost the first frame a face load.
bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    // The base first: what it queues on the first paint (the state) comes before.
    const bool handled = MenuPage::eventFilter(watched, event);
    // Several paints may each queue a call before the first one runs; the check at the start of
    // completeAboutPanel makes the extra ones harmless.
    if (watched == canvas() && event->type() == QEvent::Paint && !m_lblInformation)
        QMetaObject::invokeMethod(this, &TfMain::completeAboutPanel, Qt::QueuedConnection);
    // The same repetition can happen here, so the queued lambda tests m_gamepad again before
    // opening anything. With this window as context, a call still queued when the window is
    // destroyed is dropped.
    if (watched == canvas() && event->type() == QEvent::Paint && m_cfg.keyboardNavigation && !m_gamepad) {
        QMetaObject::invokeMethod(this, [this] {
            if (m_gamepad)
                return;
            // Buttons arrive as keys wherever the user is: this page, an album, the text window.
            m_gamepad = platform::openGamepads();
            connect(m_gamepad.get(), &platform::GamepadInput::keyPressed, this, &platform::sendKeyToActiveWindow);
        }, Qt::QueuedConnection);
    }
    // The base's answer is passed on unchanged: the work queued above never swallows the paint
    // event.
    return handled;
}

void TfMain::applyLook(PaintedLabel &label, const QFont &font, TColor colour)
{
    label.setFont(font); // nothing to measure again when the label has it already
    label.setFontColour(colour);
}

void TfMain::readConfigFile()
{
    const platform::IniFile ini(m_start.configFileName);
    // page() returns m_cfg, so base-class code that asks for the page settings sees the file's
    // values only from here on.
    m_cfg = readMainConfig(ini, m_start);
    startBackground();
    m_start.adjustFonts = m_cfg.adjustFonts;
    // Before any caption is measured: a face from the disk's own file.
    registerFontFile(m_cfg.itemsFontFile);
    registerFontFile(m_cfg.titleFontFile);
    registerFontFile(m_cfg.textFontFile);
}

// Carries the settings over to the finished controls. Entries 0 and 1 of files and captions are
// read by plain index, so both lists must hold at least two elements.
void TfMain::ReadConfig()
{
    // The offset is added to the screen's gap: a gap of 20 with an offset of -5 gives 15.
    m_subtitleGap = m_start.screen.subtitleGap + m_cfg.subtitleOffset;
    setItemsGap(m_start.screen.itemsGap);
    m_sound->setSoundFile(m_cfg.soundFile);
    if (!m_cfg.soundFile.isEmpty())
        platform::preloadSdlMixer();

    applyLook(*m_lblTitle, titleFont(m_cfg), m_cfg.titleColour);
    applyLook(*m_lblSubtitle, subtitleFont(m_cfg), m_cfg.subtitleColour);
    applyLook(*m_lblAdditional, additionalFont(m_cfg), m_cfg.itemsColour);
    applyLook(*m_lblExit, exitFont(m_cfg), m_cfg.specialColour);
    m_lblAbout->setFontColour(m_cfg.specialColour);
    setBackColour(m_cfg.backColour);
    QPalette pal = m_pnlAbout->palette();
    pal.setColor(QPalette::Window, platform::toQColour(m_cfg.backColour));
    m_pnlAbout->setPalette(pal);
    tintSoundPictures(m_cfg.specialColour);

    const QStringList &files = m_cfg.files;
    // An additional item without a file is plain text in the special colour; with one it becomes
    // clickable in the items' colour. Its outline colour below is chosen by the same test, so the
    // two have to change together.
    if (files[0].isEmpty())
        makeCaptionOnly(*m_lblAdditional, m_cfg.specialColour);
    else
        makeClickable(*m_lblAdditional, itemClickAction(*m_lblAdditional), m_cfg.itemsColour);
    makeClickable(*m_lblExit, [this] { lblExitClick(); }, m_cfg.specialColour);
    makeClickable(*m_lblAbout, [this] { lblAboutClick(); }, m_cfg.specialColour);

    // With no title in the file, the name comes from item 1's file. The string is kept apart from
    // the label because the label's text may later gain the italic blank, which the about panel's
    // caption should not show.
    m_titleCaption = m_cfg.title.isEmpty() ? FileTitle(files[1]) : m_cfg.title;
    m_lblTitle->setText(m_titleCaption);
    m_lblSubtitle->setText(m_cfg.subtitle);
    setUpItem(*lblItem(1), 1, m_cfg.captions[1]);
    m_lblAdditional->setText(m_cfg.captions[0].isEmpty() ? FileTitle(files[0]) : m_cfg.captions[0]);
    m_lblExit->setText(m_cfg.exitCaption.isEmpty() ? QStringLiteral("Exit") : m_cfg.exitCaption);

    if (m_cfg.itemsOutline) {
        setOutline(0, makeOutline(*m_lblAdditional, files[0].isEmpty() ? m_cfg.specialOutlineColour
                                                                         : m_cfg.itemsOutlineColour));
        outlineItem(1);
        m_exitOutline = makeOutline(*m_lblExit, m_cfg.specialOutlineColour);
    }
    if (m_cfg.titleOutline) {
        setTitleOutline(makeOutline(*m_lblTitle, m_cfg.titleOutlineColour));
        m_subtitleOutline = makeOutline(*m_lblSubtitle, m_cfg.titleOutlineColour);
    }

    addItemRows();
    addItalicBlanks();
    loadBackground();

    // Depends on the setting alone, not on whether decoding works. A picture that fails to load is
    // still laid out, with the size given to the control in FormCreate.
    m_titleImage = !m_cfg.titleImage.isEmpty();
    m_imgTitle->setPicture(m_titleImage ? decodePicture(m_cfg.titleImage) : QImage());
    m_imgTitle->setTransparent(m_cfg.transparentTitleImage);

    makeBullets(BulletFallback::DefaultBullet);
    // Before the page is shown, as the pictures named above were read.
    reportPictureErrors();
}

// Runs in three stages: measure the controls, compute all places in one call, then move. Each
// outline is placed after its label has moved, because it is positioned from that label.
void TfMain::FormResize()
{
    if (!m_lblTitle)
        return; // not built yet
    placeBackground();

    // An empty subtitle must take no height. Auto-sizing goes off first, as it could otherwise
    // restore the height of the text, which may still be a blank.
    if (captionEmpty(m_lblSubtitle)) {
        m_lblSubtitle->setAutoSize(false);
        m_lblSubtitle->resize(m_lblSubtitle->width(), 0);
    }

    MainLayoutInput in;
    // Assigns only the base part of the input, the item column; the window's own fields are filled
    // in below.
    static_cast<ItemColumnInput &>(in) = itemColumn();
    in.window = size();
    in.about = m_lblAbout->size();
    in.exit = m_lblExit->size();
    in.panelHeight = m_pnlAbout->height();
    // Before the labels exist these four fields stay 0, and the panel width computed from them is
    // not used further down.
    if (m_lblInformation) {
        in.informationLeft = m_lblInformation->x();
        in.informationWidth = m_lblInformation->width();
        in.aboutProgramLeft = m_lblAboutProgram->x();
        in.aboutProgramWidth = m_lblAboutProgram->width();
    }
    in.title = m_lblTitle->size();
    in.subtitle = m_lblSubtitle->size();
    in.subtitleEmpty = captionEmpty(m_lblSubtitle);
    in.titleImage = m_imgTitle->size();
    in.hasTitleImage = m_titleImage;
    in.additional = m_lblAdditional->size();
    in.additionalEmpty = captionEmpty(m_lblAdditional);
    in.subtitleGap = m_subtitleGap;
    in.showTitle = m_cfg.showTitle;
    in.additionalFixed = m_cfg.additionalFixed;

    const MainLayout out = layoutMainWindow(in);
    // The layout may have raised the gap. Storing it means that the next resize starts from the
    // raised value.
    setItemsGap(out.itemsGap);
    buildVisibleRows(out.rows);

    m_lblAbout->move(out.about);
    m_imgSound->move(out.sound);
    m_imgNoSound->move(out.sound);
    m_lblExit->move(out.exit);
    if (m_cfg.itemsOutline)
        PlaceOutline(*m_lblExit, m_exitOutline, m_cfg.itemsOutlineWidth);
    m_pnlAbout->move(out.panel);
    if (m_lblInformation) // else sized once its labels are made
        m_pnlAbout->resize(out.panelWidth, m_pnlAbout->height());

    if (m_titleImage)
        m_imgTitle->move(out.titleImage);
    m_lblTitle->move(out.title);
    m_lblSubtitle->move(out.subtitle);
    m_lblAdditional->move(out.additional);
    if (!out.titleVisible) {
        m_lblTitle->setVisible(false);
        m_lblSubtitle->setVisible(false);
    } else if (m_cfg.titleOutline) {
        PlaceOutline(*m_lblTitle, titleOutline(), m_cfg.titleOutlineWidth);
        if (!captionEmpty(m_lblSubtitle))
            PlaceOutline(*m_lblSubtitle, m_subtitleOutline, m_cfg.titleOutlineWidth);
    }

    int bottom = placeItems(out.rows);
    if (m_cfg.itemsOutline)
        PlaceOutline(*m_lblAdditional, outline(0), m_cfg.itemsOutlineWidth);
    // QRect::bottom() is top + height - 1, so the 1 gives the true lower edge and 15 is the space
    // under it. A label at y 500 with height 20 has bottom() 519 and yields 535.
    if (!captionEmpty(m_lblAdditional))
        bottom = std::max(bottom, m_lblAdditional->geometry().bottom() + 1 + 15);
    // Keeps an open panel above the item rows, whatever was created or placed during this pass.
    m_pnlAbout->raise();
    setContentBottom(bottom);
}

void TfMain::tintSoundPictures(TColor ink)
{
    // Fresh copies each time: QImage detaches on writing, so the stored originals keep their three
    // colours and tints never build up on one another.
    QImage on = m_soundPicture, off = m_noSoundPicture;
    TintPicture(on, ink, m_cfg.backColour);
    TintPicture(off, ink, m_cfg.backColour);
    m_imgSound->setPicture(on);
    m_imgNoSound->setPicture(off);
}

// The pointer has left the sound switch, so its normal colour returns. m_soundHot limits the
// tinting to the change itself instead of repeating it on every mouse move.
void TfMain::FormMouseMove()
{
    if (m_soundHot) {
        tintSoundPictures(m_cfg.specialColour);
        m_soundHot = false;
    }
    MenuPage::FormMouseMove();
}

void TfMain::imgMouseMove()
{
    if (m_soundHot)
        return;
    // Both pictures are tinted, so a click that swaps them under the pointer shows the other one
    // already highlighted.
    tintSoundPictures(m_cfg.specialHoverColour);
    m_soundHot = true;
}

void TfMain::lblClick(PaintedControl &sender)
{
    m_pnlAbout->setVisible(false);
    // value() returns an empty string for a tag outside the list, where plain indexing would be an
    // error.
    const QString text = m_cfg.files.value(sender.tag());
    ItemClickHandlers handlers;
    // The callbacks are tested when they are called, so a window used without an album or text
    // window simply does nothing for such items.
    handlers.showAlbum = [this](int n) { if (showAlbum) showAlbum(n); };
    handlers.showText = [this](const QString &path, const QString &title) {
        if (showText)
            showText(path, title, m_cfg.textParams);
    };
    handlers.appActivate = [this] { AppActivate(); };
    handlers.stopSound = [this] { stopSound(); };
    itemClick(m_cfg.player, text, handlers);
    emit changed();
}

void TfMain::lblExitClick()
{
    close();
}

void TfMain::lblAboutClick()
{
    // The glyph can be clicked before the queued call has run, and the panel must not open without
    // its labels.
    completeAboutPanel();
    m_pnlAbout->setVisible(!m_pnlAbout->isVisible());
    m_pnlAbout->raise();
}

void TfMain::lblInformationClick()
{
    m_pnlAbout->setVisible(false);
    platform::messageBox(m_cfg.information, QStringLiteral("About \"%1\"").arg(windowTitle()),
                         platform::MsgIcon::Information);
}

void TfMain::lblAboutProgramClick()
{
    m_pnlAbout->setVisible(false);
    if (showAbout)
        showAbout(this);
}

void TfMain::imgBackgroundClick()
{
    m_pnlAbout->setVisible(false);
}

void TfMain::imgSoundClick()
{
    m_imgSound->setVisible(false);
    m_imgNoSound->setVisible(true);
    // repaint() draws at once, so the swapped picture is on screen before the sound call below,
    // however long that takes.
    repaint();
    m_sound->switchOff();
}

void TfMain::imgNoSoundClick()
{
    // Leaves the pictures as they are when there is no file: swapping them would bring back a
    // switch that FormCreate has hidden.
    if (m_cfg.soundFile.isEmpty())
        return;
    m_imgSound->setVisible(true);
    m_imgNoSound->setVisible(false);
    repaint();
    m_sound->switchOn();
}

// The switch's state comes from m_sound, while soundPlaying asks the player itself. The two can
// differ, for instance when the switch is on but playback has been silenced.
bool TfMain::soundOn() const
{
    return m_sound->soundOn();
}

bool TfMain::soundPlaying() const
{
    return m_player->playing();
}

void TfMain::stopSound()
{
    m_sound->silence();
}

void TfMain::AppActivate()
{
    // Queued, not at once: the first activation follows the first frame, and an
    // immediate repaint waits for the display to take that frame in first.
    if (isVisible())
        update();
    m_sound->activate(isVisible());
}

void TfMain::MMMciNotify(int code)
{
    m_sound->playEnded(code);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // FormDestroy's part that must not wait for the object's deletion.
    m_player->StopBackgroundSound();
    event->accept();
}

// Adds to the base's lines the sound state, the panel state and the visible switch picture with
// its place and size, such as "picture sound 300 440 22 22". Without a sound file there is no
// picture line.
QStringList TfMain::stateLines() const
{
    QStringList lines = MenuPage::stateLines();
    lines << QStringLiteral("sound %1 %2").arg(soundOn() ? "on" : "off", soundPlaying() ? "playing" : "stopped");
    lines << QStringLiteral("panel %1").arg(m_pnlAbout->isVisible() ? "shown" : "hidden");
    for (const PaintedPicture *img : {m_imgSound, m_imgNoSound})
        if (img->isVisible())
            lines << QStringLiteral("picture %1 %2 %3 %4 %5")
                         .arg(img == m_imgSound ? "sound" : "nosound")
                         .arg(img->x()).arg(img->y()).arg(img->width()).arg(img->height());
    return lines;
}

} // namespace discora
