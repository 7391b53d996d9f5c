/*
 * Checks the INI reader on byte samples held in memory: number syntax alone first, then texts,
 * numbers and flags read through a parsed object, then encodings and a path that does not exist. A
 * function ending in _data fills a table, and Qt Test runs the function of the same name without
 * that ending once per row, with QFETCH taking the columns by name. Each test that needs a parsed
 * file builds its own, so no parsed state passes from one row to the next.
 */
#include "platform/IniFile.h"

#include <QTest>

using platform::IniFile;

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void integerSyntax_data();
    void integerSyntax();
    void readingRules_data();
    void readingRules();
    void absentVersusEmpty();
    void valueCap();
    void integersAndFlags_data();
    void integersAndFlags();
    void encodings_data();
    void encodings();
    void missingFile();
};

void TestIniFile::integerSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "42" << true << 42;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("dollar") << "$10" << true << 16;
    QTest::newRow("x") << "x10" << true << 16;
    QTest::newRow("X") << "X1f" << true << 31;
    QTest::newRow("0x") << "0x10" << true << 16;
    QTest::newRow("0X") << "0XFF" << true << 255;
    QTest::newRow("0x0") << "0x0" << true << 0;
    // Eight hex digits fill 32 bits and the pattern is read as signed, so $FFFFFFFF is -1. Decimal
    // gets no such wrap: 2147483648, one above the largest int, is refused.
    QTest::newRow("hex wraps") << "$FFFFFFFF" << true << -1;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // The LL suffix is there because 2147483648 does not fit an int before the minus sign is
    // applied.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("decimal overflow") << "2147483648" << false << 0;
    QTest::newRow("hex overflow") << "$100000000" << false << 0;
    // A prefix without digits is no number, rather than zero.
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("word") << "yes" << false << 0;
    QTest::newRow("trailing junk") << "12a" << false << 0;
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
}

void TestIniFile::integerSyntax()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto r = platform::parseInteger(text);
    QCOMPARE(r.has_value(), valid);
    // For an invalid row the 0 in the table is only filler, and dereferencing the empty optional
    // would be undefined behaviour.
    if (valid)
        QCOMPARE(*r, value);
}

namespace {
const QByteArray kSample =
    "; comment\r\n"
    "[General]\r\n"
    "  Title Name  =   Hello world   \r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single=' x '\r\n"
    "Mismatched=\"abc'\r\n"
    "OnlyOneQuote=\"abc\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n"
    "Repeated=first\r\n"
    "Repeated=second\r\n"
    "Equals=a=b\r\n"
    "NoEquals line\r\n"
    "[ other ]\r\n"
    "Key=in other\r\n";
}

void TestIniFile::readingRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks trimmed, names any case") << "GENERAL" << "title name" << "Hello world";
    QTest::newRow("double quotes dropped, inner blanks kept") << "general" << "Quoted" << "  padded  ";
    QTest::newRow("single quotes dropped") << "general" << "single" << " x ";
    // Quotes go only as a matching pair around the whole value, so a lone or mismatched quote
    // stays part of the text.
    QTest::newRow("mismatched quotes kept") << "general" << "Mismatched" << "\"abc'";
    QTest::newRow("one quote kept") << "general" << "OnlyOneQuote" << "\"abc";
    QTest::newRow("inner quotes kept") << "general" << "Inner" << "a \"b\" c";
    QTest::newRow("first of repeated keys") << "general" << "Repeated" << "first";
    // The line is split at its first equals sign, so Equals=a=b has the key Equals and the value
    // a=b.
    QTest::newRow("equals in value") << "general" << "Equals" << "a=b";
    QTest::newRow("section name trimmed") << "Other" << "key" << "in other";
    // DEF is the default that readingRules passes in. It stands nowhere in the sample, so getting
    // it back proves that nothing was found.
    QTest::newRow("absent key gives default") << "general" << "Nope" << "DEF";
    QTest::newRow("absent section gives default") << "nope" << "Key" << "DEF";
}

void TestIniFile::readingRules()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile ini = IniFile::fromText(kSample);
    QCOMPARE(ini.readString(section, key, QStringLiteral("DEF")), expected);
}

void TestIniFile::absentVersusEmpty()
{
    const IniFile ini = IniFile::fromText(kSample);
    // A key with nothing after the equals sign still counts as present, so the caller's default is
    // not used. QString compares null and empty as equal, so either result passes.
    QCOMPARE(ini.readString("general", "Empty", "<Error>"), QString());
    QCOMPARE(ini.readString("general", "Absent", "<Error>"), QStringLiteral("<Error>"));
    // As a number the same empty value falls back to the default, because empty text does not
    // parse.
    QCOMPARE(ini.readInteger("general", "Empty", 7), 7);
    QVERIFY(ini.hasKey("GENERAL", "EMPTY"));
    QVERIFY(!ini.hasKey("general", "absent"));
}

void TestIniFile::valueCap()
{
    const QByteArray longValue(5000, 'v');
    // 5000 letters exceed both limits, so the length that comes back is the limit itself: 2047 by
    // default, 1023 with the installer's cap.
    const IniFile menu = IniFile::fromText("[s]\nk=" + longValue + "\n");
    QCOMPARE(menu.readString("s", "k", {}).size(), 2047);
    const IniFile inst = IniFile::fromText("[s]\nk=" + longValue + "\n", IniFile::kInstallerValueCap);
    QCOMPARE(inst.readString("s", "k", {}).size(), 1023);
}

void TestIniFile::integersAndFlags_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("flagDefaultFalse");
    QTest::addColumn<bool>("flagDefaultTrue");
    QTest::newRow("one") << QByteArray("1") << 1 << true << true;
    QTest::newRow("two is true") << QByteArray("2") << 2 << true << true;
    QTest::newRow("zero") << QByteArray("0") << 0 << false << false;
    QTest::newRow("0x0 is false") << QByteArray("0x0") << 0 << false << false;
    // -99 is the default handed to readInteger and marks a value that did not parse. The flags
    // fall back to their own defaults in the same case, hence false, then true.
    QTest::newRow("yes is no number") << QByteArray("yes") << -99 << false << true;
    QTest::newRow("true is no number") << QByteArray("true") << -99 << false << true;
    // Quotes come off before the number is parsed: "$10" in quotes becomes $10, which is 16.
    QTest::newRow("quoted number") << QByteArray("\"$10\"") << 16 << true << true;
    QTest::newRow("blanks around") << QByteArray("  x10  ") << 16 << true << true;
    QTest::newRow("empty") << QByteArray("") << -99 << false << true;
}

void TestIniFile::integersAndFlags()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, flagDefaultFalse);
    QFETCH(bool, flagDefaultTrue);
    const IniFile ini = IniFile::fromText("[s]\nk=" + value + "\n");
    QCOMPARE(ini.readInteger("s", "k", -99), integer);
    QCOMPARE(ini.readBool("s", "k", false), flagDefaultFalse);
    QCOMPARE(ini.readBool("s", "k", true), flagDefaultTrue);
}

void TestIniFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("[General]\r\nTitle=Caf\u00E9 \u20AC\r\n");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        // Each UTF-16 unit is split into two bytes: U+20AC gives AC 20 in little endian and 20 AC
        // in big endian. Appending single chars also keeps the zero bytes that plain letters
        // produce.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        le.append(lo).append(hi);
        be.append(hi).append(lo);
    }
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[general]\nTitle=Caf\xC3\xA9 \xE2\x82\xAC\n");
    // With no byte order mark, E9 followed by a blank is not valid UTF-8, so these bytes have to
    // be read as Windows-1252, where E9 is é and 80 is €.
    QTest::newRow("Windows-1252, CRLF") << QByteArray("[general]\r\ntitle=Caf\xE9 \x80\r\n");
    // Notepad's "Unicode" and "Unicode big endian".
    QTest::newRow("UTF-16 LE") << le;
    QTest::newRow("UTF-16 BE") << be;
}

void TestIniFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(IniFile::fromText(bytes).readString("general", "Title", {}), QStringLiteral("Caf\u00E9 \u20AC"));
}

void TestIniFile::missingFile()
{
    // A missing file still gives a usable object: each lookup returns the default it was handed.
    const IniFile ini(QStringLiteral("/nonexistent/folder/Discora.ini"));
    QVERIFY(!ini.fileExists());
    QCOMPARE(ini.readString("general", "x", "d"), QStringLiteral("d"));
    QCOMPARE(ini.readInteger("general", "x", 5), 5);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
