/*
 * Checks the about box from the outside: a zero-delay timer queued before the blocking call fires
 * inside the dialog's own event loop, copies the label texts and the parent out, then clicks OK so
 * that the call returns and the comparisons can run.
 */
#include "menu/MenuAbout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMenuAbout : public QObject
{
    Q_OBJECT
private slots:
    void showsMenuValues();
};

void TestMenuAbout::showsMenuValues()
{
    QApplication::setApplicationName(QStringLiteral("Discora"));
    QWidget owner;
    owner.show();
    QString name, version, author;
    QWidget *parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<suite::TfAbout *>(QApplication::activeModalWidget());
        if (!about)
            return;
        name = about->lblName()->text();
        version = about->lblVersion()->text();
        author = about->lblAuthor()->text();
        parent = about->parentWidget();
        about->btnOK()->click();
    });
    discora::showMenuAbout(&owner);
    QCOMPARE(name, QStringLiteral("Discora"));
    QCOMPARE(version, QStringLiteral("Version 1.40"));
    // Only the sign and year are compared; the name that follows is free.
    QVERIFY(author.startsWith(QStringLiteral("\u00A9 2002 ")));
    QCOMPARE(parent, &owner);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestMenuAbout)
#include "tst_menuabout.moc"
