#pragma once
// What the installer's tests share: files written and read back, and the messages
// shown as the tests compare them.
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

// The outcome message after sources came from later disks, which it names.
inline QString successFrom(const QStringList &disks)
{
    QStringList shown;
    for (const QString &d : disks)
        shown << QDir::cleanPath(d);
    return QStringLiteral("Installation successful!\r\rFiles after a disk change came from:\r") + shown.join(u'\r');
}

// The question before the installation writes into a folder that holds files.
inline QString mergeQuestion(const QString &folder, const QString &more = QString())
{
    return QStringLiteral("The folder \"%1\" already exists and is not empty: its files with the names of the "
                          "disk's files will be replaced, and deleting the folder to uninstall would delete all of "
                          "its files.%2\r\rInstall into it anyway?")
        .arg(QDir::cleanPath(folder), more);
}

// Desktops refuse launchers that break the desktop entry rules: the launcher must
// pass their own checker.
inline void validateLauncher(const QString &file)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty()) {
        qWarning("desktop-file-validate is missing (package desktop-file-utils): %s not checked", qPrintable(file));
        return;
    }
    QProcess p;
    p.start(validate, {file});
    QVERIFY(p.waitForFinished(10000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(file + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardOutput())));
}

} // namespace installer_tests
