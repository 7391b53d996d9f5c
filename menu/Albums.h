#pragma once
#include "menu/Commands.h"
#include "menu/Config.h"
#include "menu/Layout.h"
#include "menu/MenuPage.h"

#include <functional>

namespace discora {

// A second full-screen menu page, album N of the configuration file, read afresh at
// each opening. Escape or the back label closes it.
class TfAlbums : public MenuPage
{
    Q_OBJECT
public:
    // mainWindow: the main window's activation handler, called after a failed start,
    // and its sound, stopped for a started program.
    TfAlbums(int album, const MenuStart &start, const ItemClickHandlers &mainWindow, QWidget *parent = nullptr);

    // Shows a text file; replaceable so the window can be tested alone.
    std::function<void(const QString &path, const QString &title, const TTextParameters &)> showText;

    // Runs the window until it is closed.
    int exec();

    const AlbumConfig &config() const { return m_cfg; }
    PaintedLabel *lblTitle() const { return m_lblTitle; }
    PaintedLabel *lblBack() const { return m_lblBack; }

    void lblClick(PaintedControl &sender) override;
    void lblBackClick();

protected:
    void FormResize() override;
    const PageConfig &page() const override { return m_cfg; }
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ReadConfig();

    int m_number;
    AlbumConfig m_cfg;
    MenuStart m_start;
    ItemClickHandlers m_mainWindow;
    PaintedLabel *m_lblTitle = nullptr;
    PaintedLabel *m_lblBack = nullptr;
    QEventLoop *m_loop = nullptr;
};

// Opens album N modally and returns when the user leaves it.
// watch, when set, is handed the window before it is shown.
void ShowAlbum(int album, const MenuStart &start, const ItemClickHandlers &mainWindow,
               std::function<void(const QString &, const QString &, const TTextParameters &)> showText,
               const std::function<void(MenuPage &)> &watch);

} // namespace discora
