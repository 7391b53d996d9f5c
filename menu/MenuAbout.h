#pragma once
#include "shared/AboutEng.h"

class QWidget;

namespace discora {

// The menu program's entries in the shared about box.
suite::AboutValues menuAboutValues();

// Shows the about box modally, owned by the menu window.
void showMenuAbout(QWidget *parent);

} // namespace discora
