/*
 * Builds one album window from the configuration file, lays it out and runs it until the user
 * leaves. The constructor makes the labels first, then ReadConfig fills them and starts the
 * background, and FormResize places the parts from the sizes the labels have by then. Clicks go
 * through itemClick with the main window's sound and activation handlers. ShowAlbum keeps the
 * window on its stack while exec waits in a local event loop that closeEvent ends.
 */
#include "menu/Albums.h"

#include "menu/Accessibility.h"
#include "menu/Commands.h"
#include "menu/Pictures.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>

namespace discora {

TfAlbums::TfAlbums(int album, const MenuStart &start, const ItemClickHandlers &mainWindow, QWidget *parent)
    : MenuPage(parent), m_number(album), m_start(start), m_mainWindow(mainWindow)
{
    setWindowModality(Qt::ApplicationModal);

    const bool missing = !checkConfigFile(m_start.configFileName);

    addBackground();
    m_lblTitle = newLabel(0, QString());
    clearMoveAction(*m_lblTitle); // moving over it leaves the highlight where it is
    m_lblBack = newLabel(-1, QStringLiteral("\u00AB\u00AB\u00AB "));
    m_lblBack->setFontSpec(QStringLiteral("Times New Roman"), 24, true, false);
    m_lblBack->setCursor(Qt::PointingHandCursor);
    addFirstItemLabel();
    addFirstBullet();
    setItemsGap(m_start.screen.itemsGap);

    // The labels must exist by now: ReadConfig sets their fonts and texts through the pointers,
    // and the lines after it use the m_cfg it fills.
    ReadConfig();

    setBackColour(m_cfg.backColour);
    setWindowTitle(m_lblTitle->text());
    if (m_cfg.keyboardNavigation)
        enableNavigation({m_lblBack});
    describeAlbum(*this);
    // Queued, so the close arrives once an event loop runs: called straight from here it would
    // find m_loop null, and the loop that exec starts later would not be ended by it.
    if (missing)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfAlbums::ReadConfig()
{
    const platform::IniFile ini(m_start.configFileName);
    m_cfg = readAlbumConfig(ini, m_number, m_start);
    startBackground();

    registerFontFile(m_cfg.itemsFontFile);
    registerFontFile(m_cfg.titleFontFile);

    m_lblTitle->setFontSpec(m_cfg.titleFont, m_cfg.titleSize, m_cfg.titleStyle.bold, m_cfg.titleStyle.italic);
    m_lblTitle->setFontColour(m_cfg.titleColour);
    makeClickable(*m_lblBack, [this] { lblBackClick(); }, m_cfg.specialColour);

    m_lblTitle->setText(m_cfg.title);
    setUpItem(*lblItem(1), 1, m_cfg.captions[1]);

    outlineItem(1);
    if (m_cfg.titleOutline)
        setTitleOutline(makeOutline(*m_lblTitle, m_cfg.titleOutlineColour));

    addItemRows();
    addItalicBlanks();
    loadBackground();
    makeBullets(BulletFallback::FirstItem);
    reportPictureErrors(); // before the album is shown
}

void TfAlbums::FormResize()
{
    if (!m_lblTitle)
        return;
    placeBackground();

    AlbumLayoutInput in;
    // Copies just the shared item column part into the input; the lines below add the window, the
    // title and the back label.
    static_cast<ItemColumnInput &>(in) = itemColumn();
    in.window = size();
    in.title = m_lblTitle->size();
    in.back = m_lblBack->size();
    in.showTitle = m_cfg.showTitle;
    const AlbumLayout out = layoutAlbumWindow(in);
    setItemsGap(out.itemsGap);
    buildVisibleRows(out.rows);

    m_lblTitle->move(out.title);
    if (!out.titleVisible)
        m_lblTitle->setVisible(false);
    else if (m_cfg.titleOutline)
        PlaceOutline(*m_lblTitle, titleOutline(), m_cfg.titleOutlineWidth);
    m_lblBack->move(out.back);
    const int bottom = placeItems(out.rows);
    m_lblBack->raise();
    setContentBottom(bottom);
}

void TfAlbums::lblClick(PaintedControl &sender)
{
    ItemClickHandlers handlers;
    handlers.showText = [this](const QString &path, const QString &title) {
        if (showText)
            showText(path, title, m_cfg.textParams);
    };
    handlers.appActivate = m_mainWindow.appActivate;
    handlers.stopSound = m_mainWindow.stopSound;
    // showAlbum stays empty, so "<album2>" is no reference here and goes to the player like other
    // text. value() gives an empty text for a tag outside the list.
    itemClick(m_cfg.player, m_cfg.files.value(sender.tag()), handlers);
    emit changed();
}

void TfAlbums::lblBackClick()
{
    close();
}

void TfAlbums::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        lblBackClick();
    else
        MenuPage::keyPressEvent(event);
}

void TfAlbums::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_loop)
        m_loop->quit();
}

int TfAlbums::exec()
{
    showOnScreen();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    // The loop dies with this call, so the pointer is cleared before a later closeEvent could use
    // it.
    m_loop = nullptr;
    return 1;
}

void ShowAlbum(int album, const MenuStart &start, const ItemClickHandlers &mainWindow,
               std::function<void(const QString &, const QString &, const TTextParameters &)> showText,
               const std::function<void(MenuPage &)> &watch)
{
    TfAlbums window(album, start, mainWindow);
    window.showText = std::move(showText);
    if (watch)
        watch(window);
    window.exec();
}

} // namespace discora
