#include "installer/Main.h"
#include "installer/TemporaryCopy.h"
#include "installer/UsualFunctions.h"

#include "platform/Accessibility.h"
#include "platform/IniFile.h"
#include "shared/IniSchema.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <exception>

namespace tarvik {

namespace {

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

} // namespace

QPoint installWindowPlace(const QSize &screen, bool hasTaskbar, const QRect &taskbar, const QSize &window)
{
    // A bar along a side edge leaves the whole height free.
    const int barHeight = hasTaskbar && taskbar.width() >= screen.width() ? taskbar.height() : 0;
    return QPoint((screen.width() - window.width()) / 2, (screen.height() - barHeight - window.height()) / 2);
}

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TfInstall::TfInstall(const QString &iniFolder, QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(492, 183);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);

    auto label = [this](int x, int y, int w, int h) {
        auto *l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(x, y, w, h);
        return l;
    };
    m_imgIcon = label(10, 10, 32, 32);
    m_lblInfo = label(55, 10, 421, 39);
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblText = label(10, 58, 151, 13);
    m_edDirectory = new QLineEdit(this);
    m_edDirectory->setGeometry(10, 75, 386, 21);
    m_lblText->setBuddy(m_edDirectory); // names the field for screen readers
    m_btnBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    m_btnBrowse->setGeometry(405, 73, 75, 25);
    m_lblAbout = label(10, 120, 317, 13);
    m_lblAbout->setText(QStringLiteral("%1 v1.0         \u00a9 2002").arg(ApplicationTitle));
    m_lblLink = new ClickLabel(this);
    {
        // Given before its text: a description asked for earlier would be kept.
        platform::AccessibleTraits traits;
        traits.role = QAccessible::Link;
        traits.name = [link = m_lblLink] { return link->text(); };
        traits.press = [link = m_lblLink] { emit link->clicked(); };
        platform::setAccessibleTraits(*m_lblLink, std::move(traits));
    }
    m_lblLink->setTextFormat(Qt::PlainText);
    m_lblLink->setGeometry(365, 120, 113, 13);
    m_lblLink->setText(MakerWebAddress);
    m_lblLink->setCursor(Qt::PointingHandCursor);
    QFont linkFont = f;
    linkFont.setUnderline(true);
    m_lblLink->setFont(linkFont);
    QPalette linkPalette = m_lblLink->palette();
    // Greyed like the rest while an installation runs.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        linkPalette.setColor(group, QPalette::WindowText, linkPalette.color(group, QPalette::Highlight));
    m_lblLink->setPalette(linkPalette);
    m_lblLink->adjustSize(); // sized to the address, like the other labels
    m_bevel1 = new QFrame(this);
    m_bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_bevel1->setGeometry(10, 140, 471, 2);
    m_btnExit = new QPushButton(QStringLiteral("&Exit"), this);
    m_btnExit->setGeometry(10, 150, 75, 25);
    m_lblStatus = label(125, 155, 50, 13);
    QFont bold = f;
    bold.setBold(true);
    m_lblStatus->setFont(bold);
    m_btnInstall = new QPushButton(QStringLiteral("&Install"), this);
    m_btnInstall->setGeometry(405, 150, 75, 25);
    m_btnInstall->setDefault(true);

    setTabOrder(m_edDirectory, m_btnBrowse);
    setTabOrder(m_btnBrowse, m_btnExit);
    setTabOrder(m_btnExit, m_btnInstall);
    m_edDirectory->setFocus();

    connect(m_btnBrowse, &QPushButton::clicked, this, &TfInstall::btnBrowseClick);
    connect(m_btnExit, &QPushButton::clicked, this, &TfInstall::btnExitClick);
    connect(m_btnInstall, &QPushButton::clicked, this, &TfInstall::btnInstallClick);
    connect(m_lblLink, &ClickLabel::clicked, this, &TfInstall::lblLinkClick);

    FormCreate(iniFolder);
}

TfInstall::~TfInstall()
{
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void TfInstall::FormCreate(const QString &iniFolder)
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DriveCDIcon);
    m_imgIcon->setPixmap(icon.pixmap(32, 32));
    m_lblStatus->clear();

    QRect bar;
    const bool hasBar = GetTaskbarRect(bar);
    move(installWindowPlace(QSize(platform::screenWidth(), platform::screenHeight()), hasBar, bar,
                            frameGeometry().size()));

    m_installerFolder = iniFolder;
    if (!endsWithSeparator(m_installerFolder))
        m_installerFolder += u'/';
    // "TARVIK.INI" on a disk copied from Windows.
    m_iniFileName = platform::diskPath(m_installerFolder + ConfigFileName);
    if (!QFileInfo(m_iniFileName).isFile()) {
        platform::messageBox(QStringLiteral("%1 not found").arg(m_iniFileName), QStringLiteral("Config file not found"),
                             platform::MsgIcon::Error);
        m_terminate = true;
    }

    const platform::IniFile ini(m_iniFileName, platform::IniFile::kInstallerValueCap);
    m_title = suite::ini::readText(ini, suite::ini::installer::kSection, suite::ini::installer::kTitle);

    setWindowTitle(m_title + QStringLiteral(" Setup"));
    m_lblText->setText(QStringLiteral("Select the folder to install ") + m_title + QStringLiteral(" in :"));
    m_lblText->adjustSize();
    m_lblInfo->setText(QStringLiteral("This will install ") + m_title
                     + QStringLiteral(" in your computer and will create an icon for launch the menu in your "
                                      "desktop. If you want to uninstall it later, simply delete the installation "
                                      "folder."));

    // The home folder stands where the system drive's root stood.
    QString home = QDir::homePath();
    if (!home.endsWith(u'/'))
        home += u'/';
    m_edDirectory->setText(home + installFolderName(m_title));
}

void TfInstall::btnBrowseClick()
{
    QString folder;
    if (!BrowseForFolder(this, QStringLiteral("Select the folder to install the files in:"), folder,
                         pickerStartFolder(m_edDirectory->text(), QDir::homePath())))
        return;
    if (!endsWithSeparator(folder))
        folder += u'/';
    m_edDirectory->setText(folder + installFolderName(m_title));
}

void TfInstall::btnExitClick()
{
    close();
}

void TfInstall::lblLinkClick()
{
    OpenURL(m_lblLink->text());
}

void TfInstall::SetStatus(const QString &msg)
{
    m_lblStatus->setText(msg);
    m_lblStatus->adjustSize();
    m_lblStatus->move((frameGeometry().width() - m_lblStatus->width()) / 2, m_lblStatus->y());
    repaint();
}

void TfInstall::reject()
{
    // Escape, like the Exit button, but not while an installation runs.
    if (m_installing && !m_finished)
        return;
    QDialog::reject();
}

void TfInstall::closeEvent(QCloseEvent *event)
{
    // Once started, an installation runs to its outcome.
    if (m_installing && !m_finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfInstall::btnInstallClick()
{
    if (m_installing)
        return;
    const QString typed = m_edDirectory->text();
    // An empty field would mean the file system's root: ask for a folder instead.
    if (typed.trimmed().isEmpty()) {
        ShowIOError(3);
        m_edDirectory->setFocus();
        return;
    }
    m_installing = true;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
    m_lblStatus->setEnabled(true);
    repaint();
    SetStatus(QStringLiteral("Copying files..."));

    // A relative folder lies below home, never on the disk being installed from.
    InstallJob job;
    job.title = m_title;
    job.iniFile = m_iniFileName;
    job.installerFolder = m_installerFolder;
    job.destination = destinationFolder(typed, QDir::homePath());
    job.volumeRoots = volumeRoots();
    job.owner = this;
    InstallHooks hooks;
    hooks.status = [this](const QString &msg) { SetStatus(msg); };
    hooks.askForDisk = [](const QString &name) {
        return platform::messageBox(QStringLiteral("Please change to the disk which contains \"%1\"").arg(name),
                                    QStringLiteral("Disk change"), platform::MsgIcon::None,
                                    platform::MsgButtons::OkCancel)
            == platform::IdOk;
    };
    hooks.message = [](const QString &text, const QString &caption, platform::MsgIcon icon) {
        platform::messageBox(text, caption, icon);
    };
    hooks.ask = [](const QString &text, const QString &caption) {
        return platform::messageBox(text, caption, platform::MsgIcon::Warning, platform::MsgButtons::YesNo,
                                    platform::IdNo)
            == platform::IdYes;
    };

    try {
        if (runInstall(job, hooks) == InstallOutcome::Declined) {
            // Nothing was written: the user may choose another folder.
            backToReady();
            return;
        }
    } catch (const std::exception &e) {
        platform::messageBox(withFullStop(QString::fromLocal8Bit(e.what())), ApplicationTitle,
                             platform::MsgIcon::Error);
    }
    m_finished = true;
    close();
}

void TfInstall::backToReady()
{
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(true);
    SetStatus(QString());
    m_installing = false;
    // The closed box hands the focus nowhere where no window manager runs.
    activateWindow();
    m_edDirectory->setFocus();
    m_edDirectory->selectAll();
}

int runInstaller(QApplication &app)
{
    // Copies left by installers that were killed or lost their display.
    removeStaleCopies(temporaryBases());
    QString diskFolder = platform::programFolder();
    QString copyFolder; // the private folder this process runs from, when it is a copy
    if (qEnvironmentVariableIsSet(DiskFolderVariable)) {
        diskFolder = qEnvironmentVariable(DiskFolderVariable);
        qunsetenv(DiskFolderVariable); // not handed on to what we start
        if (isTemporaryCopy(platform::programFolder())) {
            copyFolder = platform::programFolder();
            claimTemporaryCopy(copyFolder);
            removeAtForcedQuit(copyFolder);
        }
    } else {
        // Run from a folder that links to the disk's files (a disk mounted without the
        // right to run programs): the disk is where Tarvik.ini really lies.
        const QFileInfo config(platform::diskPath(diskFolder + ConfigFileName));
        if (config.isSymLink() && config.exists())
            diskFolder = config.canonicalPath() + u'/';
        const platform::IniFile ini(config.filePath(), platform::IniFile::kInstallerValueCap);
        // Disk 1 must be free to leave the drive: run from a copy. Should no copy
        // start, the installation still runs from the disk (Cancel, or a second drive).
        if (asksForDiskChange(ini)) {
            const QString own = platform::programFolder();
            QString program = QCoreApplication::applicationFilePath();
            // Started through the dynamic loader, the process's file is the loader.
            if (QFileInfo(program).absolutePath() + u'/' != own)
                program = platform::diskPath(own + QCoreApplication::applicationName());
            const QString copy = makeTemporaryCopy(program, temporaryBases());
            if (!copy.isEmpty()) {
                if (startTemporaryCopy(copy, QFileInfo(program).fileName(), diskFolder))
                    return 0;
                removeTemporaryCopy(copy);
            }
        }
    }

    // The current folder stays where the user started us: making it the disk would
    // keep the disk busy when the next one is asked for.
    int result = 1;
    {
        TfInstall window(diskFolder);
        if (!window.terminateRequested()) {
            window.show();
            window.activateWindow();
            result = app.exec();
        }
    }
    // Also after a quit signal: main returns through here.
    if (!copyFolder.isEmpty())
        removeTemporaryCopy(copyFolder);
    return result;
}

} // namespace tarvik
