#pragma once
#include "colours/ColourRules.h"

#include <QFrame>
#include <QLineEdit>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tintora {

class TNotifyIcon;
class TNumberEdit;

// The hex field: admits hex digits only (upper-cased) and reports its own commands,
// Enter, double-clicks and the focus leaving for another control. Like every edit
// the user tabs into, it selects its whole text when it receives the focus, so what
// is typed replaces it; a click into it places the caret instead.
class HexEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit HexEdit(QWidget *parent = nullptr);

signals:
    void command(tintora::HexCommand command);
    void enterPressed();
    void exited();
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The colour swatch, which opens the picker when clicked.
class ColourPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ColourPanel(QWidget *parent = nullptr);
    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TColor m_colour = 0;
};

// The colour window.
class TfMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfMain(QWidget *parent = nullptr);
    ~TfMain() override;

    void edHexExit();
    void edHexDblClick();
    void edColorExit(tintora::TNumberEdit *field);
    void pnlColorClick();
    void mnCopyClick();
    void mnPasteClick();
    void mnSelectAllClick();
    void mnShowClick();
    void mnAboutClick();
    void mnExitClick();

    ColourPanel *pnlColor() const { return m_pnlColor; }
    QLabel *lblHex() const { return m_lblHex; }
    QLabel *lblPad() const { return m_lblPad; }
    HexEdit *edHex() const { return m_edHex; }
    QToolButton *btnCopy() const { return m_btnCopy; }
    QLabel *lblRed() const { return m_lblRed; }
    TNumberEdit *edRed() const { return m_edRed; }
    QLabel *lblGreen() const { return m_lblGreen; }
    TNumberEdit *edGreen() const { return m_edGreen; }
    QLabel *lblBlue() const { return m_lblBlue; }
    TNumberEdit *edBlue() const { return m_edBlue; }
    QCheckBox *cbPad() const { return m_cbPad; }
    QCheckBox *cbAutoCopy() const { return m_cbAutoCopy; }
    QPushButton *btnAbout() const { return m_btnAbout; }
    QPushButton *btnExit() const { return m_btnExit; }
    TNotifyIcon *NotifyIcon() const { return m_notifyIcon; }
    QMenu *NotifyMenu() const { return m_notifyMenu; }
    QAction *mnShow() const { return m_mnShow; }
    QAction *mnAbout() const { return m_mnAbout; }
    QAction *mnExit() const { return m_mnExit; }
    QMenu *PopupHex() const { return m_popupHex; }
    QAction *mnCopy() const { return m_mnCopy; }
    QAction *mnPaste() const { return m_mnPaste; }
    QAction *mnSelectAll() const { return m_mnSelectAll; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Seams for tests: the colour picker (true and the chosen colour when the user
    // confirms), the about box and the end of the program.
    virtual bool executeColourDialog(TColor initial, TColor &chosen);
    virtual void showAbout();
    virtual void terminate();

private:
    QFrame *m_bevel = nullptr;
    ColourPanel *m_pnlColor = nullptr;
    QLabel *m_lblHex = nullptr;
    QLabel *m_lblPad = nullptr;
    HexEdit *m_edHex = nullptr;
    QToolButton *m_btnCopy = nullptr;
    QLabel *m_lblRed = nullptr;
    TNumberEdit *m_edRed = nullptr;
    QLabel *m_lblGreen = nullptr;
    TNumberEdit *m_edGreen = nullptr;
    QLabel *m_lblBlue = nullptr;
    TNumberEdit *m_edBlue = nullptr;
    QCheckBox *m_cbPad = nullptr;
    QCheckBox *m_cbAutoCopy = nullptr;
    QPushButton *m_btnAbout = nullptr;
    QPushButton *m_btnExit = nullptr;
    TNotifyIcon *m_notifyIcon = nullptr;
    QMenu *m_notifyMenu = nullptr;
    QAction *m_mnShow = nullptr;
    QAction *m_mnAbout = nullptr;
    QAction *m_mnExit = nullptr;
    QMenu *m_popupHex = nullptr;
    QAction *m_mnCopy = nullptr;
    QAction *m_mnPaste = nullptr;
    QAction *m_mnSelectAll = nullptr;

    void FormCreate();
    void AppActivate();
    void applyFields(const ColourFields &fields);
    void runHexCommand(HexCommand command);

    bool m_shownOnce = false;
};

// Sets up the application (title, icon, tray-friendly quitting), shows the colour
// window and runs until Exit.
int runProgram();

} // namespace tintora
