/*
 * Checks that TNumberEdit keeps only digits and fills its text with zeros up to the maximum
 * length. What matters is who changed the text: a change by the program is padded at once, while
 * typed text stays as it is until the field loses the focus. Form supplies the active window and
 * the second control this needs, and its leave() triggers the padding. The free functions
 * padNumber and digitsOnly, which give the expected rules, are also called directly.
 */
#include "colours/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

using tintora::TNumberEdit;

namespace {
// A window with the field and a second control to move the focus to.
struct Form
{
    // Parent of both controls, which are deleted with it.
    QWidget window;
    TNumberEdit *field;
    QLineEdit *other;

    // The maximum length is also the width the padding fills: with 3, "7" becomes "007".
    explicit Form(int maxLength = 3)
    {
        field = new TNumberEdit(&window);
        field->setMaxLength(maxLength);
        field->setGeometry(0, 0, 40, 21);
        other = new QLineEdit(&window);
        other->setGeometry(0, 30, 40, 21);
        window.show();
        window.activateWindow();
        // Focus changes reach the controls only in an active window. A failure is just reported
        // here, and the test goes on.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
        field->setFocus();
    }
    // The focus moves within the call, so the padded text can be read right after it.
    void leave() { other->setFocus(Qt::TabFocusReason); }
};
}

class TestNumberEdit : public QObject
{
    Q_OBJECT
private slots:
    void padNumber_data();
    void padNumber();
    void defaults();
    void typingDigitsOnly();
    void paddingWaitsForExit_data();
    void paddingWaitsForExit();
    void programChangesPadAtOnce();
    void unpadding();
    void noPaddingLeavesText();
    void exitSeesPaddedText();
    void pasteKeepsDigits_data();
    void pasteKeepsDigits();
    void alignment();
};

// The text is read as a number first, and what is no number counts as 0. The width is a minimum,
// so "1234" is not cut to three digits, and the sign is not counted: "-7" becomes the four
// characters "-007".
void TestNumberEdit::padNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("padded");
    QTest::newRow("seven to three") << "7" << 3 << "007";
    QTest::newRow("empty") << "" << 3 << "000";
    QTest::newRow("junk") << "abc" << 3 << "000";
    QTest::newRow("already wide") << "1234" << 3 << "1234";
    QTest::newRow("negative keeps sign in front") << "-7" << 3 << "-007";
    // Width 0 adds no zeros, and reading the text as a number drops those it had.
    QTest::newRow("no limit") << "007" << 0 << "7";
    QTest::newRow("padded again unchanged") << "007" << 3 << "007";
}

void TestNumberEdit::padNumber()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(QString, padded);
    QCOMPARE(tintora::padNumber(text, digits), padded);
}

void TestNumberEdit::defaults()
{
    TNumberEdit edit;
    QCOMPARE(edit.Align(), tintora::neRight);
    QVERIFY(!edit.PadNumber());
    // 0 is the width at which padNumber adds no zeros.
    QCOMPARE(edit.padWidth(), 0);
    QVERIFY(edit.alignment() & Qt::AlignRight);
}

void TestNumberEdit::typingDigitsOnly()
{
    Form f;
    // The dropped characters take up no room: the digits are 12345, and the limit of 3 leaves 123.
    QTest::keyClicks(f.field, "1a2-b3 45");
    QCOMPARE(f.field->text(), QStringLiteral("123"));
}

void TestNumberEdit::paddingWaitsForExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("seven") << "7" << "007";
    QTest::newRow("empty") << "" << "000";
    QTest::newRow("full") << "255" << "255";
}

void TestNumberEdit::paddingWaitsForExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Form f;
    f.field->setPadNumber(true);
    QCOMPARE(f.field->text(), QStringLiteral("000"));
    f.field->clear(); // a program change: padded at once
    QCOMPARE(f.field->text(), QStringLiteral("000"));
    f.field->selectAll();
    // Emptied by key, since clear() is padded at once; the full "000" would also leave no room for
    // typed digits.
    QTest::keyClick(f.field, Qt::Key_Backspace);
    QTest::keyClicks(f.field, typed);
    QCOMPARE(f.field->text(), typed);
    f.leave();
    QCOMPARE(f.field->text(), left);
}

void TestNumberEdit::programChangesPadAtOnce()
{
    Form f;
    f.field->setPadNumber(true);
    // Created after setPadNumber, so the change from empty to "000" is not counted.
    QSignalSpy changed(f.field, &TNumberEdit::changed);
    f.field->setText(QStringLiteral("42"));
    QCOMPARE(f.field->text(), QStringLiteral("042"));
    // Once for the program's text, once for the padded one; the re-entry stops there.
    QCOMPARE(changed.count(), 2);
}

void TestNumberEdit::unpadding()
{
    Form f;
    f.field->setPadNumber(true);
    f.field->setText(QStringLiteral("7"));
    QCOMPARE(f.field->text(), QStringLiteral("007"));
    f.field->setPadNumber(false);
    // Turning the padding off acts on the text already there and does not wait for an exit.
    QCOMPARE(f.field->text(), QStringLiteral("7"));
}

void TestNumberEdit::noPaddingLeavesText()
{
    Form f;
    // Without padding the exit does not touch the text, so zeros typed by the user are not dropped
    // either.
    QTest::keyClicks(f.field, "007");
    f.leave();
    QCOMPARE(f.field->text(), QStringLiteral("007"));
}

void TestNumberEdit::exitSeesPaddedText()
{
    Form f;
    f.field->setPadNumber(true);
    // Typing then replaces the "000" that fills the field to its limit.
    f.field->selectAll();
    QTest::keyClicks(f.field, "5");
    QString seen;
    // Reads the text inside the handler: padding has to come before the signal, or seen would be
    // "5".
    connect(f.field, &TNumberEdit::exited, f.field, [&] { seen = f.field->text(); });
    f.leave();
    QCOMPARE(seen, QStringLiteral("005"));
}

void TestNumberEdit::pasteKeepsDigits_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");
    QTest::newRow("digits") << "42" << "42";
    QTest::newRow("minus and letters dropped") << "-4x2" << "42";
    // Filtering first gives 1234 and then 123; cutting first would give "1,2" and leave only 12.
    QTest::newRow("filtered before the limit") << "1,234" << "123";
    QTest::newRow("nothing left") << "abc" << "";
}

void TestNumberEdit::pasteKeepsDigits()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, result);
    Form f;
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(f.field, QKeySequence::Paste);
    QCOMPARE(f.field->text(), result);
    // Text put in by other roads keeps no other characters either.
    f.field->clear();
    f.field->insert(clipboard);
    // Text equal to its own filtered form holds only digits; how many of them stay is left open.
    QCOMPARE(tintora::digitsOnly(f.field->text()), f.field->text());
}

void TestNumberEdit::alignment()
{
    TNumberEdit edit;
    // Left comes first because a new field is already right-aligned, and setting that would show
    // no change.
    edit.setAlign(tintora::neLeft);
    QVERIFY(edit.alignment() & Qt::AlignLeft);
    QCOMPARE(edit.Align(), tintora::neLeft);
    edit.setAlign(tintora::neRight);
    QVERIFY(edit.alignment() & Qt::AlignRight);
}

QTEST_MAIN(TestNumberEdit)
#include "tst_numberedit.moc"
