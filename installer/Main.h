#pragma once
#include "installer/Install.h"
#include "platform/Paths.h"
#include "shared/IniSchema.h"

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QApplication;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tarvik {

// The maker's web address shown under the folder field.
inline const QString MakerWebAddress = QStringLiteral("www.discora.example");
inline const QString ConfigFileName = suite::ini::installer::kFileName;
// Where the window goes: centred on the screen, vertically in the height a task bar
// along the top or bottom edge leaves free (a bar along a side edge takes no height).
QPoint installWindowPlace(const QSize &screen, bool hasTaskbar, const QRect &taskbar, const QSize &window);
// A failure's own message as the outcome box shows it.
QString withFullStop(const QString &message);

class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TfInstall : public QDialog
{
    Q_OBJECT
public:
    // iniFolder: where "Tarvik.ini" lies, with or without a trailing separator.
    explicit TfInstall(const QString &iniFolder = platform::programFolder(), QWidget *parent = nullptr);
    ~TfInstall() override;

    // The configuration file was missing: the program ends without its window.
    bool terminateRequested() const { return m_terminate; }
    QString iniFileName() const { return m_iniFileName; }
    QString title() const { return m_title; }

    void btnBrowseClick();
    void btnInstallClick();
    void btnExitClick();
    void lblLinkClick();
    void SetStatus(const QString &msg);

    QLabel *imgIcon;
    QLabel *lblInfo;
    QLabel *lblText;
    QLineEdit *edDirectory;
    QPushButton *btnBrowse;
    QLabel *lblAbout;
    ClickLabel *lblLink;
    QFrame *Bevel1;
    QPushButton *btnExit;
    QLabel *lblStatus;
    QPushButton *btnInstall;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(const QString &iniFolder);

    QString m_installerFolder;
    QString m_iniFileName;
    QString m_title;
    bool m_terminate = false;
    bool m_installing = false;
    bool m_finished = false;
    bool m_cursorSet = false;
};

// The program body: the window, then the message loop until it closes.
int runInstaller(QApplication &app);

} // namespace tarvik
