#pragma once

// The sheet showing the service's terms before a new account is made. The document is fetched on
// the centre's serial queue while the sheet shows a loading text; "agree" is enabled only once the
// text arrived, so a slow or failing service leaves only "decline". The text is shown as plain
// text. Agree ends the sheet with 1, decline with 0, anything else (Escape, the close box) with -1.

#include <QDialog>
#include <QString>
#include <optional>

class QPlainTextEdit;
class QPushButton;

// The document and its version as the service answers them.
struct QCXTermsDocument
{
    QString text;
    qint64 version = 0;
};

// Fetches the document (blocking; run off the main thread). It passes through
// "KorvaneCloudLicenseAgreement.txt" in the Caches folder, written atomically and removed once read.
std::optional<QCXTermsDocument> QCXDownloadTermsDocument();

class QCXAccountTermsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit QCXAccountTermsWindow(QWidget *parent);

    void reject() override;
    QPushButton *agreeButton() const { return m_agreeButton; }
    QPlainTextEdit *termsTextView() const { return m_termsTextView; }

private:
    void loadTerms();
    void termsDidLoad(const std::optional<QCXTermsDocument> &document);

    QPlainTextEdit *m_termsTextView = nullptr;
    QPushButton *m_agreeButton = nullptr;
    QPushButton *m_declineButton = nullptr;
    bool m_loaded = false;
};
