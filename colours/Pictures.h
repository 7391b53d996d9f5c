#pragma once
#include <QIcon>
#include <QPixmap>

// The colour tool's own pictures, drawn at run time.
namespace tintora {

QPixmap copyPicture();  // 16 x 16: two sheets
QPixmap aboutPicture(); // 16 x 16: an "i" in a blue disc
QPixmap exitPicture();  // 20 x 20: an open door with an arrow
QIcon trayPicture();    // 16 x 16: three colour drops
QIcon programIcon();    // 16 x 16 and 32 x 32: a colour wheel

} // namespace tintora
