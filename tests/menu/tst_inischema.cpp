#include "MenuFixture.h"

#include "installer/Install.h"
#include "installer/TemporaryCopy.h"
#include "menu/Config.h"
#include "menu/DiskCheck.h"
#include "menu/IniSchema.h"
#include "platform/IniFile.h"
#include "shared/IniSchema.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace discora;

namespace {

const QString kSourceDir = QStringLiteral(SUITE_TEST_DATA "/../../..");
const QString kBuildDir = QStringLiteral(SUITE_BIN_DIR "/..");

using KeysRead = QList<std::pair<QString, QString>>; // (section, key), lower case

KeysRead parseLog(const QStringList &log)
{
    KeysRead out;
    for (const QString &entry : log)
        out.append({entry.section(u'/', 0, 0), entry.section(u'/', 1)});
    return out;
}

// What the menu reads of a Discora.ini: the main window's sections, then every album
// the file has sections for (album 1 when it has none), as the windows read them.
KeysRead menuKeysRead(const QString &path)
{
    const platform::IniFile ini = platform::IniFile::withLines(path);
    QSet<int> albums{1};
    for (const auto &l : ini.lines())
        if (const ini::SectionName sn = ini::classifySection(l.section); ini::isAlbumKind(sn.kind))
            albums.insert(sn.album);
    QStringList log;
    ini.setLookupLog(&log);
    MenuStart start;
    start.configFileName = path;
    readMainConfig(ini, start);
    for (int n : std::as_const(albums))
        readAlbumConfig(ini, n, start);
    ini.setLookupLog(nullptr);
    return parseLog(log);
}

// What Tarvik reads of a Tarvik.ini: the plan it installs and whether it needs a copy
// of itself for disk changes.
KeysRead installerKeysRead(const QString &path)
{
    const platform::IniFile ini(path, platform::IniFile::kInstallerValueCap);
    QStringList log;
    ini.setLookupLog(&log);
    tarvik::readInstallPlan(ini);
    tarvik::asksForDiskChange(ini);
    ini.setLookupLog(nullptr);
    return parseLog(log);
}

// The keys as a file that has each of them once, with an empty value.
QByteArray fileWith(const KeysRead &keys)
{
    QMap<QString, QStringList> sections;
    for (const auto &[section, key] : keys)
        if (!sections[section].contains(key))
            sections[section] << key;
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        text += '[' + it.key().toUtf8() + "]\n";
        for (const QString &key : it.value())
            text += key.toUtf8() + "=\n";
    }
    return text;
}

// What the checker says of the keys alone, in a file of this name on a disk of its
// own: the findings that call a key or section unknown or misplaced.
QStringList checkedAlone(const KeysRead &keys, const QString &fileName)
{
    QTemporaryDir disk;
    QFile file(disk.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("cannot write ") + file.fileName()};
    file.write(fileWith(keys));
    file.close();
    static const QStringList unknown{"unknown key", "unknown section", "is not read in", "only, not in an album",
                                     "is never read"};
    QStringList out;
    for (const Finding &f : checkDisk(disk.path()).findings)
        if (f.file.endsWith(fileName))
            for (const QString &u : unknown)
                if (f.message.contains(u))
                    out << f.text();
    return out;
}

} // namespace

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
    void menuReadsOnlyCheckedKeys_data();
    void menuReadsOnlyCheckedKeys();
    void installerReadsOnlyCheckedKeys_data();
    void installerReadsOnlyCheckedKeys();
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

// The real disks' files through the real readers: every key read is in the schema,
// and the checker, given a file with all of them, calls none unknown or misplaced.
void TestIniSchema::menuReadsOnlyCheckedKeys_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("sample disk") << kSourceDir + "/examples/disk/Discora.ini";
    QTest::newRow("assembled sample disk") << kBuildDir + "/disk/Discora.ini";
    QTest::newRow("end-to-end disk") << kBuildDir + "/tests/e2e/disk/Discora.ini";
    QTest::newRow("disk from Windows") << kSourceDir + "/tests/e2e/windisk/DISCORA.INI";
}

void TestIniSchema::menuReadsOnlyCheckedKeys()
{
    QFETCH(QString, path);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    const KeysRead read = menuKeysRead(path);
    QSet<QString> sections;
    for (const auto &[section, key] : read) {
        QVERIFY2(ini::isMenuKey(section, key), qPrintable(section + u'/' + key));
        sections.insert(section);
    }
    // Both pages' four sections were read.
    QVERIFY(sections.contains("general") && sections.contains("images") && sections.contains("album1_images"));

    const QStringList unknown = checkedAlone(read, "Discora.ini");
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
}

void TestIniSchema::installerReadsOnlyCheckedKeys_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("text"); // written to a file when there is no path
    QTest::newRow("sample disk") << kSourceDir + "/examples/disk/Tarvik.ini" << QByteArray();
    QTest::newRow("assembled sample disk") << kBuildDir + "/disk/Tarvik.ini" << QByteArray();
    QTest::newRow("end-to-end disk") << kSourceDir + "/tests/e2e/disk/Tarvik.ini" << QByteArray();
    QTest::newRow("disk from Windows") << kSourceDir + "/tests/e2e/windisk/TARVIK.INI" << QByteArray();
    QTest::newRow("sources on two disks")
        << QString() << QByteArray("[general]\nTitle=Menu\nMenu Folder=menu\nFile Count=3\nFile1=Data\\*.*\n"
                                   "ChangeCD1=1\nFile2=Extra\\x.txt\nFile3=\\root.txt\nChangeCD3=0\n");
}

void TestIniSchema::installerReadsOnlyCheckedKeys()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, text);
    QTemporaryDir own;
    if (path.isEmpty()) {
        path = own.filePath("Tarvik.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    const KeysRead read = installerKeysRead(path);
    QVERIFY(!read.isEmpty());
    for (const auto &[section, key] : read)
        QVERIFY2(suite::ini::installer::isKey(section, key), qPrintable(section + u'/' + key));

    const QStringList unknown = checkedAlone(read, "Tarvik.ini");
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
}

QTEST_MAIN(TestIniSchema)
#include "tst_inischema.moc"
