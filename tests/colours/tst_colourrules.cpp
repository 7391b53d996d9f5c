/*
 * Checks the colour rules as plain functions, without a window: conversion between hex text,
 * decimal components and a colour number, then the clipboard text, the admitted characters and the
 * key commands of the hex field. Each test is a pair, where the _data slot fills a table and the
 * slot of the same name runs once per row. The colour numbers hold red in the lowest byte, so they
 * read in the reverse order of the hex text.
 */
#include "colours/ColourRules.h"

#include <QTest>

using namespace tintora;

// Lets a HexCommand travel through a test table, whose cells are QVariants. The macro has to stand
// at global scope, hence the qualified name.
Q_DECLARE_METATYPE(tintora::HexCommand)

class TestColourRules : public QObject
{
    Q_OBJECT
private slots:
    void hexToEverything_data();
    void hexToEverything();
    void componentsToEverything_data();
    void componentsToEverything();
    void pickerToEverything_data();
    void pickerToEverything();
    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void typedHexChar_data();
    void typedHexChar();
    void hexCommand_data();
    void hexCommand();
};

void TestColourRules::hexToEverything_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("green");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<uint>("colour");
    // A1 is 161, B2 is 178 and C3 is 195; with red lowest the same colour is the number 0xC3B2A1.
    QTest::newRow("upper") << "A1B2C3" << "A1B2C3" << "161" << "178" << "195" << 0xC3B2A1u;
    QTest::newRow("lower") << "a1b2c3" << "A1B2C3" << "161" << "178" << "195" << 0xC3B2A1u;
    // Padding on the left makes a short text the low digits: "ff" becomes 0000FF, which is pure
    // blue and not red.
    QTest::newRow("short padded on the left") << "ff" << "0000FF" << "0" << "0" << "255" << 0xFF0000u;
    QTest::newRow("orange") << "FF8000" << "FF8000" << "255" << "128" << "0" << 0x0080FFu;
    QTest::newRow("white") << "FFFFFF" << "FFFFFF" << "255" << "255" << "255" << 0xFFFFFFu;
    QTest::newRow("empty") << "" << "000000" << "0" << "0" << "0" << 0u;
    // One bad character turns the whole text into black; the leading "12" is not kept.
    QTest::newRow("not hex") << "12G" << "000000" << "0" << "0" << "0" << 0u;
    QTest::newRow("hash") << "#ABCDE" << "000000" << "0" << "0" << "0" << 0u;
    QTest::newRow("space") << "12 34" << "000000" << "0" << "0" << "0" << 0u;
    // Signs and prefixes that a general number parser might take are refused here, as this row and
    // the next show.
    QTest::newRow("sign") << "-1" << "000000" << "0" << "0" << "0" << 0u;
    QTest::newRow("dollar prefix") << "$FF" << "000000" << "0" << "0" << "0" << 0u;
    QTest::newRow("more than six digits") << "1234567" << "000000" << "0" << "0" << "0" << 0u;
    // The bytes are U+FF11, the full-width digit one. Unicode counts it as a digit, so a test such
    // as QChar::isDigit would let it through.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xEF\xBC\x91") << "000000" << "0"
                                     << "0" << "0" << 0u;
}

void TestColourRules::hexToEverything()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QFETCH(QString, red);
    QFETCH(QString, green);
    QFETCH(QString, blue);
    QFETCH(uint, colour);
    const ColourFields f = fieldsFromHexText(text);
    QCOMPARE(f.hex, hex);
    QCOMPARE(f.red, red);
    QCOMPARE(f.green, green);
    QCOMPARE(f.blue, blue);
    QCOMPARE(f.colour, colour);
}

void TestColourRules::componentsToEverything_data()
{
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("green");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<uint>("colour");
    QTest::newRow("orange") << "255" << "128" << "0" << "FF8000"
                            << QStringList{"255", "128", "0"} << 0x0080FFu;
    // The fields are rewritten from the number, so "007" comes back as "7".
    QTest::newRow("leading zeros dropped") << "007" << "0" << "0" << "070000"
                                           << QStringList{"7", "0", "0"} << 0x07u;
    // 300 is held at 255, not wrapped to 44 as cutting it to a byte would do.
    QTest::newRow("above 255 clamped") << "0" << "300" << "0" << "00FF00"
                                       << QStringList{"0", "255", "0"} << 0x00FF00u;
    QTest::newRow("empty is 0") << "" << "16" << "" << "001000"
                                << QStringList{"0", "16", "0"} << 0x1000u;
    QTest::newRow("negative held at 0") << "-5" << "1" << "2" << "000102"
                                        << QStringList{"0", "1", "2"} << 0x020100u;
    // "1a" is 0 as a whole, not 1 from its first digit, while a plus sign is accepted: "+9" is 9.
    QTest::newRow("junk is 0") << "1a" << "999" << "+9" << "00FF09"
                               << QStringList{"0", "255", "9"} << 0x09FF00u;
    // Too large for 32 bits, this counts as unreadable and gives 0. It is not clamped to 255 as
    // 300 or 999 is.
    QTest::newRow("overflowing number is 0") << "99999999999" << "1" << "1" << "000101"
                                             << QStringList{"0", "1", "1"} << 0x010100u;
}

void TestColourRules::componentsToEverything()
{
    QFETCH(QString, red);
    QFETCH(QString, green);
    QFETCH(QString, blue);
    QFETCH(QString, hex);
    QFETCH(QStringList, components);
    QFETCH(uint, colour);
    const ColourFields f = fieldsFromComponents(red, green, blue);
    QCOMPARE(f.hex, hex);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{f.red, f.green, f.blue}), components);
    QCOMPARE(f.colour, colour);
}

void TestColourRules::pickerToEverything_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("components");
    QTest::newRow("red lowest byte") << 0x0000FFu << "FF0000" << QStringList{"255", "0", "0"};
    QTest::newRow("blue highest") << 0xC3B2A1u << "A1B2C3" << QStringList{"161", "178", "195"};
    QTest::newRow("black") << 0u << "000000" << QStringList{"0", "0", "0"};
    // From the lowest byte up: 0x56 is 86, 0x34 is 52 and 0x12 is 18. The top byte 0xFF reaches
    // neither the text nor the components.
    QTest::newRow("high byte ignored") << 0xFF123456u << "563412" << QStringList{"86", "52", "18"};
}

void TestColourRules::pickerToEverything()
{
    QFETCH(uint, colour);
    QFETCH(QString, hex);
    QFETCH(QStringList, components);
    const ColourFields f = fieldsFromColour(colour);
    QCOMPARE(f.hex, hex);
    QCOMPARE((QStringList{f.red, f.green, f.blue}), components);
    // The returned number has lost the top byte too: 0xFF123456 comes back as 0x123456.
    QCOMPARE(f.colour, colour & 0xFFFFFFu);
}

void TestColourRules::copy_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withHash");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("with hash") << "FF8000" << true << "#FF8000";
    QTest::newRow("without") << "FF8000" << false << "FF8000";
    // Copying neither pads nor converts, unlike fieldsFromHexText, which would make "FF" into
    // 0000FF.
    QTest::newRow("half-typed copied as is") << "FF" << true << "#FF";
    QTest::newRow("empty with hash") << "" << true << "#";
}

void TestColourRules::copy()
{
    QFETCH(QString, field);
    QFETCH(bool, withHash);
    QFETCH(QString, clipboard);
    QCOMPARE(copyText(field, withHash), clipboard);
}

void TestColourRules::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("withHash");
    QTest::addColumn<QString>("field");
    QTest::newRow("hash dropped") << "#ff8000" << true << "FF8000";
    QTest::newRow("no hash to drop") << "ff8000" << true << "FF8000";
    QTest::newRow("short") << "#1A" << true << "1A";
    // A kept hash takes one of the six places, so the last digit falls off.
    QTest::newRow("hash kept when off") << "#ff8000" << false << "#FF800";
    QTest::newRow("abcdef with hash") << "#abcdef" << true << "ABCDEF";
    QTest::newRow("abcdef hash kept") << "#abcdef" << false << "#ABCDE";
    QTest::newRow("seven digits keep six") << "1234567" << true << "123456";
    // With the option on, the first character is dropped whenever it is no hex digit, be it a hash
    // or not.
    QTest::newRow("any leading non-hex dropped") << "G12345" << true << "12345";
    QTest::newRow("only one leading dropped") << "##12345" << true << "#12345";
    // Seven characters are taken first, "#123456", and the hash is dropped from those, leaving
    // six. In "1234567" nothing is dropped, so the cut to six removes the 7.
    QTest::newRow("first seven only") << "#12345678" << true << "123456";
    // The line break counts as two of the seven characters: "#12\r\n34" is taken, and the 5 is
    // lost.
    QTest::newRow("line break inside") << "#12\r\n345" << true << "12\r\n34";
    QTest::newRow("empty") << "" << true << "";
    // The literal is split because a hex escape runs on through every hex digit after it, and "ab"
    // would become part of \xA9. The accented letter stays lower case.
    QTest::newRow("only a-z upper-cased") << QString::fromUtf8("\xC3\xA9" "ab") << false
                                          << QString::fromUtf8("\xC3\xA9" "AB");
    QTest::newRow("text kept unchecked") << "hello world" << false << "HELLO ";
}

void TestColourRules::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, withHash);
    QFETCH(QString, field);
    QCOMPARE(pasteText(clipboard, withHash), field);
}

void TestColourRules::typedHexChar_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("admitted");
    QTest::newRow("digit") << QChar(u'7') << QChar(u'7');
    QTest::newRow("upper") << QChar(u'C') << QChar(u'C');
    QTest::newRow("lower upper-cased") << QChar(u'f') << QChar(u'F');
    // A null QChar stands for a refused character.
    QTest::newRow("g") << QChar(u'g') << QChar();
    QTest::newRow("hash") << QChar(u'#') << QChar();
    QTest::newRow("space") << QChar(u' ') << QChar();
    // Backspace and Enter arrive as characters too and must pass, or the field could be neither
    // corrected nor confirmed from the keyboard.
    QTest::newRow("backspace") << QChar(u'\b') << QChar(u'\b');
    QTest::newRow("enter") << QChar(u'\r') << QChar(u'\r');
    // Control combinations arrive as control characters. They are refused here, since
    // hexFieldCommand decides on copy and paste by key and modifiers.
    QTest::newRow("ctrl-c") << QChar(u'\x03') << QChar();
    QTest::newRow("ctrl-v") << QChar(u'\x16') << QChar();
    QTest::newRow("ctrl-z") << QChar(u'\x1a') << QChar();
    // U+FF21 looks like an A but is no ASCII hex digit.
    QTest::newRow("full-width A") << QChar(u'\uFF21') << QChar();
}

void TestColourRules::typedHexChar()
{
    QFETCH(QChar, typed);
    QFETCH(QChar, admitted);
    QCOMPARE(hexFieldChar(typed), admitted);
}

void TestColourRules::hexCommand_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<HexCommand>("command");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << HexCommand::SelectAll;
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << ctrl << HexCommand::Copy;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << HexCommand::Paste;
    // Further modifiers beside Ctrl do not matter; without Ctrl, as in the last two rows, there is
    // no command.
    QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << int(ctrl | Qt::ShiftModifier) << HexCommand::Paste;
    QTest::newRow("ctrl+alt+c") << int(Qt::Key_C) << int(ctrl | Qt::AltModifier) << HexCommand::Copy;
    // Cut and undo are not among the commands of the field, so they must give None.
    QTest::newRow("ctrl+x") << int(Qt::Key_X) << ctrl << HexCommand::None;
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << HexCommand::None;
    QTest::newRow("plain v") << int(Qt::Key_V) << 0 << HexCommand::None;
    QTest::newRow("shift+a") << int(Qt::Key_A) << int(Qt::ShiftModifier) << HexCommand::None;
}

void TestColourRules::hexCommand()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(HexCommand, command);
    // The table carries the modifiers as an int, so they are turned back into flags for the call.
    QCOMPARE(hexFieldCommand(key, Qt::KeyboardModifiers(modifiers)), command);
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestColourRules)
#include "tst_colourrules.moc"
