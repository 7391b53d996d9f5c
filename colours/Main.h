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
    TColor Color() const { return m_color; }
    void setColor(TColor color);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TColor m_color = 0;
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

    QFrame *Bevel;
    ColourPanel *pnlColor;
    QLabel *lblHex;
    QLabel *lblPad;
    HexEdit *edHex;
    QToolButton *btnCopy;
    QLabel *lblRed;
    TNumberEdit *edRed;
    QLabel *lblGreen;
    TNumberEdit *edGreen;
    QLabel *lblBlue;
    TNumberEdit *edBlue;
    QCheckBox *cbPad;
    QCheckBox *cbAutoCopy;
    QPushButton *btnAbout;
    QPushButton *btnExit;
    TNotifyIcon *NotifyIcon;
    QMenu *NotifyMenu;
    QAction *mnShow;
    QAction *mnAbout;
    QAction *mnExit;
    QMenu *PopupHex;
    QAction *mnCopy;
    QAction *mnPaste;
    QAction *mnSelectAll;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Seams for tests: the colour picker (true and the chosen colour when the user
    // confirms), the about box and the end of the program.
    virtual bool executeColorDialog(TColor initial, TColor &chosen);
    virtual void showAbout();
    virtual void terminate();

private:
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
