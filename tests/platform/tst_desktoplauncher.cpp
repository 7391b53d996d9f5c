#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::DesktopLauncher;

class TestDesktopLauncher : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void fileAndMode();
    void missingFolderFails();
    void icon_data();
    void icon();
};

void TestDesktopLauncher::text_data()
{
    QTest::addColumn<DesktopLauncher>("launcher");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    QTest::newRow("target only") << DesktopLauncher{"Menu", "/opt/m/Discora", {}, {}, {}}
                                 << head + "Name=Menu\nExec=\"/opt/m/Discora\"\nTerminal=false\n";
    QTest::newRow("every field") << DesktopLauncher{"Menu", "/opt/m/Discora", "/opt/m/", "-a \"b c\"", "/opt/m/i.png"}
                                 << head + "Name=Menu\nExec=\"/opt/m/Discora\" \"-a\" \"b c\"\nPath=/opt/m/\n"
                                           "Icon=/opt/m/i.png\nTerminal=false\n";
    // Quotes, `, $ and \ are escaped inside the quotes, then \ once more as a value;
    // % is doubled so it is no field code.
    QTest::newRow("special characters")
        << DesktopLauncher{" My \"Menu\" 100%", "/h/a b/$x`y\\z%u/Discora", "/h/a b/", {}, {}}
        << head + "Name=\\sMy \"Menu\" 100%\nExec=\"/h/a b/\\\\$x\\\\`y\\\\\\\\z%%u/Discora\"\nPath=/h/a b/\n"
                  "Terminal=false\n";
    QTest::newRow("line breaks cannot start new keys")
        << DesktopLauncher{"A\nExec=evil", "/t", {}, {}, {}}
        << head + "Name=A\\nExec=evil\nExec=\"/t\"\nTerminal=false\n";
}

void TestDesktopLauncher::text()
{
    QFETCH(DesktopLauncher, launcher);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::desktopLauncherText(launcher), expected);
}

void TestDesktopLauncher::fileAndMode()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Menu.desktop"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older launcher that is longer than the new one, to be replaced whole");
    old.close();

    const DesktopLauncher l{"Menu", "/opt/m/Discora", {}, {}, {}};
    QVERIFY(platform::writeDesktopLauncher(l, file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), platform::desktopLauncherText(l));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0755);
}

void TestDesktopLauncher::missingFolderFails()
{
    QTemporaryDir dir;
    const DesktopLauncher l{"Menu", "/opt/m/Discora", {}, {}, {}};
    QVERIFY(!platform::writeDesktopLauncher(l, dir.filePath(QStringLiteral("no/such/Menu.desktop"))));
    QVERIFY(!platform::writeDesktopLauncher(l, QString()));
}

void TestDesktopLauncher::icon_data()
{
    QTest::addColumn<QStringList>("beside");   // files beside the program
    QTest::addColumn<bool>("themeHasIt");
    QTest::addColumn<QString>("expected");     // "@" stands for the program's folder
    QTest::newRow("png beside") << QStringList{"Discora.png", "Discora.svg"} << true << "@/Discora.png";
    QTest::newRow("svg before xpm") << QStringList{"Discora.xpm", "Discora.svg"} << true << "@/Discora.svg";
    QTest::newRow("ico in other case") << QStringList{"DISCORA.ICO"} << false << "@/DISCORA.ICO";
    QTest::newRow("other base name is not taken") << QStringList{"Glimpo.png"} << true << "discora";
    QTest::newRow("theme icon") << QStringList{} << true << "discora";
    QTest::newRow("generic") << QStringList{} << false << platform::GenericProgramIcon;
}

void TestDesktopLauncher::icon()
{
    QFETCH(QStringList, beside);
    QFETCH(bool, themeHasIt);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString menu = tmp.filePath("menu");
    QVERIFY(QDir().mkpath(menu));
    for (const QString &name : beside)
        QVERIFY(QFile(menu + u'/' + name).open(QIODevice::WriteOnly));
    const QString data = tmp.filePath("share");
    if (themeHasIt) {
        QVERIFY(QDir().mkpath(data + "/icons/hicolor/64x64/apps"));
        QVERIFY(QFile(data + "/icons/hicolor/64x64/apps/discora.png").open(QIODevice::WriteOnly));
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("nothing")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
    expected.replace(u'@', menu);
    QCOMPARE(platform::launcherIcon(menu + "/Discora", "discora"), expected);
}

QTEST_GUILESS_MAIN(TestDesktopLauncher)
#include "tst_desktoplauncher.moc"
