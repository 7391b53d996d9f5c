#include "MenuFixture.h"

#include "menu/Config.h"
#include "menu/IniSchema.h"
#include "platform/IniFile.h"

#include <QTest>

using namespace discora;

// Every key the readers look up is one the checker knows, so that `--check` never
// calls a key unknown that a program reads. The readers are run with the INI file's
// look-up log on, over files that make them read all they can.
class TestIniSchema : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyReadIsKnown_data();
    void everyKeyReadIsKnown();
    void misplacedKeysAreNotKnown();
};

void TestIniSchema::everyKeyReadIsKnown_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("album");   // 0: the main window's reader
    QTest::newRow("main window, defaults") << QByteArray() << 0;
    QTest::newRow("main window, bullets and items")
        << QByteArray("[general]\nNumber of items=3\nUse bullets=1\n") << 0;
    QTest::newRow("album, defaults") << QByteArray() << 2;
    QTest::newRow("album, bullets and items")
        << QByteArray("[album7]\nNumber of items=3\nUse bullets=1\n") << 7;
}

void TestIniSchema::everyKeyReadIsKnown()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, album);
    MenuFolder folder(ini);
    const platform::IniFile file(folder.path("Discora.ini"));
    QStringList log;
    file.setLookupLog(&log);
    if (album)
        readAlbumConfig(file, album, folder.start());
    else
        readMainConfig(file, folder.start());
    file.setLookupLog(nullptr);
    QVERIFY(log.size() > 10);
    for (const QString &entry : std::as_const(log)) {
        const QString section = entry.section(u'/', 0, 0);
        const QString key = entry.section(u'/', 1);
        QVERIFY2(ini::isMenuKey(section, key), qPrintable(entry));
    }
}

void TestIniSchema::misplacedKeysAreNotKnown()
{
    QVERIFY(ini::isMenuKey(QStringLiteral("images"), QStringLiteral("Background image")));
    QVERIFY(!ini::isMenuKey(QStringLiteral("general"), QStringLiteral("Background image")));
    QVERIFY(ini::isMenuKey(QStringLiteral("album3_files"), QStringLiteral("Item12")));
    QVERIFY(!ini::isMenuKey(QStringLiteral("album3"), QStringLiteral("Item12")));
    QVERIFY(!ini::isMenuKey(QStringLiteral("album3"), QStringLiteral("Background sound")));
}

QTEST_MAIN(TestIniSchema)
#include "tst_inischema.moc"
