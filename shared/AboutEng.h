#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace suite {

// What each program puts into its about box.
struct AboutValues
{
    int majorVersion = 1;
    int minorVersion = 0;
    QString versionSuffix;
    QString years;   // "2002", "2001-2002"
    QString author;  // follows the years on the copyright line
    QString email;   // without "mailto:"
    QString web;     // a complete address with its scheme
};

// "Version %d.%.2d%s": the minor number has at least two digits.
QString formatVersion(int major, int minor, const QString &suffix);
// The copyright line: "© <years> <author>".
QString formatAuthorLine(const QString &years, const QString &author);

// A read-only field drawn as a link; a left click on it is reported as clicked().
class LinkEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LinkEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TfAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfAbout(const AboutValues &values, QWidget *owner = nullptr);

    void edEmailClick();
    void edWWWClick();

    QFrame *Bevel;
    QLabel *imgIcon;
    QLabel *lblName;
    QLabel *lblVersion;
    QLabel *lblAuthor;
    QLabel *lblEmail;
    LinkEdit *edEmail;
    QLabel *lblWWW;
    LinkEdit *edWWW;
    QLabel *lblSendEMail;
    QLabel *lblInfo;
    QLabel *lblResponsibility;
    QPushButton *btnOK;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate(const AboutValues &values);
};

// Creates the dialog, shows it modally and frees it when it has closed.
void showAboutDialog(const AboutValues &values, QWidget *owner);

} // namespace suite
