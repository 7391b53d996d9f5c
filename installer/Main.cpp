#include "installer/Main.h"
#include "installer/UsualFunctions.h"

#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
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

#include <cerrno>
#include <exception>
#include <sys/stat.h>

namespace tarvik {

namespace {

const QString General = QStringLiteral("general");
const QString CopyFailed = QStringLiteral("Error during the copy of the files.\r\rInstallation aborted.");

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

// A configured path as the copy takes it: absolute against the current folder and
// with "." and ".." resolved.
QString expandFileName(const QString &path)
{
    return QDir::cleanPath(platform::absoluteFsPath(path));
}

bool hasPattern(const QString &lastComponent)
{
    return lastComponent.contains(u'*') || lastComponent.contains(u'?');
}

} // namespace

bool SourcePresent(const QString &path)
{
    const qsizetype star = path.indexOf(QLatin1String("*.*"));
    if (star >= 0)
        return QFileInfo(platform::toFsPath(path.left(star))).isDir();
    const QString fs = platform::toFsPath(path);
    const qsizetype slash = fs.lastIndexOf(u'/');
    // Other patterns cannot name an existing file; their folder is what the disk holds.
    if (hasPattern(fs.mid(slash + 1)))
        return QFileInfo(slash < 0 ? QStringLiteral(".") : fs.left(slash + 1)).isDir();
    return QFileInfo::exists(fs);
}

QString DiskPromptName(const QString &path)
{
    const qsizetype star = path.indexOf(QLatin1String("*.*"));
    if (star >= 0)
        return path.left(star);
    qsizetype cut = -1;
    for (const QChar sep : {u'/', u'\\', u':'})
        cut = std::max(cut, path.lastIndexOf(sep));
    return path.mid(cut + 1);
}

QPoint installWindowPlace(const QSize &screen, bool hasTaskbar, const QRect &taskbar, const QSize &window)
{
    // A bar along a side edge leaves the whole height free.
    const int barHeight = hasTaskbar && taskbar.width() >= screen.width() ? taskbar.height() : 0;
    return QPoint((screen.width() - window.width()) / 2, (screen.height() - barHeight - window.height()) / 2);
}

QString launcherFileName(const QString &title)
{
    // The title comes from the disk: separators would place the launcher elsewhere,
    // a leading dot would hide it.
    QString name = title;
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    name.replace(QChar(0), u'_');
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    name.remove(0, dots);
    if (name.trimmed().isEmpty())
        name = MenuProgramName;
    return name + QStringLiteral(".desktop");
}

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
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
    imgIcon = label(10, 10, 32, 32);
    lblInfo = label(55, 10, 421, 39);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText = label(10, 58, 151, 13);
    edDirectory = new QLineEdit(this);
    edDirectory->setGeometry(10, 75, 386, 21);
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    btnBrowse->setGeometry(405, 73, 75, 25);
    lblAbout = label(10, 120, 317, 13);
    lblAbout->setText(QStringLiteral("%1 v1.0         \u00a9 2002").arg(ApplicationTitle));
    lblLink = new TClickLabel(this);
    lblLink->setTextFormat(Qt::PlainText);
    lblLink->setGeometry(365, 120, 113, 13);
    lblLink->setText(MakerWebAddress);
    lblLink->setCursor(Qt::PointingHandCursor);
    QFont linkFont = f;
    linkFont.setUnderline(true);
    lblLink->setFont(linkFont);
    QPalette linkPalette = lblLink->palette();
    // Greyed like the rest while an installation runs.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        linkPalette.setColor(group, QPalette::WindowText, linkPalette.color(group, QPalette::Highlight));
    lblLink->setPalette(linkPalette);
    lblLink->adjustSize(); // sized to the address, like the other labels
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(10, 140, 471, 2);
    btnExit = new QPushButton(QStringLiteral("&Exit"), this);
    btnExit->setGeometry(10, 150, 75, 25);
    lblStatus = label(125, 155, 50, 13);
    QFont bold = f;
    bold.setBold(true);
    lblStatus->setFont(bold);
    btnInstall = new QPushButton(QStringLiteral("&Install"), this);
    btnInstall->setGeometry(405, 150, 75, 25);
    btnInstall->setDefault(true);

    setTabOrder(edDirectory, btnBrowse);
    setTabOrder(btnBrowse, btnExit);
    setTabOrder(btnExit, btnInstall);
    edDirectory->setFocus();

    connect(btnBrowse, &QPushButton::clicked, this, &TfInstall::btnBrowseClick);
    connect(btnExit, &QPushButton::clicked, this, &TfInstall::btnExitClick);
    connect(btnInstall, &QPushButton::clicked, this, &TfInstall::btnInstallClick);
    connect(lblLink, &TClickLabel::clicked, this, &TfInstall::lblLinkClick);

    FormCreate(iniFolder);
}

TfInstall::~TfInstall()
{
    if (FCursorSet)
        QApplication::restoreOverrideCursor();
}

void TfInstall::FormCreate(const QString &iniFolder)
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DriveCDIcon);
    imgIcon->setPixmap(icon.pixmap(32, 32));
    lblStatus->clear();

    QRect bar;
    const bool hasBar = GetTaskbarRect(bar);
    move(installWindowPlace(QSize(platform::screenWidth(), platform::screenHeight()), hasBar, bar,
                            frameGeometry().size()));

    FIniFileName = iniFolder;
    if (!endsWithSeparator(FIniFileName))
        FIniFileName += u'/';
    FIniFileName += ConfigFileName;
    if (!QFileInfo(FIniFileName).isFile()) {
        platform::messageBox(QStringLiteral("%1 not found").arg(FIniFileName), QStringLiteral("Config file not found"),
                             platform::MsgIcon::Error);
        FTerminate = true;
    }

    const platform::IniFile ini(FIniFileName, platform::IniFile::kInstallerValueCap);
    FTitle = ini.readString(General, QStringLiteral("Title"), QStringLiteral("<Error>"));

    setWindowTitle(FTitle + QStringLiteral(" Setup"));
    lblText->setText(QStringLiteral("Select the folder to install ") + FTitle + QStringLiteral(" in :"));
    lblText->adjustSize();
    lblInfo->setText(QStringLiteral("This will install ") + FTitle
                     + QStringLiteral(" in your computer and will create an icon for launch the menu in your "
                                      "desktop. If you want to uninstall it later, simply delete the installation "
                                      "folder."));

    // The home folder stands where the system drive's root stood.
    QString home = QDir::homePath();
    if (!home.endsWith(u'/'))
        home += u'/';
    edDirectory->setText(home + FTitle);
}

void TfInstall::btnBrowseClick()
{
    QString folder;
    if (!BrowseForFolder(this, QStringLiteral("Select the folder to install the files in:"), folder))
        return;
    if (!endsWithSeparator(folder))
        folder += u'/';
    edDirectory->setText(folder + FTitle);
}

void TfInstall::btnExitClick()
{
    close();
}

void TfInstall::lblLinkClick()
{
    OpenURL(lblLink->text());
}

void TfInstall::SetStatus(const QString &msg)
{
    lblStatus->setText(msg);
    lblStatus->adjustSize();
    lblStatus->move((frameGeometry().width() - lblStatus->width()) / 2, lblStatus->y());
    repaint();
}

void TfInstall::reject()
{
    // Escape, like the Exit button, but not while an installation runs.
    if (FInstalling && !FFinished)
        return;
    QDialog::reject();
}

void TfInstall::closeEvent(QCloseEvent *event)
{
    // Once started, an installation runs to its outcome.
    if (FInstalling && !FFinished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfInstall::btnInstallClick()
{
    if (FInstalling)
        return;
    const QString typed = edDirectory->text();
    // An empty field would mean the file system's root: ask for a folder instead.
    if (typed.trimmed().isEmpty()) {
        ShowIOError(3);
        edDirectory->setFocus();
        return;
    }
    FInstalling = true;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorSet = true;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
    lblStatus->setEnabled(true);
    repaint();
    SetStatus(QStringLiteral("Copying files..."));

    // Made absolute so the launcher does not depend on where the installer ran.
    QString destination = expandFileName(typed);
    if (!destination.endsWith(u'/'))
        destination += u'/';

    try {
        install(destination);
    } catch (const std::exception &e) {
        platform::messageBox(withFullStop(QString::fromLocal8Bit(e.what())), ApplicationTitle,
                             platform::MsgIcon::Error);
    }
    FFinished = true;
    close();
}

void TfInstall::install(const QString &d)
{
    platform::CopyRequest request;
    request.destination = d;
    request.progressTitle = QStringLiteral("Installing ") + FTitle;
    request.owner = this;

    const platform::IniFile ini(FIniFileName, platform::IniFile::kInstallerValueCap);

    // Only the last level is made: the folder that holds it must be there already.
    const QByteArray fsD = QFile::encodeName(d);
    struct stat st;
    if (::stat(fsD.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (::mkdir(fsD.constData(), 0777) != 0) {
            ShowIOError(ioErrorCode(errno));
            return;
        }
    }

    request.source = expandFileName(ini.readString(General, QStringLiteral("Menu Folder"), QStringLiteral("<Error>")))
                     + QStringLiteral("/*.*");
    if (platform::copyFiles(request) != 0) {
        platform::messageBox(CopyFailed, ApplicationTitle, platform::MsgIcon::Error);
        return;
    }

    const int count = ini.readInteger(General, QStringLiteral("File Count"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        const QString source = expandFileName(ini.readString(General, QStringLiteral("File") + n, QStringLiteral("<Error>")));
        if (ini.readBool(General, QStringLiteral("ChangeCD") + n, false)) {
            for (;;) {
                const int answer = platform::messageBox(
                    QStringLiteral("Please change to the disk which contains \"%1\"").arg(DiskPromptName(source)),
                    QStringLiteral("Disk change"), platform::MsgIcon::None, platform::MsgButtons::OkCancel);
                if (answer != platform::IdOk) {
                    platform::messageBox(QStringLiteral("Installation aborted!"), ApplicationTitle,
                                         platform::MsgIcon::Error);
                    return;
                }
                if (SourcePresent(source))
                    break;
            }
        }
        request.source = source;
        if (platform::copyFiles(request) != 0) {
            platform::messageBox(CopyFailed, ApplicationTitle, platform::MsgIcon::Error);
            return;
        }
    }

    SetStatus(QStringLiteral("Creating desktop icon..."));
    const QString program = d + MenuProgramName;
    const QString link = GetDesktopFolder() + u'/' + launcherFileName(FTitle);
    if (CreateShortcut(program, d, QString(), program, 0, link, FTitle))
        platform::messageBox(QStringLiteral("Installation successful!"), windowTitle(),
                             platform::MsgIcon::Information);
    else
        platform::messageBox(QStringLiteral("Error creating desktop icon!"), QStringLiteral("Installation error"),
                             platform::MsgIcon::Error);
}

int runInstaller(QApplication &app)
{
    // Paths in the configuration are relative to the disk the installer runs from,
    // which is where it is started from on the disks' home system.
    QDir::setCurrent(platform::programFolder());
    TfInstall window;
    if (window.terminateRequested())
        return 1;
    window.show();
    window.activateWindow();
    return app.exec();
}

} // namespace tarvik
