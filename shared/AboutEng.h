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

    QLabel *imgIcon() const { return m_imgIcon; }
    QLabel *lblName() const { return m_lblName; }
    QLabel *lblVersion() const { return m_lblVersion; }
    QLabel *lblAuthor() const { return m_lblAuthor; }
    QLabel *lblEmail() const { return m_lblEmail; }
    LinkEdit *edEmail() const { return m_edEmail; }
    QLabel *lblWWW() const { return m_lblWWW; }
    LinkEdit *edWWW() const { return m_edWWW; }
    QLabel *lblSendEMail() const { return m_lblSendEMail; }
    QLabel *lblInfo() const { return m_lblInfo; }
    QLabel *lblResponsibility() const { return m_lblResponsibility; }
    QPushButton *btnOK() const { return m_btnOK; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *m_bevel = nullptr;
    QLabel *m_imgIcon = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblAuthor = nullptr;
    QLabel *m_lblEmail = nullptr;
    LinkEdit *m_edEmail = nullptr;
    QLabel *m_lblWWW = nullptr;
    LinkEdit *m_edWWW = nullptr;
    QLabel *m_lblSendEMail = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_lblResponsibility = nullptr;
    QPushButton *m_btnOK = nullptr;

    void FormCreate(const AboutValues &values);
};

// Creates the dialog, shows it modally and frees it when it has closed.
void showAboutDialog(const AboutValues &values, QWidget *owner);

} // namespace suite
