#pragma once
#include "menu/Config.h"
#include "menu/Layout.h"
#include "menu/MenuPage.h"

#include <QImage>
#include <functional>
#include <memory>

class QFrame;

namespace platform {
class GamepadInput;
}

namespace discora {

class BackgroundSound;
class SoundPlayer;

// The menu itself: title, items, additional item, bottom line with the about glyph,
// the sound switch and the exit item, all built from the configuration file.
class TfMain : public MenuPage
{
    Q_OBJECT
public:
    explicit TfMain(const MenuStart &start, QWidget *parent = nullptr);
    ~TfMain() override;

    // Application activation: repaint, and start the sound when it is switched on.
    void AppActivate();
    // The end of a play: replay when it played to its end.
    void MMMciNotify(int code);

    // Opens album N (the album window); replaceable so the window can be tested alone.
    std::function<void(int)> showAlbum;
    // Shows a text file in the text window; replaceable likewise.
    std::function<void(const QString &path, const QString &title, const TTextParameters &)> showText;
    // Shows the about dialog.
    std::function<void(QWidget *owner)> showAbout;

    // The start-up value with the file's font adjusting: what an album opened from here gets.
    const MenuStart &start() const { return m_start; }
    const MainConfig &config() const { return m_cfg; }
    const QStringList &files() const { return m_cfg.files; }
    QString player() const { return m_cfg.player; }
    const TTextParameters &textParams() const { return m_cfg.textParams; }
    bool soundOn() const;
    // The sound device is open and playing.
    bool soundPlaying() const;
    // A program is started: the sound stops until the next activation.
    void stopSound();
    bool soundHot() const { return m_soundHot; }
    // Made once the first frame is painted, when keyboard navigation is on.
    platform::GamepadInput *gamepad() const { return m_gamepad.get(); }

    // Controls by their design names, for the layout and for tests.
    PaintedLabel *lblTitle() const { return m_lblTitle; }
    PaintedLabel *lblSubtitle() const { return m_lblSubtitle; }
    PaintedLabel *lblAdditional() const { return m_lblAdditional; }
    PaintedLabel *lblExit() const { return m_lblExit; }
    PaintedLabel *lblAbout() const { return m_lblAbout; }
    // The labels of the about panel: made once the first frame is painted (their face
    // is one nothing on the first screen needs), or as soon as anything asks for them.
    PaintedLabel *lblInformation() const;
    PaintedLabel *lblAboutProgram() const;
    void completeAboutPanel();
    bool aboutPanelComplete() const { return m_lblInformation; }
    PaintedPicture *imgTitle() const { return m_imgTitle; }
    PaintedPicture *imgSound() const { return m_imgSound; }
    PaintedPicture *imgNoSound() const { return m_imgNoSound; }
    QFrame *pnlAbout() const { return m_pnlAbout; }
    const TOutlineLabels &exitOutline() const { return m_exitOutline; }

    QStringList stateLines() const override;

signals:
    // The about panel's labels were made (completeAboutPanel).
    void aboutPanelCompleted();

public:
    // The two 22x22 three-colour pictures of the sound switch, as drawn for the form.
    static QImage soundPicture();
    static QImage noSoundPicture();

    // Handlers, public so tests can drive them as the mouse would.
    void lblClick(PaintedControl &sender) override;
    void lblExitClick();
    void lblAboutClick();
    void lblInformationClick();
    void lblAboutProgramClick();
    void imgBackgroundClick();
    void imgSoundClick();
    void imgNoSoundClick();
    void imgMouseMove();
    void FormMouseMove() override;

protected:
    void FormResize() override;
    const PageConfig &page() const override { return m_cfg; }
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    // The file's settings, the background's decoding started and the file's faces added.
    void readConfigFile();
    void ReadConfig();
    void tintSoundPictures(TColor ink);
    void applyLook(PaintedLabel &label, const QFont &font, TColor colour);

    MenuStart m_start;
    MainConfig m_cfg;
    bool m_titleImage = false;
    bool m_soundHot = false;
    int m_subtitleGap = 0;
    QString m_titleCaption; // the title as the file gives it, without the italic blank

    PaintedPicture *m_imgTitle = nullptr;
    PaintedLabel *m_lblTitle = nullptr;
    PaintedLabel *m_lblSubtitle = nullptr;
    PaintedLabel *m_lblAdditional = nullptr;
    PaintedLabel *m_lblExit = nullptr;
    PaintedLabel *m_lblAbout = nullptr;
    PaintedPicture *m_imgSound = nullptr;
    PaintedPicture *m_imgNoSound = nullptr;
    QFrame *m_pnlAbout = nullptr;
    PaintedLabel *m_lblInformation = nullptr;
    PaintedLabel *m_lblAboutProgram = nullptr;
    TOutlineLabels m_subtitleOutline;
    TOutlineLabels m_exitOutline;
    QImage m_soundPicture, m_noSoundPicture;
    std::unique_ptr<SoundPlayer> m_player;
    std::unique_ptr<BackgroundSound> m_sound;
    std::unique_ptr<platform::GamepadInput> m_gamepad;
};

} // namespace discora
