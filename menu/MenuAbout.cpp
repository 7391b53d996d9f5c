/*
 * Fills in the menu program's fixed version, author and contact values and hands them to the
 * shared about dialog, afresh at each call.
 */
#include "menu/MenuAbout.h"

namespace discora {

suite::AboutValues menuAboutValues()
{
    suite::AboutValues v;
    v.majorVersion = 1;
    v.minorVersion = 40;
    v.years = QStringLiteral("2002");
    v.author = QStringLiteral("The Discora authors");
    v.email = QStringLiteral("discora@example.org");
    v.web = QStringLiteral("https://discora.example.org/");
    return v;
}

void showMenuAbout(QWidget *parent)
{
    suite::showAboutDialog(menuAboutValues(), parent);
}

} // namespace discora
