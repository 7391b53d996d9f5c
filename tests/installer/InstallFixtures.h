#pragma once
// What the installer's tests share: files written and read back, and the messages
// shown as the tests compare them.
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

namespace installer_tests {

inline const QString CopyFailed = QStringLiteral("Error during the copy of the files.\r\rInstallation aborted.");

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The copier's own error box names temporary paths: it stands as "<copy error>".
inline QStringList texts(const QList<platform::MessageRequest> &boxes)
{
    QStringList out;
    for (const platform::MessageRequest &b : boxes)
        out << (b.text.startsWith(QLatin1String("Cannot copy \"")) ? QStringLiteral("<copy error>") : b.text);
    return out;
}

} // namespace installer_tests
