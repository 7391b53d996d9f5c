/*
 * Checks how a text is turned into the URL to open, and how the opening is carried out. Texts with
 * a scheme pass as URLs; others become files, relative ones below a base folder, with backslashes
 * and letter case adapted to the disk. The opening is tested once with a recorder in place of the
 * desktop and once with a small script named xdg-open, whose exit status decides whether a failure
 * is reported.
 */
#include "platform/ShellOpen.h"
#include "tests/support/ShellRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestShellOpen : public QObject
{
    Q_OBJECT
private slots:
    void url_data();
    void url();
    void recorderTakesOpensInstead();
    void documentInOtherCase();
    void openerStatus_data();
    void openerStatus();
};

void TestShellOpen::url_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web address") << "http://example.org/a b?q=1" << QUrl("http://example.org/a%20b?q=1");
    QTest::newRow("mail") << "mailto:someone@example.org" << QUrl("mailto:someone@example.org");
    QTest::newRow("scheme with digits and dashes") << "ms-x2:thing" << QUrl("ms-x2:thing");
    QTest::newRow("file URL") << "file:///tmp/a.pdf" << QUrl("file:///tmp/a.pdf");
    QTest::newRow("relative document") << R"(docs\manual.pdf)" << QUrl::fromLocalFile("/disk/docs/manual.pdf");
    QTest::newRow("relative folder") << "docs" << QUrl::fromLocalFile("/disk/docs");
    // The path is taken from /disk and cleaned, so the two dots lead to the root.
    QTest::newRow("dot dot") << R"(..\other\a.htm)" << QUrl::fromLocalFile("/other/a.htm");
    // One letter before the colon counts as a drive, not as a scheme, and C: stays as a folder
    // name below the base.
    QTest::newRow("drive letter is no scheme") << R"(C:\docs\a.pdf)" << QUrl::fromLocalFile("/disk/C:/docs/a.pdf");
    QTest::newRow("absolute") << "/srv/a b.txt" << QUrl::fromLocalFile("/srv/a b.txt");
    QTest::newRow("digit first is no scheme") << "3d:model.obj" << QUrl::fromLocalFile("/disk/3d:model.obj");
    QTest::newRow("empty") << "" << QUrl();
}

void TestShellOpen::url()
{
    QFETCH(QString, text);
    QFETCH(QUrl, url);
    QCOMPARE(platform::shellOpenUrl(text, "/disk"), url);
}

void TestShellOpen::recorderTakesOpensInstead()
{
    platform::ShellRecorder recorder;
    // The refusal must come back through shellOpen, and the URL is recorded all the same.
    recorder.result = false;
    QVERIFY(!platform::shellOpen("readme.htm"));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::current().absoluteFilePath("readme.htm"))});
}

void TestShellOpen::documentInOtherCase()
{
    // A disk written on Windows names its documents in any letter case.
    QTemporaryDir disk;
    QVERIFY(QDir(disk.path()).mkpath("docs"));
    QVERIFY(QFile(disk.filePath("docs/manual.pdf")).open(QIODevice::WriteOnly));
    QCOMPARE(platform::shellOpenUrl(R"(Docs\MANUAL.PDF)", disk.path()),
             QUrl::fromLocalFile(disk.filePath("docs/manual.pdf")));
    // Docs still gets the disk's spelling, while the last part matches no file and stays as
    // written.
    QCOMPARE(platform::shellOpenUrl(R"(Docs\missing.pdf)", disk.path()),
             QUrl::fromLocalFile(disk.filePath("docs/missing.pdf")));
}

void TestShellOpen::openerStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    QTest::newRow("opened") << 0 << false;
    // xdg-open's words for "no method available" and "the action failed".
    QTest::newRow("nothing to open the type with") << 3 << true;
    QTest::newRow("opener failed") << 4 << true;
}

// The desktop's opener, xdg-open, takes the document; its status alone says whether
// anything could open it, and a failure reaches the caller afterwards.
void TestShellOpen::openerStatus()
{
    QFETCH(int, status);
    QFETCH(bool, failed);
    QTemporaryDir bin;
    const QString record = bin.filePath("record");
    QFile opener(bin.filePath("xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(record) + "'\nexit "
                 + QByteArray::number(status) + "\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // With only this folder on PATH, a real xdg-open is not found there; the script needs just
    // /bin/sh by its full path and the shell's own printf.
    qputenv("PATH", QFile::encodeName(bin.path()));
    bool reported = false;
    const bool accepted = platform::shellOpen(R"(docs\manual.pdf)", [&] { reported = true; });
    // Restored before the first check, since a failing QVERIFY returns from the function at once.
    qputenv("PATH", path);
    // True even for status 3 or 4: the answer tells only that the opener was started, and its
    // failure comes later through the callback.
    QVERIFY(accepted);
    QTRY_VERIFY(QFile::exists(record));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(f.readAll()), QDir::current().absoluteFilePath("docs/manual.pdf"));
    if (failed) {
        QTRY_VERIFY(reported);
    } else {
        // Leaves time for a wrong report to arrive; waiting runs the event loop.
        QTest::qWait(200);
        QVERIFY(!reported);
    }
}

QTEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
