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

// The column of item rows both windows have, and what places it.
struct ItemColumnInput
{
    QSize bullet;           // imgBullet: the size every bullet has (its design size when bullets are off)
    std::vector<ItemRowSize> rows;   // items 1..n
    int itemsSeparation = 0;         // FItemsSeparation
    int maxItemWidth = 0;            // FMaxItemWidth
    int itemsGap = 0;                // FItemsGap as it stands
    bool useBullets = false;
};

// Row measures from item 1's text height and the bullet: the row height, the least
// spacing, and how far a text stands below its bullet (negative: above).
struct RowMeasures
{
    int textHeight = 0;
    int rowHeight = 0;
    int minGap = 1;
    int shift = 0;
};
RowMeasures rowMeasures(const ItemColumnInput &in);

// Where the title stands and how far apart the rows are, for the room left to the rows
// once the title block and the bottom line are taken off.
struct RowSpread
{
    int titleTop = 15;
    int gap = 0;    // separation included
    int pitch = 0;  // from one row's top to the next
};
RowSpread spreadRows(int room, const ItemColumnInput &in, const RowMeasures &m);

// Places rows 1..n, row 1's top at top, in a window width wide. bottom, when given,
// gets the lowest edge of the labels and bullets (at least top + text height).
std::vector<ItemRowPlace> placeItemRows(const ItemColumnInput &in, const RowMeasures &m, int windowWidth,
                                        int top, int pitch, int *bottom = nullptr);

// ---- main window ---------------------------------------------------------------

struct MainLayoutInput : ItemColumnInput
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
    int subtitleGap = 0;             // SubtitleGap with the subtitle offset added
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

// The about panel's width: its wider label with the same margin on both sides.
int aboutPanelWidth(int informationLeft, int informationWidth, int aboutProgramLeft, int aboutProgramWidth);

// Outlines, when the window has them: exit (items outline), then title and subtitle
// (title outline, only when the title is visible), items 1..n, then the additional item.
MainLayout layoutMainWindow(const MainLayoutInput &in);

// round(v * 1.75), halves to the even neighbour.
int roundSevenQuarters(int v);

// ---- album window --------------------------------------------------------------

struct AlbumLayoutInput : ItemColumnInput
{
    QSize window;
    QSize title;            // lblTitle
    QSize back;             // lblBack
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
