#pragma once
#include "shared/AboutEng.h"

namespace tintora {

// The colour tool's entries in the shared about box.
suite::AboutValues aboutValues();

// Shows the about box modally, owned by the application rather than by a window, so
// it can be opened from the tray while the colour window is hidden. Qt keeps no
// separate application window that could show a taskbar button, so hideAppWindow
// has nothing to hide here; it is kept for the callers' sake.
void ShowAbout(bool hideAppWindow);

} // namespace tintora
