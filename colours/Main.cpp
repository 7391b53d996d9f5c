#include "colours/Main.h"

#include "colours/NotifyIcon.h"
#include "colours/NumberEdit.h"
#include "colours/Pictures.h"
#include "colours/ShowAbout.h"
#include "platform/Accessibility.h"
#include "platform/Screen.h"
#include "platform/TrayShell.h"
#include "shared/FormFont.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace tintora {

namespace {

// Labels size themselves to their text, as the designed ones did.
QLabel *makeLabel(QWidget *parent, const QRect &place, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->adjustSize();
    return label;
}

// The stand-in font runs a little wider than the designed one: a check box may grow
// to the frame's inner edge rather than cut its text.
QCheckBox *makeCheckBox(QWidget *parent, const QRect &place, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    QRect r = place;
    r.setWidth(qBound(place.width(), box->sizeHint().width(), 304 - place.left()));
    box->setGeometry(r);
    return box;
}

TNumberEdit *makeComponentEdit(QWidget *parent, int left, int top)
{
    auto *edit = new TNumberEdit(parent);
    edit->setGeometry(left, top, 31, 21);
    edit->setMaxLength(3);
    edit->setText(QStringLiteral("0"));
    return edit;
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

THexEdit::THexEdit(QWidget *parent) : QLineEdit(parent)
{
    // Text reaches the field only by typing and by the paste command, which both
    // keep to the field's rules.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void THexEdit::keyPressEvent(QKeyEvent *event)
{
    const HexCommand cmd = hexFieldCommand(event->key(), event->modifiers());
    if (cmd != HexCommand::None) {
        emit command(cmd);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) { // Shift+Insert
        emit command(HexCommand::Paste);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) { // Ctrl+Insert
        emit command(HexCommand::Copy);
        event->accept();
        return;
    }
    // Other Ctrl combinations (cut, undo, redo...) are discarded; the caret may
    // still move.
    if ((event->modifiers() & Qt::ControlModifier) && !isNavigationKey(event->key())) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) { // Shift+Delete
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        QString admitted;
        for (QChar c : text) {
            const QChar a = hexFieldChar(c);
            if (a.isNull() || a == u'\b' || a == u'\r')
                continue;
            admitted.append(a);
        }
        if (!admitted.isEmpty() && !isReadOnly())
            insert(admitted);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void THexEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (isAutoSelectReason(event->reason()))
        selectAll();
}

void THexEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isExitReason(event->reason()))
        emit exited();
}

void THexEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void THexEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // No pasting of the selection clipboard with the middle button.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

TColourPanel::TColourPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setColor(0);
}

void TColourPanel::setColor(TColor color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(color));
    setPalette(p);
}

void TColourPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TfMain::TfMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Tintora"));
    setFont(suite::formFont());
    setFixedSize(312, 173);

    Bevel = new QFrame(this);
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(5, 5, 301, 126);

    pnlColor = new TColourPanel(this);
    pnlColor->setGeometry(15, 15, 61, 21);
    pnlColor->setToolTip(QStringLiteral("Select color"));
    {
        // A patch of colour: its name says what it is, its value the colour it shows.
        platform::AccessibleTraits traits;
        traits.role = QAccessible::PushButton;
        traits.name = [] { return QStringLiteral("Color"); };
        traits.value = [panel = pnlColor] { return u'#' + fieldsFromColor(panel->Color()).hex; };
        traits.press = [panel = pnlColor] { emit panel->clicked(); };
        platform::setAccessibleTraits(*pnlColor, std::move(traits));
    }

    lblHex = makeLabel(this, QRect(90, 19, 64, 13), QStringLiteral("Hexadecimal:"));
    lblPad = makeLabel(this, QRect(159, 18, 9, 13), QStringLiteral("#"));
    lblPad->setFont(suite::formFont(8, true));
    lblPad->adjustSize();

    edHex = new THexEdit(this);
    // Six of the widest digits must fit in the stand-in font; there is room up to the
    // copy button.
    const int hexWidth = edHex->fontMetrics().horizontalAdvance(QStringLiteral("DDDDDD")) + 12;
    edHex->setGeometry(170, 15, qBound(48, hexWidth, 58), 21);
    edHex->setMaxLength(6);
    edHex->setText(QStringLiteral("000000"));
    edHex->setToolTip(QStringLiteral("Double-click to select color"));
    lblHex->setBuddy(edHex);

    btnCopy = new QToolButton(this);
    btnCopy->setGeometry(230, 13, 61, 25);
    btnCopy->setText(QStringLiteral("&Copy"));
    btnCopy->setIcon(copyPicture());
    btnCopy->setIconSize(QSize(16, 16));
    btnCopy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCopy->setToolTip(QStringLiteral("Copy hexadecimal value"));
    btnCopy->setFocusPolicy(Qt::NoFocus);

    lblRed = makeLabel(this, QRect(35, 54, 23, 13), QStringLiteral("Red:"));
    edRed = makeComponentEdit(this, 65, 50);
    lblGreen = makeLabel(this, QRect(115, 54, 32, 13), QStringLiteral("Green:"));
    edGreen = makeComponentEdit(this, 155, 50);
    lblBlue = makeLabel(this, QRect(205, 54, 24, 13), QStringLiteral("Blue:"));
    edBlue = makeComponentEdit(this, 240, 50);
    // Each field is named by its label for screen readers.
    lblRed->setBuddy(edRed);
    lblGreen->setBuddy(edGreen);
    lblBlue->setBuddy(edBlue);

    cbPad = makeCheckBox(this, QRect(15, 85, 276, 17),
                         QStringLiteral("Add/remove '#' character when copying/pasting (hex)"));
    cbPad->setChecked(true);
    cbAutoCopy = makeCheckBox(this, QRect(15, 107, 221, 17),
                              QStringLiteral("Auto copy hex value after selecting a color"));

    btnAbout = new QPushButton(aboutPicture(), QStringLiteral("A&bout"), this);
    btnAbout->setGeometry(63, 140, 75, 26);
    btnAbout->setIconSize(QSize(16, 16));
    btnAbout->setToolTip(QStringLiteral("About"));
    btnExit = new QPushButton(exitPicture(), QStringLiteral("E&xit"), this);
    btnExit->setGeometry(173, 140, 75, 26);
    btnExit->setIconSize(QSize(20, 20));

    setTabOrder(edHex, edRed);
    setTabOrder(edRed, edGreen);
    setTabOrder(edGreen, edBlue);
    setTabOrder(edBlue, cbPad);
    setTabOrder(cbPad, cbAutoCopy);
    setTabOrder(cbAutoCopy, btnAbout);
    setTabOrder(btnAbout, btnExit);
    edHex->setFocus();

    NotifyMenu = new QMenu(this);
    mnShow = NotifyMenu->addAction(QStringLiteral("&Show"));
    NotifyMenu->setDefaultAction(mnShow);
    mnAbout = NotifyMenu->addAction(QStringLiteral("&About..."));
    NotifyMenu->addSeparator();
    mnExit = NotifyMenu->addAction(QStringLiteral("E&xit"));

    PopupHex = new QMenu(this);
    mnCopy = PopupHex->addAction(QStringLiteral("&Copy"));
    mnPaste = PopupHex->addAction(QStringLiteral("&Paste"));
    PopupHex->addSeparator();
    mnSelectAll = PopupHex->addAction(QStringLiteral("Select &all"));

    connect(mnShow, &QAction::triggered, this, &TfMain::mnShowClick);
    connect(mnAbout, &QAction::triggered, this, &TfMain::mnAboutClick);
    connect(mnExit, &QAction::triggered, this, &TfMain::mnExitClick);
    connect(mnCopy, &QAction::triggered, this, &TfMain::mnCopyClick);
    connect(mnPaste, &QAction::triggered, this, &TfMain::mnPasteClick);
    connect(mnSelectAll, &QAction::triggered, this, &TfMain::mnSelectAllClick);
    connect(btnCopy, &QToolButton::clicked, this, &TfMain::mnCopyClick);
    connect(btnAbout, &QPushButton::clicked, this, &TfMain::mnAboutClick);
    connect(btnExit, &QPushButton::clicked, this, &TfMain::mnExitClick);
    connect(pnlColor, &TColourPanel::clicked, this, &TfMain::pnlColorClick);

    connect(edHex, &THexEdit::command, this, &TfMain::runHexCommand);
    connect(edHex, &THexEdit::enterPressed, this, &TfMain::edHexExit);
    connect(edHex, &THexEdit::exited, this, &TfMain::edHexExit);
    connect(edHex, &THexEdit::doubleClicked, this, &TfMain::edHexDblClick);
    connect(edHex, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupHex->exec(edHex->mapToGlobal(pos)); });
    for (TNumberEdit *field : {edRed, edGreen, edBlue}) {
        connect(field, &TNumberEdit::exited, this, [this, field] { edColorExit(field); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { edColorExit(field); });
    }

    NotifyIcon = new TNotifyIcon(this);
    NotifyIcon->setIcon(trayPicture());
    NotifyIcon->setPopupMenu(NotifyMenu);
    NotifyIcon->setVisible(true);
    connect(NotifyIcon, &TNotifyIcon::doubleClicked, this, &TfMain::mnShowClick);

    FormCreate();
}

TfMain::~TfMain() = default;

void TfMain::FormCreate()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    AppActivate();
            });
    NotifyIcon->setToolTip(QGuiApplication::applicationDisplayName());
}

void TfMain::AppActivate()
{
    // Coming back to the program while the about box is open brings the box forward.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible() && modal->isEnabled()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TfMain::applyFields(const ColourFields &fields)
{
    edHex->setText(fields.hex);
    edRed->setText(fields.red);
    edGreen->setText(fields.green);
    edBlue->setText(fields.blue);
    pnlColor->setColor(fields.color);
}

void TfMain::edHexExit()
{
    applyFields(fieldsFromHexText(edHex->text()));
    edHex->selectAll();
}

void TfMain::edHexDblClick()
{
    edHexExit();
    pnlColorClick();
}

void TfMain::edColorExit(TNumberEdit *field)
{
    Q_UNUSED(field);
    // All three are rewritten, not only the one left: a value left unconverted in
    // another field (typed, then the window closed) must not reach the hex text.
    applyFields(fieldsFromComponents(edRed->text(), edGreen->text(), edBlue->text()));
    edHex->selectAll();
}

void TfMain::pnlColorClick()
{
    TColor chosen = 0;
    if (!executeColorDialog(pnlColor->Color(), chosen))
        return;
    applyFields(fieldsFromColor(chosen));
    edHex->setFocus();
    edHex->selectAll();
    if (cbAutoCopy->isChecked())
        btnCopy->click();
}

void TfMain::mnCopyClick()
{
    edHex->selectAll();
    QGuiApplication::clipboard()->setText(copyText(edHex->text(), cbPad->isChecked()));
}

void TfMain::mnPasteClick()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return;
    edHex->setText(pasteText(mime->text(), cbPad->isChecked()));
    edHex->selectAll();
}

void TfMain::mnSelectAllClick()
{
    edHex->selectAll();
}

void TfMain::runHexCommand(HexCommand command)
{
    switch (command) {
    case HexCommand::SelectAll: mnSelectAll->trigger(); break;
    case HexCommand::Copy: mnCopy->trigger(); break;
    case HexCommand::Paste: mnPaste->trigger(); break;
    case HexCommand::None: break;
    }
}

void TfMain::mnShowClick()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    edHex->setFocus();
    // The focus may only arrive with the activation, which selects nothing.
    edHex->selectAll();
}

void TfMain::mnAboutClick()
{
    showAbout();
}

void TfMain::mnExitClick()
{
    terminate();
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // The end of the desktop session must not be held up by a window that hides.
    if (qApp->isSavingSession()) {
        event->accept();
        return;
    }
    event->ignore();
    // Without a tray to come back from, a hidden window could never be reached.
    if (NotifyIcon->Visible() && platform::trayShell().isAvailable())
        hide();
    else
        showMinimized();
}

void TfMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    const QRect screen = platform::screenGeometry();
    if (!screen.isEmpty())
        move(screen.center() - QPoint(width() / 2, height() / 2));
    activateWindow();
    edHex->setFocus();
    edHex->selectAll();
}

bool TfMain::executeColorDialog(TColor initial, TColor &chosen)
{
    QColorDialog dialog(platform::toQColor(initial), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = platform::fromQColor(dialog.selectedColor());
    return true;
}

void TfMain::showAbout()
{
    ShowAbout(true);
}

void TfMain::terminate()
{
    // quit() would first ask every window to close, which this one refuses.
    QCoreApplication::exit(0);
}

int runProgram()
{
    QApplication::setApplicationName(QStringLiteral("Tintora"));
    // The window hides to the tray; only Exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TfMain fMain;
    fMain.show();
    return QApplication::exec();
}

} // namespace tintora
