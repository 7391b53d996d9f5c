/*
 * Supplies the colour tool's name-plate values to the shared about dialog and opens it with no
 * parent window, so no colour window has to exist.
 */
#include "colours/ShowAbout.h"

namespace tintora {

suite::AboutValues aboutValues()
{
    suite::AboutValues v;
    v.majorVersion = 1;
    v.minorVersion = 10;
    v.years = QStringLiteral("2001-2002");
    v.author = QStringLiteral("The Tintora authors");
    v.email = QStringLiteral("tintora@example.org");
    v.web = QStringLiteral("https://tintora.example.org/");
    return v;
}

void ShowAbout(bool hideAppWindow)
{
    Q_UNUSED(hideAppWindow);
    suite::showAboutDialog(aboutValues(), nullptr);
}

} // namespace tintora
