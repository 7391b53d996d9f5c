#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace discora {

class MenuPage;

// Keeps a file that says what the menu's pages show, for end-to-end runs and
// diagnostics: whenever a watched page reports a change, the state lines of the page on
// top (the one watched last that is still open and visible) replace the file's content,
// so an album's file is not overwritten by the main window behind it. When the page on
// top goes away, the one below writes again. The pages themselves write nothing.
class StateFile : public QObject
{
    Q_OBJECT
public:
    // An empty path writes nothing.
    explicit StateFile(QString path, QObject *parent = nullptr);

    // The file named by DISCORA_STATE_FILE, empty when it is not set.
    static QString pathFromEnvironment();

    // Watches a page; the page watched last is on top until it is destroyed.
    void watch(MenuPage &page);

private:
    void writeTop();

    QString m_path;
    QList<QPointer<MenuPage>> m_pages;
};

} // namespace discora
