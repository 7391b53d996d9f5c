/*
 * Builds the About dialog from one fixed set of values and checks its texts, its links, the keys
 * that close it and the names it gives to a screen reader. Most tests construct TfAbout directly.
 * The closing keys go through showAboutDialog, which returns only once the dialog is gone, so that
 * test queues its key press before the call.
 */
#include "platform/ShellOpen.h"
#include "shared/AboutEng.h"
#include "tests/support/ShellRecorder.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using suite::AboutValues;
using suite::TfAbout;

namespace {
// The one-digit minor version makes the padding visible (2.05), and the query in the web address
// shows whether the link arrives whole.
AboutValues sampleValues()
{
    AboutValues v;
    v.majorVersion = 2;
    v.minorVersion = 5;
    v.years = QStringLiteral("2001-2002");
    v.author = QStringLiteral("The Sample authors");
    v.email = QStringLiteral("someone@example.org");
    v.web = QStringLiteral("https://sample.example.org/page?x=1");
    return v;
}
}

class TestAboutEng : public QObject
{
    Q_OBJECT
private slots:
    void readsToAScreenReader();
    void version_data();
    void version();
    void textsAtCreation();
    void linksOpen();
    void closingKeys_data();
    void closingKeys();
};

void TestAboutEng::version_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("menu") << 1 << 40 << "" << "Version 1.40";
    QTest::newRow("colour tool") << 1 << 10 << "" << "Version 1.10";
    QTest::newRow("one-digit minor padded") << 3 << 5 << "" << "Version 3.05";
    // Two digits are a minimum width and not a limit: 5 becomes 05, while 123 is not cut.
    QTest::newRow("three-digit minor whole") << 1 << 123 << "" << "Version 1.123";
    QTest::newRow("suffix") << 1 << 0 << " beta" << "Version 1.00 beta";
    // The suffix is plain text: a "%s" in it must not be taken for a placeholder.
    QTest::newRow("percent in suffix kept") << 1 << 2 << "%s" << "Version 1.02%s";
}

void TestAboutEng::version()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(suite::formatVersion(major, minor, suffix), expected);
}

void TestAboutEng::textsAtCreation()
{
    // The name label shows the application's display name, which AboutValues does not carry, so it
    // is set before the dialog is built.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sample"));
    TfAbout about(sampleValues());
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.lblName()->text(), QStringLiteral("Sample"));
    QCOMPARE(about.lblVersion()->text(), QStringLiteral("Version 2.05"));
    QCOMPARE(about.lblAuthor()->text(), QStringLiteral("\u00A9 2001-2002 The Sample authors"));
    QCOMPARE(about.edEmail()->text(), QStringLiteral("someone@example.org"));
    QCOMPARE(about.edWWW()->text(), QStringLiteral("https://sample.example.org/page?x=1"));
    QVERIFY(about.edEmail()->isReadOnly());
    QCOMPARE(about.lblSendEMail()->text(),
             QStringLiteral("If you have any suggestion, you find a bug, etc.,  send me an e-mail!"));
    QCOMPARE(about.size(), QSize(392, 308));
    // Labels grow with their texts and none of them is cut.
    QVERIFY(about.lblAuthor()->width() >= about.lblAuthor()->sizeHint().width());
    QVERIFY(about.btnOK()->isDefault());
}

void TestAboutEng::linksOpen()
{
    // Collects the URLs the dialog asks to open, in order. With result false each of these
    // requests counts as failed.
    platform::ShellRecorder links;
    links.result = false; // a failed link is not reported
    TfAbout about(sampleValues());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.edEmail(), Qt::LeftButton);
    QTest::mouseClick(about.edWWW(), Qt::LeftButton);
    // The right click must add nothing: three clicks, but two URLs are expected below.
    QTest::mouseClick(about.edWWW(), Qt::RightButton);
    QCOMPARE(links.opened, QList<QUrl>({QUrl(QStringLiteral("mailto:someone@example.org")),
                                        QUrl(QStringLiteral("https://sample.example.org/page?x=1"))}));
    // A failed or ignored link leaves the dialog open.
    QVERIFY(about.isVisible());
}

void TestAboutEng::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestAboutEng::closingKeys()
{
    QFETCH(int, key);
    bool sawDialog = false;
    // showAboutDialog blocks in the dialog's own event loop, so the key press is queued first and
    // runs once that loop is turning.
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<TfAbout *>(QApplication::activeModalWidget());
        sawDialog = about != nullptr;
        if (about)
            QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key(key));
    });
    suite::showAboutDialog(sampleValues(), nullptr);
    // Without this check the test would also pass if showAboutDialog returned without ever showing
    // a dialog.
    QVERIFY(sawDialog);
    QVERIFY(!QApplication::activeModalWidget());
}

// The two address fields are named by their labels.
void TestAboutEng::readsToAScreenReader()
{
    TfAbout about(sampleValues());
    // The dialog is never shown here: the names have to be in place as soon as it is constructed.
    QCOMPARE(QAccessible::queryAccessibleInterface(about.edEmail())->text(QAccessible::Name), QStringLiteral("E-mail:"));
    QCOMPARE(QAccessible::queryAccessibleInterface(about.edWWW())->text(QAccessible::Name), QStringLiteral("WWW:"));
}

QTEST_MAIN(TestAboutEng)
#include "tst_abouteng.moc"
