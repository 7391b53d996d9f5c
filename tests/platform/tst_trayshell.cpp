/*
 * Plays a scripted sequence of tray reports into one ActivationPairing and compares the messages
 * that come out with the expected list. Each data row starts with a new pairing, so rows share no
 * state, while inside a row the order and times of the reports decide the result. Activations
 * carry their own times, so the test never waits.
 */
#include "platform/TrayShell.h"

#include <QTest>

using platform::ActivationPairing;
using platform::TrayMessage;

Q_DECLARE_METATYPE(platform::TrayMessage)

class TestTrayShell : public QObject
{
    Q_OBJECT
private slots:
    void activationsPairIntoDoubleClicks_data();
    void activationsPairIntoDoubleClicks();
};

void TestTrayShell::activationsPairIntoDoubleClicks_data()
{
    // Activations as a tray reports them: "a<ms>" an activation at that time, "d" a
    // double click the tray recognised itself. Interval 400 ms.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QList<TrayMessage>>("messages");
    const auto down = TrayMessage::LeftButtonDown, dbl = TrayMessage::LeftButtonDoubleClick;
    QTest::newRow("one click") << QStringList{"a1000"} << QList<TrayMessage>{down};
    QTest::newRow("D-Bus double click") << QStringList{"a1000", "a1250"} << QList<TrayMessage>{down, dbl};
    // 1400 - 1000 is exactly 400, so the interval includes its end; the next row is one
    // millisecond over.
    QTest::newRow("at the interval's end") << QStringList{"a1000", "a1400"} << QList<TrayMessage>{down, dbl};
    QTest::newRow("too slow: two clicks") << QStringList{"a1000", "a1401"} << QList<TrayMessage>{down, down};
    // A pair uses up both its activations: 1300 is only 100 ms after 1200, yet it starts a new
    // click.
    QTest::newRow("triple click: double, then a click")
        << QStringList{"a1000", "a1200", "a1300"} << QList<TrayMessage>{down, dbl, down};
    QTest::newRow("two double clicks")
        << QStringList{"a1000", "a1200", "a2000", "a2100"} << QList<TrayMessage>{down, dbl, down, dbl};
    QTest::newRow("XEmbed double click passes through")
        << QStringList{"a1000", "d"} << QList<TrayMessage>{down, dbl};
    // The reported double click also ends the wait for a second activation: 1300 is within 400 ms
    // of 1000 and still counts as a single click.
    QTest::newRow("XEmbed click after its double click")
        << QStringList{"a1000", "d", "a1300"} << QList<TrayMessage>{down, dbl, down};
    // The difference is -100, which a bare "not more than 400" test would take for a double click.
    QTest::newRow("clock going back is no double click")
        << QStringList{"a1000", "a900"} << QList<TrayMessage>{down, down};
}

void TestTrayShell::activationsPairIntoDoubleClicks()
{
    QFETCH(QStringList, reports);
    QFETCH(QList<TrayMessage>, messages);
    ActivationPairing pairing(400);
    QList<TrayMessage> seen;
    // "a1250" drops its letter and gives 1250; "d" carries no time.
    for (const QString &r : reports)
        seen.append(r == QLatin1String("d") ? pairing.doubleClicked() : pairing.activated(r.mid(1).toLongLong()));
    QCOMPARE(seen, messages);
}

QTEST_GUILESS_MAIN(TestTrayShell)
#include "tst_trayshell.moc"
