#pragma once
#include <QString>
#include <QStringList>

namespace glimpo {

// What the viewer's arguments ask for. Options act wherever they stand; every
// other argument is a picture file, loaded in the order given.
struct ViewerArguments
{
    bool center = false;   // "-center": own size, centred, instead of stretched
    bool back = false;     // "-back": show the back button
    bool noClose = false;  // "-noclose": hide the close button
    QStringList files;     // exactly as given, for the loader and its messages
};

// Options match only when the whole argument equals them, letter case included
// ("-Center" or "/center" are file names). Empty arguments (a pair of quotes with
// nothing between) are no arguments at all.
ViewerArguments parseArguments(const QStringList &arguments);

// The arguments after the program's name, as the system passed them.
QStringList programArguments(int argc, const char *const *argv);

// True when nothing but empty arguments was given: the usage box is due.
bool hasNoArguments(const QStringList &arguments);

// The usage box text; lines are joined by a carriage return.
QString usageText();

} // namespace glimpo
