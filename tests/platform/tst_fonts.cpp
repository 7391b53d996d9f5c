/*
 * Checks that installFontSubstitutes makes Windows font names answer through the Liberation fonts,
 * and that screenFontInstalled counts such a name as installed. The substitutes hold for the whole
 * process: initTestCase registers them before the other tests, which rely on them.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace platform;

class TestFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standInsAnswerForWindowsFaces_data();
    void standInsAnswerForWindowsFaces();
    void unknownFaceIsNotInstalled();
};

void TestFonts::initTestCase()
{
    installFontSubstitutes();
    installFontSubstitutes(); // twice is the same as once
    const QStringList standIns = QFont::substitutes(QStringLiteral("Arial"));
    QCOMPARE(standIns.filter(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive).size(), 1);
}

void TestFonts::standInsAnswerForWindowsFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("other letter case") << "arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
}

void TestFonts::standInsAnswerForWindowsFaces()
{
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    if (!QFontDatabase::families().contains(standIn))
        QSKIP("the stand-in font is not installed");
    QVERIFY(screenFontInstalled(family));
    // Text asked for in the Windows face is drawn in the stand-in.
    QCOMPARE(QFontInfo(QFont(family)).family(), standIn);
}

void TestFonts::unknownFaceIsNotInstalled()
{
    QVERIFY(!screenFontInstalled(QStringLiteral("No Such Face 1234")));
    // This needs DejaVu Sans on the machine, as there is no skip here.
    QVERIFY(screenFontInstalled(QStringLiteral("DejaVu Sans")));
}

// Font lookups need a QGuiApplication, so the variant without a GUI would not do.
QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
