#pragma once
#include <QIcon>
#include <QString>

namespace platform {

// The picture the desktop shows for one of the suite's programs ("discora",
// "glimpo", "tarvik", "tintora"), as its launcher shows it.
QIcon programIcon(const QString &name);

// What every program does first, once its application object exists: its windows
// (and its about box) carry the icon, the fonts its forms name find their stand-ins,
// and SIGTERM, SIGINT and SIGHUP end it in order.
void prepareProgram(const QIcon &icon);

} // namespace platform
