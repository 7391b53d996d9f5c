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

    QLabel *imgIcon() const { return m_imgIcon; }
    QLabel *lblInfo() const { return m_lblInfo; }
    QLabel *lblText() const { return m_lblText; }
    QLineEdit *edDirectory() const { return m_edDirectory; }
    QPushButton *btnBrowse() const { return m_btnBrowse; }
    QLabel *lblAbout() const { return m_lblAbout; }
    ClickLabel *lblLink() const { return m_lblLink; }
    QPushButton *btnExit() const { return m_btnExit; }
    QLabel *lblStatus() const { return m_lblStatus; }
    QPushButton *btnInstall() const { return m_btnInstall; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_imgIcon = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_lblText = nullptr;
    QLineEdit *m_edDirectory = nullptr;
    QPushButton *m_btnBrowse = nullptr;
    QLabel *m_lblAbout = nullptr;
    ClickLabel *m_lblLink = nullptr;
    QFrame *m_bevel1 = nullptr;
    QPushButton *m_btnExit = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPushButton *m_btnInstall = nullptr;

    void FormCreate(const QString &iniFolder);
    // After an installation that wrote nothing: the window as it was at the start.
    void backToReady();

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
