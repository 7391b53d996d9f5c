/*
 * Checks that a message box shows its text literally: each row's text goes through
 * prepareMessageBox into a real QMessageBox, whose inner label is then read back.
 */
#include "platform/MessageBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace platform;

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void textShownAsTyped_data();
    void textShownAsTyped();
};

void TestMessageBox::textShownAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bold mark-up in a file name")
        << "Error loading <b>holiday</b>.jpg" << "Error loading <b>holiday</b>.jpg";
    QTest::newRow("picture mark-up in an information text")
        << "See <img src=\"/etc/logo.png\"> here" << "See <img src=\"/etc/logo.png\"> here";
    QTest::newRow("entity") << "Tom &amp; Jerry" << "Tom &amp; Jerry";
    // The lone carriage return becomes a line feed, while the mark-up beside it stays as typed.
    QTest::newRow("carriage returns still break lines") << "One\rTwo <i>x</i>" << "One\nTwo <i>x</i>";
}

void TestMessageBox::textShownAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QMessageBox box;
    prepareMessageBox(box, {text, QStringLiteral("Error"), MsgIcon::Error, MsgButtons::Ok, 0});
    // The label is found by the object name Qt gives it inside QMessageBox. QVERIFY leaves the
    // test on null, before the lines below would dereference it.
    QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), shown);
    QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
