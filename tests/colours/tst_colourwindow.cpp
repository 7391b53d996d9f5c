/*
 * Drives the colour window as a user would, with keys, clicks, clipboard and tray messages, and
 * compares its fields, panel colour, focus and selection. Most tests build a Fixture, which puts a
 * recording tray in place, then shows a Window whose colour dialog, about box and program end are
 * replaced by recorders. Typing and pasting change only the hex field, while Enter, Tab or a
 * confirmed picker brings the other fields and the panel into line. The last tests cover the tray
 * icon, the real program end and what a screen reader is told.
 */
#include "colours/Main.h"
#include "colours/NotifyIcon.h"
#include "colours/NumberEdit.h"
#include "tests/support/TrayRecorder.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using platform::TrayMessage;
using platform::TrayRecorder;
using tintora::TColor;

namespace {

// The real window with its three outward steps overridden, so that no modal dialog blocks a test
// and an exit does not end the test program. A test sets pickerConfirms and pickerChoice before it
// opens the picker.
class Window : public tintora::TfMain
{
public:
    bool pickerConfirms = false;
    TColor pickerChoice = 0;
    // The colour each picker run was opened with, in order; its length tells how often the picker
    // ran.
    QList<TColor> pickerStarts;
    int aboutRuns = 0;
    int terminateRuns = 0;

protected:
    bool executeColourDialog(TColor initial, TColor &chosen) override
    {
        // Noted before the answer is given, so cancelled runs count too. On cancel, chosen is left
        // as the caller passed it.
        pickerStarts.append(initial);
        if (pickerConfirms)
            chosen = pickerChoice;
        return pickerConfirms;
    }
    void showAbout() override { ++aboutRuns; }
    void terminate() override { ++terminateRuns; }
};

// The tray fake, the shown window and what its fields hold.
struct Fixture
{
    // Declared before the window, so it is built first and destroyed last: it sees the window add
    // its icon on construction and remove it on destruction.
    TrayRecorder tray;
    Window w;

    Fixture()
    {
        w.show();
        // Only a warning, so tests that need no active window can still pass; those that check the
        // focus fail on their own.
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the colour window did not become active");
    }
    QStringList fields() const
    {
        return {w.edHex()->text(), w.edRed()->text(), w.edGreen()->text(), w.edBlue()->text()};
    }
    // Replaces the field's text by real key events, so that the field's own filter applies.
    // Backspace clears the selected text even when text is empty, which is how an emptied field is
    // tested. The field must be a QLineEdit, as the cast is unchecked.
    void type(QWidget *field, const QString &text)
    {
        // QLineEdit selects its text by itself on focus by Tab; the mouse reason avoids that, and
        // the selection is made explicitly on the next line.
        field->setFocus(Qt::MouseFocusReason);
        static_cast<QLineEdit *>(field)->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

class TestColourWindow : public QObject
{
    Q_OBJECT
private slots:
    void readsToAScreenReader();
    // Qt Test runs this slot before every other test, although it is declared second.
    void initTestCase();
    void startState();
    void typingHex_data();
    void typingHex();
    void typingReplacesWhatFocusSelected_data();
    void typingReplacesWhatFocusSelected();
    void reactivationKeepsTheField_data();
    void reactivationKeepsTheField();
    void hexConversion_data();
    void hexConversion();
    void componentConversion_data();
    void componentConversion();
    void copyCommand_data();
    void copyCommand();
    void pasteCommand_data();
    void pasteCommand();
    void otherControlKeysDoNothing_data();
    void otherControlKeysDoNothing();
    void pasteWithoutText();
    void pickerCancel();
    void pickerConfirmWithAutoCopy_data();
    void pickerConfirmWithAutoCopy();
    void doubleClickConvertsThenPicks();
    void closeHidesToTray();
    void closeWithoutTrayMinimises();
    void trayMenuCommands();
    void exitRemovesIconWithWindow();
    void exitEndsTheEventLoop();
};

void TestColourWindow::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Tintora"));
    // Tests close and hide windows all the time. With this off, that alone never quits an event
    // loop, so exitEndsTheEventLoop can pass only through a real exit.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestColourWindow::startState()
{
    Fixture f;
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Tintora"));
    // Fields come in the order hex, red, green, blue, here and in every table below.
    QCOMPARE(f.fields(), (QStringList{"000000", "0", "0", "0"}));
    QCOMPARE(f.w.pnlColor()->colour(), TColor(0));
    QVERIFY(f.w.cbPad()->isChecked());
    QVERIFY(!f.w.cbAutoCopy()->isChecked());
    QCOMPARE(QApplication::focusWidget(), f.w.edHex());
    QCOMPARE(f.w.size(), QSize(312, 173));
    // Every caption is shown whole.
    for (QWidget *c : std::initializer_list<QWidget *>{f.w.lblHex(), f.w.lblPad(), f.w.lblRed(),
                                                      f.w.lblGreen(), f.w.lblBlue(), f.w.cbPad(),
                                                      f.w.cbAutoCopy()})
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
    // Added with an empty tip, then given the application's title.
    QCOMPARE(f.tray.calls.size(), 2);
    QCOMPARE(f.tray.calls[0].op, TrayRecorder::Op::Add);
    QCOMPARE(f.tray.calls[0].tip, QString());
    QVERIFY(!f.tray.calls[0].icon.isNull());
    QCOMPARE(f.tray.calls[1].op, TrayRecorder::Op::Modify);
    QCOMPARE(f.tray.calls[1].tip, QStringLiteral("Tintora"));
}

void TestColourWindow::typingHex_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper-cased") << "a1b2c3" << "A1B2C3";
    // Only 1, 2 and 3 are hex digits here; the rest is dropped key by key while the field goes on
    // taking input.
    QTest::newRow("non-hex discarded") << "#1g2 -3z" << "123";
    QTest::newRow("stops at six") << "123456789" << "123456";
}

void TestColourWindow::typingHex()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    f.type(f.w.edHex(), typed);
    // Without conversion the text is neither padded nor changed further; "123" stays three digits
    // long.
    QCOMPARE(f.w.edHex()->text(), shown);
    // Nothing else follows until the field is left.
    QCOMPARE(f.w.edRed()->text(), QStringLiteral("0"));
}

void TestColourWindow::typingReplacesWhatFocusSelected_data()
{
    // How the hex field came to have the focus; the user then types a colour.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    // No branch below handles "start": the focus is the one the fixture's window opened with.
    QTest::newRow("at start") << "start" << "FF8000";
    QTest::newRow("Show from the tray") << "show" << "FF8000";
    QTest::newRow("Tab from the blue field") << "tab" << "FF8000";
    // With no selection the six digits already there leave no room, so every typed key is refused
    // and 000000 stays.
    QTest::newRow("a click places the caret instead") << "click" << "000000";
}

void TestColourWindow::typingReplacesWhatFocusSelected()
{
    QFETCH(QString, how);
    QFETCH(QString, shown);
    Fixture f;
    if (how == QLatin1String("show")) {
        // Closing hides the window in the tray; the double-click on the icon then brings it back.
        f.w.close();
        f.tray.send(f.w.NotifyIcon(), TrayMessage::LeftButtonDoubleClick);
        // The offscreen platform does not activate a window shown again; a desktop does.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(&f.w);
    } else if (how == QLatin1String("tab")) {
        // Starts from a field other than hex, so that the focus really has to arrive by Tab. The
        // limit of 20 steps below keeps the loop from running for ever should it never get there.
        f.w.edBlue()->setFocus(Qt::MouseFocusReason);
        // Tab runs on from the blue field through the rest and round to the hex field.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.w.edHex(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (how == QLatin1String("click")) {
        // The hex field has the focus at the start, so it is moved away first; otherwise the click
        // would bring no change of focus.
        f.w.edRed()->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(f.w.edHex(), Qt::LeftButton, {}, QPoint(f.w.edHex()->width() - 3, 5));
    }
    // Waits, since activation and focus may arrive only with later events.
    QTRY_COMPARE(QApplication::focusWidget(), f.w.edHex());
    QTest::keyClicks(f.w.edHex(), QStringLiteral("ff8000"));
    QCOMPARE(f.w.edHex()->text(), shown);
}

void TestColourWindow::reactivationKeepsTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown");
    // "80" has to land after "FF". Had the return to the window selected the text, typing would
    // replace it and leave only "80".
    QTest::newRow("hex field") << "hex" << "FF" << "80" << "FF80";
    QTest::newRow("number field") << "red" << "12" << "3" << "123";
}

void TestColourWindow::reactivationKeepsTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    Fixture f;
    // The two fields have different pointer types, so one is cast to give the conditional a common
    // type.
    QLineEdit *edit = field == QLatin1String("hex") ? static_cast<QLineEdit *>(f.w.edHex()) : f.w.edRed();
    f.type(edit, before);
    // Another window (a picker, the about box, another program) comes and goes.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Makes sure that the window really lost activation; otherwise the test would prove nothing
    // about coming back.
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    other.close();
    f.w.activateWindow();
    // Activates the window explicitly for a platform that does not do so on request, such as the
    // offscreen one.
    QApplication::setActiveWindow(&f.w);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, after);
    QCOMPARE(edit->text(), shown);
}

void TestColourWindow::hexConversion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<uint>("colour");
    QTest::newRow("Enter") << "a1b2c3" << int(Qt::Key_Return)
                           << QStringList{"A1B2C3", "161", "178", "195"} << 0xC3B2A1u;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both need a
    // row.
    QTest::newRow("keypad Enter") << "ff8000" << int(Qt::Key_Enter)
                                  << QStringList{"FF8000", "255", "128", "0"} << 0x0080FFu;
    // Leaving the field converts as Enter does: "FF" is padded to 0000FF, which puts 255 in blue.
    QTest::newRow("Tab") << "FF" << int(Qt::Key_Tab)
                         << QStringList{"0000FF", "0", "0", "255"} << 0xFF0000u;
    QTest::newRow("empty Enter") << "" << int(Qt::Key_Return)
                                 << QStringList{"000000", "0", "0", "0"} << 0u;
}

void TestColourWindow::hexConversion()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, fields);
    QFETCH(uint, colour);
    Fixture f;
    f.type(f.w.edHex(), typed);
    QTest::keyClick(f.w.edHex(), Qt::Key(key));
    QCOMPARE(f.fields(), fields);
    QCOMPARE(f.w.pnlColor()->colour(), TColor(colour));
    // Tab moves on to the red field. Enter stays in the hex field and selects the converted text,
    // so that the next colour typed replaces it.
    if (key == Qt::Key_Tab)
        QCOMPARE(QApplication::focusWidget(), f.w.edRed());
    else
        QCOMPARE(f.w.edHex()->selectedText(), fields.first());
}

void TestColourWindow::componentConversion_data()
{
    // An index into the edits array of the test: 0 is red, 1 green and 2 blue.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("green above 255, Enter") << 1 << "300" << int(Qt::Key_Return)
                                            << QStringList{"00FF00", "0", "255", "0"};
    QTest::newRow("red leading zeros, Tab") << 0 << "007" << int(Qt::Key_Tab)
                                            << QStringList{"070000", "7", "0", "0"};
    QTest::newRow("blue emptied, Enter") << 2 << "" << int(Qt::Key_Return)
                                         << QStringList{"000000", "0", "0", "0"};
    // The x is refused as it is typed, leaving "12", which is 0C in hex.
    QTest::newRow("letters refused") << 2 << "1x2" << int(Qt::Key_Return)
                                     << QStringList{"00000C", "0", "0", "12"};
}

void TestColourWindow::componentConversion()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, fields);
    Fixture f;
    tintora::TNumberEdit *edits[] = {f.w.edRed(), f.w.edGreen(), f.w.edBlue()};
    f.type(edits[field], typed);
    QTest::keyClick(edits[field], Qt::Key(key));
    QCOMPARE(f.fields(), fields);
    // The panel has to agree with the hex text, so its expected colour is computed from that text
    // by the rule function instead of being listed per row.
    QCOMPARE(f.w.pnlColor()->colour(), tintora::fieldsFromHexText(fields.first()).colour);
}

void TestColourWindow::copyCommand_data()
{
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("useButton");
    QTest::addColumn<QString>("clipboard");
    // The box cbPad decides about the hash on the copied text; it does not pad "FF" to six digits.
    QTest::newRow("Ctrl+C with #") << true << false << "#FF";
    QTest::newRow("Ctrl+C without") << false << false << "FF";
    QTest::newRow("button with #") << true << true << "#FF";
}

void TestColourWindow::copyCommand()
{
    QFETCH(bool, pad);
    QFETCH(bool, useButton);
    QFETCH(QString, clipboard);
    Fixture f;
    f.w.cbPad()->setChecked(pad);
    f.type(f.w.edHex(), "ff"); // copied as typed, unconverted
    if (useButton)
        QTest::mouseClick(f.w.btnCopy(), Qt::LeftButton);
    else
        QTest::keyClick(f.w.edHex(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // A conversion on copying would have made this 0000FF.
    QCOMPARE(f.w.edHex()->text(), QStringLiteral("FF"));
    QCOMPARE(f.w.edHex()->selectedText(), QStringLiteral("FF"));
    // Holds for the button too: after the click the focus is in the hex field, with its text
    // selected.
    QCOMPARE(QApplication::focusWidget(), f.w.edHex());
}

void TestColourWindow::pasteCommand_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("converted");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("# dropped") << "#abcdef" << true << ctrl << "ABCDEF" << "ABCDEF";
    QTest::newRow("no # to drop") << "ff8000" << true << ctrl << "FF8000" << "FF8000";
    // The kept hash fills one of the six places. It is no hex digit, so the later Enter finds the
    // text invalid and gives black.
    QTest::newRow("# kept when off") << "#abcdef" << false << ctrl << "#ABCDE" << "000000";
    QTest::newRow("seven digits") << "1234567" << true << ctrl << "123456" << "123456";
    // Dropping the G leaves five digits, which Enter pads on the left to 012345.
    QTest::newRow("leading G dropped") << "G12345" << true << ctrl << "12345" << "012345";
    QTest::newRow("Ctrl+Shift+V") << "#1a" << true << int(ctrl | Qt::ShiftModifier) << "1A"
                                  << "00001A";
    // Text that is empty still replaces the field's content, whereas a clipboard without text
    // leaves it alone (pasteWithoutText).
    QTest::newRow("empty text empties") << "" << true << ctrl << "" << "000000";
}

void TestColourWindow::pasteCommand()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, pad);
    QFETCH(int, modifiers);
    QFETCH(QString, pasted);
    QFETCH(QString, converted);
    Fixture f;
    f.w.cbPad()->setChecked(pad);
    f.w.edHex()->setFocus();
    setClipboardText(clipboard);
    QTest::keyClick(f.w.edHex(), Qt::Key_V, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.w.edHex()->text(), pasted);
    QCOMPARE(f.w.edHex()->selectedText(), pasted);
    // A conversion of "#abcdef" would show 171 here, the value of AB.
    QCOMPARE(f.w.edRed()->text(), QStringLiteral("0")); // no conversion yet
    QTest::keyClick(f.w.edHex(), Qt::Key_Return);
    QCOMPARE(f.w.edHex()->text(), converted);
}

void TestColourWindow::otherControlKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
}

void TestColourWindow::otherControlKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    // A marker: a cut by Ctrl+X or Shift+Delete would overwrite it.
    setClipboardText(QStringLiteral("unchanged"));
    f.type(f.w.edHex(), "12");
    f.w.edHex()->setText(QStringLiteral("ABC123"));
    // With everything selected, a cut or deletion that got through would empty the field and be
    // noticed.
    f.w.edHex()->selectAll();
    QTest::keyClick(f.w.edHex(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.w.edHex()->text(), QStringLiteral("ABC123"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));
}

void TestColourWindow::pasteWithoutText()
{
    Fixture f;
    auto *data = new QMimeData;
    // The bytes would be valid hex digits, so a paste that read them as text would show "12".
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("12"));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    f.w.mnPaste()->trigger();
    // The start value is kept; the field is not emptied.
    QCOMPARE(f.w.edHex()->text(), QStringLiteral("000000"));
}

void TestColourWindow::pickerCancel()
{
    Fixture f;
    f.type(f.w.edHex(), "ff8000");
    QTest::keyClick(f.w.edHex(), Qt::Key_Return);
    // A value still being typed is not converted by the click on the panel.
    f.type(f.w.edGreen(), "300");
    QTest::mouseClick(f.w.pnlColor(), Qt::LeftButton);
    // The picker opens with the panel's colour. Had the click converted the 300 to 255 first, it
    // would have opened with 0x00FFFF.
    QCOMPARE(f.w.pickerStarts, QList<TColor>{0x0080FFu});
    QCOMPARE(f.fields(), (QStringList{"FF8000", "255", "300", "0"}));
    QCOMPARE(f.w.pnlColor()->colour(), TColor(0x0080FF));
    // Clicking the panel does not take the focus from the field being edited.
    QCOMPARE(QApplication::focusWidget(), f.w.edGreen());
}

void TestColourWindow::pickerConfirmWithAutoCopy_data()
{
    QTest::addColumn<bool>("autoCopy");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("auto copy with #") << true << true << "#A1B2C3";
    QTest::newRow("auto copy without #") << true << false << "A1B2C3";
    // The marker set at the start of the test must survive a confirmed pick when the option is
    // off.
    QTest::newRow("no auto copy") << false << true << "before";
}

void TestColourWindow::pickerConfirmWithAutoCopy()
{
    QFETCH(bool, autoCopy);
    QFETCH(bool, pad);
    QFETCH(QString, clipboard);
    Fixture f;
    setClipboardText(QStringLiteral("before"));
    f.w.cbAutoCopy()->setChecked(autoCopy);
    f.w.cbPad()->setChecked(pad);
    // Leaves an unconverted value behind, to show that a confirmed colour overwrites every field.
    f.type(f.w.edGreen(), "300");
    f.w.pickerConfirms = true;
    f.w.pickerChoice = 0xC3B2A1;
    QTest::mouseClick(f.w.pnlColor(), Qt::LeftButton);
    QCOMPARE(f.fields(), (QStringList{"A1B2C3", "161", "178", "195"}));
    QCOMPARE(f.w.pnlColor()->colour(), TColor(0xC3B2A1));
    // Unlike a cancelled pick, a confirmed one moves the focus to the hex field and selects the
    // new text.
    QCOMPARE(QApplication::focusWidget(), f.w.edHex());
    QCOMPARE(f.w.edHex()->selectedText(), QStringLiteral("A1B2C3"));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestColourWindow::doubleClickConvertsThenPicks()
{
    Fixture f;
    f.type(f.w.edHex(), "ff");
    QTest::mouseDClick(f.w.edHex(), Qt::LeftButton);
    // The typed "ff" is converted before the picker opens, so the picker starts at blue, 0xFF0000,
    // and not at the black shown before.
    QCOMPARE(f.w.pickerStarts, QList<TColor>{0xFF0000u});
    // The picker is cancelled by default, so the fields keep the converted value.
    QCOMPARE(f.fields(), (QStringList{"0000FF", "0", "0", "255"}));
}

void TestColourWindow::closeHidesToTray()
{
    Fixture f;
    f.w.close();
    QVERIFY(!f.w.isVisible());
    // The icon has to outlive the hidden window, being the way back to it.
    QCOMPARE(f.tray.iconCount(), 1);
    QCOMPARE(f.w.terminateRuns, 0);
    f.tray.send(f.w.NotifyIcon(), TrayMessage::LeftButtonDoubleClick);
    QVERIFY(f.w.isVisible());
    QVERIFY(!f.w.isMinimized());
    // Asks the window for its own focus child instead of the application, since a window shown
    // again may not become active on the offscreen platform.
    QCOMPARE(f.w.focusWidget(), f.w.edHex());
}

void TestColourWindow::closeWithoutTrayMinimises()
{
    Fixture f;
    // Changed only after the window has added its icon, so closing has to go by the tray's state
    // at that moment. Hiding would leave the user no way back to the window.
    f.tray.available = false;
    f.w.close();
    QVERIFY(f.w.isVisible());
    QVERIFY(f.w.isMinimized());
}

void TestColourWindow::trayMenuCommands()
{
    Fixture f;
    QCOMPARE(f.w.NotifyIcon()->PopupMenu(), f.w.NotifyMenu());
    QCOMPARE(f.w.NotifyMenu()->defaultAction(), f.w.mnShow());
    f.w.hide();
    f.w.mnShow()->trigger();
    QVERIFY(f.w.isVisible());
    f.w.mnAbout()->trigger();
    QTest::mouseClick(f.w.btnAbout(), Qt::LeftButton);
    // One run from the menu and one from the button: both must reach the overridden showAbout.
    QCOMPARE(f.w.aboutRuns, 2);
    f.w.mnExit()->trigger();
    QTest::mouseClick(f.w.btnExit(), Qt::LeftButton);
    // The override only counts, so the window survives the first exit and the button can be tried
    // as well.
    QCOMPARE(f.w.terminateRuns, 2);
}

void TestColourWindow::exitRemovesIconWithWindow()
{
    TrayRecorder tray;
    {
        Window w;
        // The window was never shown, so the icon comes from its construction alone.
        QCOMPARE(tray.iconCount(), 1);
    }
    QCOMPARE(tray.iconCount(), 0);
    QCOMPARE(tray.calls.last().op, TrayRecorder::Op::Delete);
}

void TestColourWindow::exitEndsTheEventLoop()
{
    TrayRecorder tray;
    tintora::TfMain w; // the real end of the program, not the test's stand-in
    w.show();
    // Fires once exec() is running. An exit requested before the loop starts would have nothing to
    // end.
    QTimer::singleShot(0, &w, &tintora::TfMain::mnExitClick);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // in case it does not end
    // Code 0 means the window's own exit ended the loop; the fallback timer ends it with 1 and
    // fails the test.
    QCOMPARE(QApplication::exec(), 0);
}

// Every field is named by its label; the patch says what it is and shows; the tray
// menu is there for a reader with its commands.
void TestColourWindow::readsToAScreenReader()
{
    Fixture f;
    auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QCOMPARE(name(f.w.edHex()), QStringLiteral("Hexadecimal:"));
    QCOMPARE(name(f.w.edRed()), QStringLiteral("Red:"));
    QCOMPARE(name(f.w.edGreen()), QStringLiteral("Green:"));
    QCOMPARE(name(f.w.edBlue()), QStringLiteral("Blue:"));
    QCOMPARE(f.w.lblHex()->text(), QStringLiteral("Hexadecimal:")); // no mnemonic shown

    f.type(f.w.edHex(), QStringLiteral("ff8000"));
    QTest::keyClick(f.w.edHex(), Qt::Key_Return);
    QAccessibleInterface *patch = QAccessible::queryAccessibleInterface(f.w.pnlColor());
    // The panel is a plain patch of colour to the eye, so a reader must be told that it can be
    // pressed.
    QCOMPARE(patch->role(), QAccessible::Button);
    QCOMPARE(patch->text(QAccessible::Name), QStringLiteral("Color"));
    // The value is written with the hash, as hex text with red first, not as the panel's number
    // 0x0080FF.
    QCOMPARE(patch->text(QAccessible::Value), QStringLiteral("#FF8000"));
    QCOMPARE(patch->text(QAccessible::Description), QStringLiteral("Select color"));
    // Presses the patch the way assistive software does, without a mouse event; the picker has to
    // open all the same.
    patch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(f.w.pickerStarts.size(), 1);

    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(f.w.NotifyMenu());
    QStringList items;
    // Only real menu items are compared; a child with another role, such as a separator, is passed
    // over.
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->role() == QAccessible::MenuItem)
            items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, (QStringList{"Show", "About...", "Exit"}));
}

// Creates a QApplication, which the widgets, the clipboard and the focus checks need.
QTEST_MAIN(TestColourWindow)
#include "tst_colourwindow.moc"
