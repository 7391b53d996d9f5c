#pragma once
#include <QPoint>
#include <QSize>

#include <vector>

namespace discora {

// The arithmetic that places the controls of the two menu windows, as pure
// functions of the window size, the sizes the controls have and a few fields of the
// window. The windows apply the places and then place the outlines of the labels
// concerned (PlaceOutline), in the order the fields below name them.
//
// Item rows are given from item 1 (the designed lblItem / imgBullet) to item n.

struct ItemRowSize
{
    QSize label;           // the item's label as sized to its caption
    bool hasBullet = false; // a bullet picture exists for this row (items 2..n)
};

struct ItemRowPlace
{
    QPoint label;
    QPoint bullet;
};

// ---- main window ---------------------------------------------------------------

struct MainLayoutInput
{
    QSize window;           // W x H, the whole screen
    QSize about;            // lblAbout
    QSize exit;             // lblExit
    int panelHeight = 0;    // pnlAbout
    int informationLeft = 0, informationWidth = 0;   // lblInformation on the panel
    int aboutProgramLeft = 0, aboutProgramWidth = 0; // lblAboutProgram on the panel
    QSize title;            // lblTitle
    QSize subtitle;         // lblSubtitle
    bool subtitleEmpty = true;
    QSize titleImage;       // imgTitle
    bool hasTitleImage = false;      // FTitleImage
    QSize additional;       // lblAdditional
    bool additionalEmpty = true;     // its caption is empty
    QSize bullet;           // imgBullet: the size every bullet has (its design size when bullets are off)
    std::vector<ItemRowSize> rows;   // items 1..n
    int itemsSeparation = 0;         // FItemsSeparation
    int maxItemWidth = 0;            // FMaxItemWidth
    int itemsGap = 0;                // FItemsGap as it stands
    int subtitleGap = 0;             // SubtitleGap with the subtitle offset added
    bool useBullets = false;
    bool showTitle = true;
    bool additionalFixed = false;
};

struct MainLayout
{
    QPoint about;
    QPoint sound;           // imgSound and imgNoSound
    QPoint exit;
    QPoint panel;
    int panelWidth = 0;
    QPoint title;
    QPoint subtitle;
    int subtitleHeight = 0; // 0 when its caption is empty
    QPoint titleImage;      // only with a title picture
    QPoint additional;
    std::vector<ItemRowPlace> rows; // items 1..n: label and bullet
    bool titleVisible = true;        // lblTitle and lblSubtitle
    int itemsGap = 0;                // FItemsGap, possibly raised: store it back
    int gap = 0;                     // space between rows, separation included
    int pitch = 0;                   // from one row's top to the next
    int bottom = 0;                  // lowest edge of the item rows
};

// Outlines, when the window has them: exit (items outline), then title and subtitle
// (title outline, only when the title is visible), items 1..n, then the additional item.
MainLayout layoutMainWindow(const MainLayoutInput &in);

// round(v * 1.75), halves to the even neighbour.
int roundSevenQuarters(int v);

// ---- album window --------------------------------------------------------------

struct AlbumLayoutInput
{
    QSize window;
    QSize title;            // lblTitle
    QSize back;             // lblBack
    QSize bullet;           // imgBullet (its design size when bullets are off)
    std::vector<ItemRowSize> rows; // items 1..n
    int itemsSeparation = 0;
    int maxItemWidth = 0;
    int itemsGap = 0;
    bool useBullets = false;
    bool showTitle = true;
};

struct AlbumLayout
{
    QPoint title;
    bool titleVisible = true;
    QPoint back;            // the back label's proportional place
    std::vector<ItemRowPlace> rows;
    int itemsGap = 0;
    int spacing = 0;        // separation included
    int pitch = 0;
};

// Outlines: title (when visible), then items 1..n.
AlbumLayout layoutAlbumWindow(const AlbumLayoutInput &in);

// The back label keeps its centre at the proportion of the designed 592 x 373 area.
QPoint albumBackPlace(QSize window, QSize back);

} // namespace discora
