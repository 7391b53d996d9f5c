/*
 * Runs the colour window, which shows one colour as hex text, three decimal numbers and a swatch.
 * An edit does not spread while it is typed: when a field is left or Enter is pressed, its text
 * goes through the colour rules and applyFields rewrites all the fields together. A colour from
 * the picker takes the same last step. Buttons, menu entries and the hex field's shortcuts lead to
 * the same slots, so a command behaves alike from each of them. Closing the window normally hides
 * or minimizes it, while the exit command ends the event loop through terminate.
 */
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
    // The designed width is the lower bound. At left 15 the upper bound is 304 - 15 = 289, so the
    // 276 pixel box can gain 13 pixels at most.
    r.setWidth(qBound(place.width(), box->sizeHint().width(), 304 - place.left()));
    box->setGeometry(r);
    return box;
}

TNumberEdit *makeComponentEdit(QWidget *parent, int left, int top)
{
    auto *edit = new TNumberEdit(parent);
    edit->setGeometry(left, top, 31, 21);
    // Three characters are enough for 255; a typed 999 still fits and is brought down to 255 when
    // the field is converted.
    edit->setMaxLength(3);
    edit->setText(QStringLiteral("0"));
    return edit;
}

// Keys that keep working in the hex field while Ctrl is held. Ctrl+Backspace and Ctrl+Delete are
// not among them and are discarded.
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

HexEdit::HexEdit(QWidget *parent) : QLineEdit(parent)
{
    // Text reaches the field only by typing and by the paste command, which both
    // keep to the field's rules.
    setAcceptDrops(false);
    // Composed text would arrive through inputMethodEvent and so bypass the filter in
    // keyPressEvent.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // This replaces QLineEdit's standard menu, whose paste would not apply the field's rules;
    // TfMain opens its own menu on the resulting signal.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void HexEdit::keyPressEvent(QKeyEvent *event)
{
    // Tested first, because the general Ctrl branch below would discard these keys. Accepting
    // without calling the base class keeps QLineEdit from running its own copy or paste as well.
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
    // Has to stay above the general Ctrl branch, which would otherwise swallow Ctrl+Insert.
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
    // Shift+Delete carries no Ctrl, so the branch above lets it by and QLineEdit would cut the
    // selection.
    if (event->matches(QKeySequence::Cut)) { // Shift+Delete
        event->accept();
        return;
    }
    // The base class is bypassed, so this field does not emit QLineEdit's returnPressed for the
    // key; enterPressed takes its place.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys without printable text, such as Backspace, Delete and the arrows, fall through to
    // QLineEdit, which edits or moves the caret as usual.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        QString admitted;
        for (QChar c : text) {
            const QChar a = hexFieldChar(c);
            // hexFieldChar also passes backspace and carriage return, which are no digits and must
            // not be inserted.
            if (a.isNull() || a == u'\b' || a == u'\r')
                continue;
            admitted.append(a);
        }
        // insert replaces the selected text and keeps to the maximum length, so typing over a full
        // selection starts a new value.
        if (!admitted.isEmpty() && !isReadOnly())
            insert(admitted);
        // Accepted even when nothing was admitted: a typed G is swallowed here and does not reach
        // the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void HexEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (isAutoSelectReason(event->reason()))
        selectAll();
}

void HexEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The conversion of the typed text hangs on this signal, so a loss of focus that isExitReason
    // turns down leaves the text as it was typed.
    if (isExitReason(event->reason()))
        emit exited();
}

void HexEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // The signal comes last because its handler opens the modal picker and returns only after that
    // has closed.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void HexEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // No pasting of the selection clipboard with the middle button.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

ColourPanel::ColourPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the child frame would not paint its Window colour, and setColour would have no
    // visible effect.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // m_colour already starts at 0; the call is needed to put black into the palette too.
    setColour(0);
}

void ColourPanel::setColour(TColor colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColour(colour));
    setPalette(p);
}

void ColourPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A press counts as a click only if the button comes up inside the swatch, so dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// Builds the controls, then the menus, the connections and the tray icon; FormCreate comes last
// because it uses the icon. Widgets and menus have this window as parent, which deletes them.
// CustomizeWindowHint drops the default title bar buttons, leaving those listed: there is no
// maximize button, in keeping with the fixed size.
TfMain::TfMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Tintora"));
    setFont(suite::formFont());
    setFixedSize(312, 173);

    m_bevel = new QFrame(this);
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(5, 5, 301, 126);

    m_pnlColor = new ColourPanel(this);
    m_pnlColor->setGeometry(15, 15, 61, 21);
    m_pnlColor->setToolTip(QStringLiteral("Select color"));
    {
        // A patch of colour: its name says what it is, its value the colour it shows.
        platform::AccessibleTraits traits;
        traits.role = QAccessible::PushButton;
        traits.name = [] { return QStringLiteral("Color"); };
        // Worked out on each request, so it follows setColour: the value 0x0080FF is reported as
        // #FF8000.
        traits.value = [panel = m_pnlColor] { return u'#' + fieldsFromColour(panel->colour()).hex; };
        // Emitting clicked takes the same path as the mouse and ends in pnlColorClick.
        traits.press = [panel = m_pnlColor] { emit panel->clicked(); };
        platform::setAccessibleTraits(*m_pnlColor, std::move(traits));
    }

    m_lblHex = makeLabel(this, QRect(90, 19, 64, 13), QStringLiteral("Hexadecimal:"));
    m_lblPad = makeLabel(this, QRect(159, 18, 9, 13), QStringLiteral("#"));
    m_lblPad->setFont(suite::formFont(8, true));
    // makeLabel sized the label for the window's font, so it has to be measured again after the
    // font change.
    m_lblPad->adjustSize();

    m_edHex = new HexEdit(this);
    // Six of the widest digits must fit in the stand-in font; there is room up to the
    // copy button.
    const int hexWidth = m_edHex->fontMetrics().horizontalAdvance(QStringLiteral("DDDDDD")) + 12;
    // At left 170 the greatest width, 58, ends at 228, just short of the copy button at 230.
    m_edHex->setGeometry(170, 15, qBound(48, hexWidth, 58), 21);
    // Matches the limit in parseHex, which turns down longer text.
    m_edHex->setMaxLength(6);
    m_edHex->setText(QStringLiteral("000000"));
    m_edHex->setToolTip(QStringLiteral("Double-click to select color"));
    m_lblHex->setBuddy(m_edHex);

    m_btnCopy = new QToolButton(this);
    m_btnCopy->setGeometry(230, 13, 61, 25);
    m_btnCopy->setText(QStringLiteral("&Copy"));
    m_btnCopy->setIcon(copyPicture());
    m_btnCopy->setIconSize(QSize(16, 16));
    m_btnCopy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_btnCopy->setToolTip(QStringLiteral("Copy hexadecimal value"));
    // A click leaves the focus where it is, so it does not set off the conversion that leaving a
    // field does.
    m_btnCopy->setFocusPolicy(Qt::NoFocus);

    m_lblRed = makeLabel(this, QRect(35, 54, 23, 13), QStringLiteral("Red:"));
    m_edRed = makeComponentEdit(this, 65, 50);
    m_lblGreen = makeLabel(this, QRect(115, 54, 32, 13), QStringLiteral("Green:"));
    m_edGreen = makeComponentEdit(this, 155, 50);
    m_lblBlue = makeLabel(this, QRect(205, 54, 24, 13), QStringLiteral("Blue:"));
    m_edBlue = makeComponentEdit(this, 240, 50);
    // Each field is named by its label for screen readers.
    m_lblRed->setBuddy(m_edRed);
    m_lblGreen->setBuddy(m_edGreen);
    m_lblBlue->setBuddy(m_edBlue);

    m_cbPad = makeCheckBox(this, QRect(15, 85, 276, 17),
                         QStringLiteral("Add/remove '#' character when copying/pasting (hex)"));
    m_cbPad->setChecked(true);
    m_cbAutoCopy = makeCheckBox(this, QRect(15, 107, 221, 17),
                              QStringLiteral("Auto copy hex value after selecting a color"));

    m_btnAbout = new QPushButton(aboutPicture(), QStringLiteral("A&bout"), this);
    m_btnAbout->setGeometry(63, 140, 75, 26);
    m_btnAbout->setIconSize(QSize(16, 16));
    m_btnAbout->setToolTip(QStringLiteral("About"));
    m_btnExit = new QPushButton(exitPicture(), QStringLiteral("E&xit"), this);
    m_btnExit->setGeometry(173, 140, 75, 26);
    m_btnExit->setIconSize(QSize(20, 20));

    // The order is a chain of pairs: a control added between two others needs both neighbouring
    // calls changed.
    setTabOrder(m_edHex, m_edRed);
    setTabOrder(m_edRed, m_edGreen);
    setTabOrder(m_edGreen, m_edBlue);
    setTabOrder(m_edBlue, m_cbPad);
    setTabOrder(m_cbPad, m_cbAutoCopy);
    setTabOrder(m_cbAutoCopy, m_btnAbout);
    setTabOrder(m_btnAbout, m_btnExit);
    m_edHex->setFocus();

    m_notifyMenu = new QMenu(this);
    m_mnShow = m_notifyMenu->addAction(QStringLiteral("&Show"));
    m_notifyMenu->setDefaultAction(m_mnShow);
    m_mnAbout = m_notifyMenu->addAction(QStringLiteral("&About..."));
    m_notifyMenu->addSeparator();
    m_mnExit = m_notifyMenu->addAction(QStringLiteral("E&xit"));

    m_popupHex = new QMenu(this);
    m_mnCopy = m_popupHex->addAction(QStringLiteral("&Copy"));
    m_mnPaste = m_popupHex->addAction(QStringLiteral("&Paste"));
    m_popupHex->addSeparator();
    m_mnSelectAll = m_popupHex->addAction(QStringLiteral("Select &all"));

    connect(m_mnShow, &QAction::triggered, this, &TfMain::mnShowClick);
    connect(m_mnAbout, &QAction::triggered, this, &TfMain::mnAboutClick);
    connect(m_mnExit, &QAction::triggered, this, &TfMain::mnExitClick);
    connect(m_mnCopy, &QAction::triggered, this, &TfMain::mnCopyClick);
    connect(m_mnPaste, &QAction::triggered, this, &TfMain::mnPasteClick);
    connect(m_mnSelectAll, &QAction::triggered, this, &TfMain::mnSelectAllClick);
    connect(m_btnCopy, &QToolButton::clicked, this, &TfMain::mnCopyClick);
    connect(m_btnAbout, &QPushButton::clicked, this, &TfMain::mnAboutClick);
    connect(m_btnExit, &QPushButton::clicked, this, &TfMain::mnExitClick);
    connect(m_pnlColor, &ColourPanel::clicked, this, &TfMain::pnlColorClick);

    connect(m_edHex, &HexEdit::command, this, &TfMain::runHexCommand);
    // Enter and leaving the field share one handler, so both convert the text and select the
    // result.
    connect(m_edHex, &HexEdit::enterPressed, this, &TfMain::edHexExit);
    connect(m_edHex, &HexEdit::exited, this, &TfMain::edHexExit);
    connect(m_edHex, &HexEdit::doubleClicked, this, &TfMain::edHexDblClick);
    connect(m_edHex, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupHex->exec(m_edHex->mapToGlobal(pos)); });
    for (TNumberEdit *field : {m_edRed, m_edGreen, m_edBlue}) {
        connect(field, &TNumberEdit::exited, this, [this, field] { edColorExit(field); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { edColorExit(field); });
    }

    m_notifyIcon = new TNotifyIcon(this);
    // Icon and menu are set before the icon becomes visible, so AddIcon hands them over in one go.
    // The tool tip follows in FormCreate as a change to the visible icon.
    m_notifyIcon->setIcon(trayPicture());
    m_notifyIcon->setPopupMenu(m_notifyMenu);
    m_notifyIcon->setVisible(true);
    connect(m_notifyIcon, &TNotifyIcon::doubleClicked, this, &TfMain::mnShowClick);

    FormCreate();
}

TfMain::~TfMain() = default;

void TfMain::FormCreate()
{
    // Passing this window as context ends the connection with it, so the lambda cannot run on a
    // destroyed window.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    AppActivate();
            });
    // The display name falls back to the application name, so runProgram must set that before it
    // creates the window.
    m_notifyIcon->setToolTip(QGuiApplication::applicationDisplayName());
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

// Every colour change ends here. Rewriting the texts starts no further conversion, since the
// handlers are connected to leaving and Enter, not to text changes.
void TfMain::applyFields(const ColourFields &fields)
{
    m_edHex->setText(fields.hex);
    m_edRed->setText(fields.red);
    m_edGreen->setText(fields.green);
    m_edBlue->setText(fields.blue);
    m_pnlColor->setColour(fields.colour);
}

void TfMain::edHexExit()
{
    // The field's own text is normalized too: "f" comes back as 00000F, and an empty field becomes
    // 000000 and turns everything black.
    applyFields(fieldsFromHexText(m_edHex->text()));
    m_edHex->selectAll();
}

void TfMain::edHexDblClick()
{
    // Converts the typed text first, so that the picker opens on it and not on the swatch's
    // earlier colour.
    edHexExit();
    pnlColorClick();
}

// With 300, 7 and an empty field, the three become 255, 7 and 0 and the hex text FF0700.
void TfMain::edColorExit(TNumberEdit *field)
{
    Q_UNUSED(field);
    // All three are rewritten, not only the one left: a value left unconverted in
    // another field (typed, then the window closed) must not reach the hex text.
    applyFields(fieldsFromComponents(m_edRed->text(), m_edGreen->text(), m_edBlue->text()));
    m_edHex->selectAll();
}

void TfMain::pnlColorClick()
{
    TColor chosen = 0;
    // Cancelling leaves all fields, the selection and the clipboard untouched.
    if (!executeColourDialog(m_pnlColor->colour(), chosen))
        return;
    applyFields(fieldsFromColour(chosen));
    m_edHex->setFocus();
    m_edHex->selectAll();
    // Has to follow applyFields, because the copy is taken from the hex field's text. The click
    // reaches mnCopyClick through the button's signal.
    if (m_cbAutoCopy->isChecked())
        m_btnCopy->click();
}

void TfMain::mnCopyClick()
{
    m_edHex->selectAll();
    // The text is taken as it stands in the field, converted or not: with the box ticked, FF8 is
    // copied as #FF8.
    QGuiApplication::clipboard()->setText(copyText(m_edHex->text(), m_cbPad->isChecked()));
}

void TfMain::mnPasteClick()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // A clipboard without text, such as a picture, leaves the field as it is.
    if (!mime || !mime->hasText())
        return;
    // Only the hex field changes here; the numbers and the swatch follow on Enter or when the
    // field is left. Characters that are not hex digits can get in this way, and the conversion
    // then gives black.
    m_edHex->setText(pasteText(mime->text(), m_cbPad->isChecked()));
    m_edHex->selectAll();
}

void TfMain::mnSelectAllClick()
{
    m_edHex->selectAll();
}

void TfMain::runHexCommand(HexCommand command)
{
    // Triggering the menu's actions sends shortcuts and menu entries through the same connections.
    switch (command) {
    case HexCommand::SelectAll: m_mnSelectAll->trigger(); break;
    case HexCommand::Copy: m_mnCopy->trigger(); break;
    case HexCommand::Paste: m_mnPaste->trigger(); break;
    case HexCommand::None: break;
    }
}

void TfMain::mnShowClick()
{
    show();
    // show() alone leaves a minimized window minimized. Only that one bit is cleared, so other
    // window states survive.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    m_edHex->setFocus();
    // The focus may only arrive with the activation, which selects nothing.
    m_edHex->selectAll();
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
    // Ignoring the event refuses the close, so the window object and its contents live on for
    // mnShowClick.
    event->ignore();
    // Without a tray to come back from, a hidden window could never be reached.
    if (m_notifyIcon->Visible() && platform::trayShell().isAvailable())
        hide();
    else
        showMinimized();
}

void TfMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as those from the tray, keep the position the user gave the window.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    const QRect screen = platform::screenGeometry();
    // On a 1920 by 1080 screen at the origin the centre is (959, 539); less half the window, (156,
    // 86), the corner lands at (803, 453). Empty geometry leaves the placing to the system.
    if (!screen.isEmpty())
        move(screen.center() - QPoint(width() / 2, height() / 2));
    activateWindow();
    m_edHex->setFocus();
    m_edHex->selectAll();
}

bool TfMain::executeColourDialog(TColor initial, TColor &chosen)
{
    QColorDialog dialog(platform::toQColour(initial), this);
    // exec blocks until the dialog closes. On false, chosen is not written, so callers may use it
    // only after true.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = platform::fromQColour(dialog.selectedColor());
    return true;
}

void TfMain::showAbout()
{
    ShowAbout(true);
}

// Ends the exec() call in runProgram, which then returns 0 as the program's exit code.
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
    // Lives on the stack, so it is destroyed after the event loop ends but while main's
    // QApplication still exists. Its child TNotifyIcon takes the icon out of the tray at that
    // point.
    TfMain fMain;
    fMain.show();
    return QApplication::exec();
}

} // namespace tintora
