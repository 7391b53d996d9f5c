#include "platform/IniFile.h"

#include <QTest>

using platform::IniFile;

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void integerSyntax_data();
    void integerSyntax();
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
    QTest::newRow("hex wraps") << "$FFFFFFFF" << true << -1;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("decimal overflow") << "2147483648" << false << 0;
    QTest::newRow("hex overflow") << "$100000000" << false << 0;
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
    if (valid)
        QCOMPARE(*r, value);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
