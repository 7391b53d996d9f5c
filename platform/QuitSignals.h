#pragma once
#include <QByteArray>
#include <QList>

namespace platform {

// SIGTERM, SIGINT and SIGHUP (a logout, a service stop, Ctrl+C, a closed terminal)
// end the program the orderly way its Exit does: every event loop is left, message
// boxes are no longer shown, long work stops at its next step, and main returns so
// that windows, the sound device and tray icons are closed by their destructors. A
// second signal, or an orderly quit that has not ended the process within a few
// seconds, ends it at once.
//
// Call once, as soon as the application object exists.
void installQuitSignals();

// True once one of those signals arrived (safe to ask from any thread).
bool quitRequested();

// What a forced end removes first, so that no partial file outlives it: the file a
// copy is writing (set while it is in hand, empty when none) and a program's private
// temporary files (paths in the order they go: files before their folders). Set them
// from the UI thread; the signal handler only reads them.
void setPartialFile(const QByteArray &path);
void setTemporaryTree(const QList<QByteArray> &paths);

// What main returns after such a quit: 128 + the signal's number, as shells report
// a process ended by it; 0 when no signal came.
int quitExitCode();

} // namespace platform
