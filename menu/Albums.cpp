#include "menu/Albums.h"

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

    bool missing = false;
    if (!QFileInfo(m_start.configFileName).isFile()) {
        platform::messageBox(QStringLiteral("%1 not found").arg(m_start.configFileName),
                             QStringLiteral("Config file not found"), platform::MsgIcon::Error);
        missing = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    m_imgBackground = newPicture(0);
    m_imgBackground->setCenter(true);
    m_imgBackground->setOnMouseMove(formMouseMoveHandler());
    m_lblTitle = newLabel(0, QString());
    m_lblBack = newLabel(-1, QStringLiteral("\u00AB\u00AB\u00AB "));
    m_lblBack->setFontSpec(QStringLiteral("Times New Roman"), 24, true, false);
    m_lblBack->setCursor(Qt::PointingHandCursor);
    m_items = {nullptr, newLabel(1, QString())};
    m_bullets = {nullptr, newPicture(1)};
    m_bullets[1]->setStretch(true);
    m_bullets[1]->resize(25, 25);
    m_bullets[1]->setCursor(Qt::PointingHandCursor);
    m_itemsGap = m_start.screen.itemsGap;

    ReadConfig();

    setBackColour(m_cfg.backColor);
    setWindowTitle(m_lblTitle->text());
    if (missing)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

TColor TfAlbums::outlineColourFor(int k) const
{
    return m_cfg.files.value(k).isEmpty() ? m_cfg.specialOutlineColor : m_cfg.itemsOutlineColor;
}

void TfAlbums::ReadConfig()
{
    const platform::IniFile ini(m_start.configFileName);
    m_cfg = readAlbumConfig(ini, m_number, m_start);

    registerFontFile(m_cfg.itemsFontFile);
    registerFontFile(m_cfg.titleFontFile);

    PaintedLabel *item1 = m_items[1];
    item1->setFontSpec(m_cfg.itemsFont, m_cfg.itemsSize, m_cfg.itemsStyle.bold, m_cfg.itemsStyle.italic);
    m_lblTitle->setFontSpec(m_cfg.titleFont, m_cfg.titleSize, m_cfg.titleStyle.bold, m_cfg.titleStyle.italic);
    m_lblTitle->setFontColor(m_cfg.titleColor);
    auto onClick = [this](PaintedControl &sender) { lblClick(sender); };
    makeClickable(*m_lblBack, [this](PaintedControl &) { lblBackClick(); }, m_cfg.specialColor);
    makeClickable(*item1, onClick, m_cfg.itemsColor);
    m_bullets[1]->setOnClick(onClick);
    if (m_cfg.files[1].isEmpty())
        makeCaptionOnly(*item1, m_cfg.specialColor);

    m_lblTitle->setText(m_cfg.title);
    item1->setText(m_cfg.captions[1].isEmpty() ? FileTitle(m_cfg.files[1]) : m_cfg.captions[1]);

    if (m_cfg.itemsOutline)
        m_outlines[1] = makeOutline(*item1, outlineColourFor(1));
    if (m_cfg.titleOutline)
        m_outlines[129] = makeOutline(*m_lblTitle, m_cfg.titleOutlineColor);

    m_maxItemWidth = item1->width();
    for (int k = 2; k <= m_cfg.itemCount; ++k)
        AddItemLabel(m_cfg.captions[k], k);

    addItalicBlanks();

    if (!m_cfg.backgroundImage.isEmpty())
        m_imgBackground->setPicture(loadPicture(m_cfg.backgroundImage));
    m_imgBackground->setStretch(m_cfg.expandBackground);

    PaintedPicture *bullet1 = m_bullets[1];
    m_bullets.resize(m_cfg.itemCount + 1);
    if (!m_cfg.useBullets) {
        bullet1->setVisible(false);
        return;
    }
    const QImage def = loadPicture(m_cfg.defaultBullet);
    bullet1->resize(def.size());
    bullet1->setTransparent(m_cfg.transparentBullets);
    bullet1->setPicture(pictureFileExists(m_cfg.bullets[1]) ? loadPicture(m_cfg.bullets[1]) : def);
    if (m_cfg.files[1].isEmpty())
        bullet1->setVisible(false);
    for (int k = 2; k <= m_cfg.itemCount; ++k) {
        if (m_cfg.files[k].isEmpty())
            continue;
        // Without a picture of its own an item shows what item 1 shows.
        const QImage own = pictureFileExists(m_cfg.bullets[k]) ? loadPicture(m_cfg.bullets[k]) : bullet1->picture();
        m_bullets[k] = newBullet(k, def.size(), m_cfg.transparentBullets, own, onClick);
    }
}

void TfAlbums::AddItemLabel(const QString &caption, int k)
{
    PaintedLabel *label = newLabel(k, caption);
    label->setFontSpec(m_cfg.itemsFont, m_cfg.itemsSize, m_cfg.itemsStyle.bold, m_cfg.itemsStyle.italic);
    if (!m_cfg.files[k].isEmpty())
        makeClickable(*label, [this](PaintedControl &sender) { lblClick(sender); }, m_cfg.itemsColor);
    else
        makeCaptionOnly(*label, m_cfg.specialColor);
    if (caption.isEmpty())
        label->setText(FileTitle(m_cfg.files[k]));
    if (m_cfg.itemsOutline)
        m_outlines[k] = makeOutline(*label, outlineColourFor(k));
    m_maxItemWidth = std::max(m_maxItemWidth, label->width());
    m_items.append(label);
}

void TfAlbums::FormResize()
{
    if (!m_lblTitle)
        return;
    m_imgBackground->setGeometry(0, 0, width(), height());
    if (m_cfg.mosaicBackground)
        MosaicImage(*m_imgBackground);

    AlbumLayoutInput in;
    in.window = size();
    in.title = m_lblTitle->size();
    in.back = m_lblBack->size();
    in.bullet = m_bullets[1]->size();
    for (int k = 1; k <= m_cfg.itemCount; ++k)
        in.rows.push_back({m_items[k]->size(), k >= 2 && m_bullets.value(k)});
    in.itemsSeparation = m_cfg.itemsSeparation;
    in.maxItemWidth = m_maxItemWidth;
    in.itemsGap = m_itemsGap;
    in.useBullets = m_cfg.useBullets;
    in.showTitle = m_cfg.showTitle;
    const AlbumLayout out = layoutAlbumWindow(in);
    m_itemsGap = out.itemsGap;

    m_lblTitle->move(out.title);
    if (!out.titleVisible)
        m_lblTitle->setVisible(false);
    else if (m_cfg.titleOutline)
        PlaceOutline(*m_lblTitle, m_outlines[129], m_cfg.titleOutlineWidth);
    m_lblBack->move(out.back);
    int bottom = height();
    for (int k = 1; k <= m_cfg.itemCount; ++k) {
        const ItemRowPlace &row = out.rows[size_t(k - 1)];
        m_items[k]->move(row.label);
        if (PaintedPicture *b = m_bullets.value(k))
            b->move(row.bullet);
        if (m_cfg.itemsOutline)
            PlaceOutline(*m_items[k], m_outlines[k], m_cfg.itemsOutlineWidth);
        bottom = std::max(bottom, m_items[k]->geometry().bottom() + 1 + 15);
    }
    m_lblBack->raise();
    setContentBottom(bottom);
}

TColor TfAlbums::restingColour(const PaintedControl &label) const
{
    return label.tag() == -1 ? m_cfg.specialColor : m_cfg.itemsColor;
}

TColor TfAlbums::hoverColour(const PaintedControl &label) const
{
    return label.tag() == -1 ? m_cfg.specialHoverColor : m_cfg.itemsHoverColor;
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
    ItemClick(m_cfg.player, m_cfg.files.value(sender.tag()), handlers);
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
    m_loop = nullptr;
    return 1;
}

void ShowAlbum(int album, const MenuStart &start, const ItemClickHandlers &mainWindow,
               std::function<void(const QString &, const QString &, const TTextParameters &)> showText)
{
    TfAlbums window(album, start, mainWindow);
    window.showText = std::move(showText);
    window.exec();
}

} // namespace discora
