#pragma once
#include <QObject>
#include <QString>

namespace discora {

class MenuPage;

// Keeps a file that says what the menu's pages show, for end-to-end runs and
// diagnostics: whenever a watched page reports a change while it is visible, its state
// lines replace the file's content. The pages themselves write nothing.
class StateFile : public QObject
{
    Q_OBJECT
public:
    // An empty path writes nothing.
    explicit StateFile(QString path, QObject *parent = nullptr);

    // The file named by DISCORA_STATE_FILE, empty when it is not set.
    static QString pathFromEnvironment();

    void watch(MenuPage &page);

private:
    void write(const MenuPage &page) const;

    QString m_path;
};

} // namespace discora
