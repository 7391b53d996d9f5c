#pragma once
#include <QIcon>
#include <QString>

namespace platform {

// The picture the desktop shows for one of the suite's programs ("discora",
// "glimpo", "tarvik", "tintora"), as its launcher shows it.
QIcon programIcon(const QString &name);

// What every program does before its application object exists: on a disk that
// carries its own runtime, Qt takes its plugins from there only (the machine's may
// belong to another Qt, and qt.conf beside the program is not found when the
// program was started through the dynamic loader).
void prepareRuntime();

// What every program does first, once its application object exists: its windows
// (and its about box) carry the icon, the fonts its forms name find their stand-ins,
// the fonts of a disk's runtime are registered for the run, and SIGTERM, SIGINT and
// SIGHUP end it in order.
void prepareProgram(const QIcon &icon);

} // namespace platform
