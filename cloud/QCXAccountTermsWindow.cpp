/*
 * Fetches the service's terms and shows them in a sheet that can be agreed to only once they have
 * arrived. The constructor starts two competing paths: a timer, and a blocking download on the
 * centre's queue that posts its result back to the main thread. Both end in termsDidLoad, where
 * m_loaded lets the first one win. Every failure of the download becomes an empty optional, so the
 * window has a single failure case to show.
 */
#include "cloud/QCXAccountTermsWindow.h"

#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXRequest.h"
#include "cloud/QCXServicePages.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char *kTermsCacheFileName = "KorvaneCloudLicenseAgreement.txt";

// One POST of an empty JSON object, its answer kept in the record.
struct TermsRequestRecord
{
    struct_qcx_url_response response{0, qcx_string_new()};
    struct_qcx_url_param param{};

    explicit TermsRequestRecord(const QByteArray &url)
    {
        param.url = qcx_string_new();
        qcx_string_set(param.url, url.constData());
        param.method = qcx_string_new();
        qcx_string_set(param.method, "POST");
        param.content_type = qcx_string_new();
        qcx_string_set(param.content_type, "application/json");
        param.body = qcx_string_new();
        qcx_string_set(param.body, "{}");
        // The parameters point into this very object. A copy would point at the source's response
        // and free the same strings again, hence the deleted copies.
        param.response = &response;
    }
    ~TermsRequestRecord()
    {
        for (struct_qcx_string *text :
             {param.url, param.method, param.content_type, param.body, response.body})
            qcx_string_free(text);
    }
    TermsRequestRecord(const TermsRequestRecord &) = delete;
    TermsRequestRecord &operator=(const TermsRequestRecord &) = delete;
};

// The text through the cache file: written whole or not at all, read back, removed.
std::optional<QString> PassThroughTermsCache(const QByteArray &utf8)
{
    const QString folder = KorvaneCachesFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kTermsCacheFileName));
    QSaveFile out(path);
    // Without a commit, QSaveFile drops what it wrote, so a failed or short write leaves no
    // partial file behind.
    if (!out.open(QIODevice::WriteOnly) || out.write(utf8) != utf8.size() || !out.commit())
        return std::nullopt;
    QFile in(path);
    std::optional<QString> text;
    if (in.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(in.readAll());
    // Closed before the removal, because some platforms refuse to delete an open file.
    in.close();
    QFile::remove(path);
    return text;
}

} // namespace

std::optional<QCXTermsDocument> QCXDownloadTermsDocument()
{
    const QUrl address = QCXServicePageAddress(QCXServicePage::TermsDocument);
    if (address.isEmpty())
        return std::nullopt;
    // Declared before the request, so it is destroyed after it and the parameters stay valid as
    // long as the request exists.
    TermsRequestRecord record(address.toString(QUrl::FullyEncoded).toUtf8());
    QCXRequest request(&record.param);
    request.start();
    // Only 200 counts; another success status such as 204 is treated as a failure too.
    if (record.response.http_status_code != 200)
        return std::nullopt;
    const QJsonObject answer =
        QJsonDocument::fromJson(QByteArray(qcx_string_get(record.response.body))).object();
    const QJsonValue text = answer.value(QStringLiteral("text"));
    // An answer with empty text is a failure, otherwise the user could agree to a blank page.
    if (!text.isString() || text.toString().isEmpty())
        return std::nullopt;
    std::optional<QString> cached = PassThroughTermsCache(text.toString().toUtf8());
    if (!cached)
        return std::nullopt;
    // A missing or non-numeric version becomes 0 and does not reject the document:
    // {"text":"Hello","version":3} gives version 3, {"text":"Hello"} gives 0.
    return QCXTermsDocument{*cached, qint64(answer.value(QStringLiteral("version")).toDouble())};
}

QCXAccountTermsWindow::QCXAccountTermsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QCXAccountTermsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(this);
    setWindowTitle(Localized(QStringLiteral("termsofservice")));
    resize(460, 500);
    auto *layout = new QVBoxLayout(this);
    m_termsTextView = new QPlainTextEdit(this);
    m_termsTextView->setObjectName(QStringLiteral("m_termsTextView"));
    m_termsTextView->setReadOnly(true);
    m_termsTextView->setMinimumSize(400, 420);
    layout->addWidget(m_termsTextView);
    auto *buttons = new QHBoxLayout;
    m_declineButton = new QPushButton(Localized(QStringLiteral("decline")), this);
    m_declineButton->setObjectName(QStringLiteral("m_declineButton"));
    m_agreeButton = new QPushButton(Localized(QStringLiteral("agree")), this);
    m_agreeButton->setObjectName(QStringLiteral("m_agreeButton"));
    m_agreeButton->setEnabled(false);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one;
    // the terms should be answered by a deliberate choice.
    m_agreeButton->setAutoDefault(false);
    m_declineButton->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_declineButton);
    buttons->addWidget(m_agreeButton);
    layout->addLayout(buttons);
    connect(m_agreeButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_declineButton, &QPushButton::clicked, this, [this] { done(0); });
    // Comes last, since loading writes to the text view and its result sets the agree button.
    loadTerms();
}

void QCXAccountTermsWindow::reject()
{
    // The base class would end with 0, which is the result of declining; -1 keeps a dismissed
    // sheet apart from a declined one.
    done(-1);
}

void QCXAccountTermsWindow::loadTerms()
{
    m_termsTextView->setPlainText(Localized(QStringLiteral("loading")) + QStringLiteral(" ..."));
    // The sheet deletes itself on closing, possibly while the download still runs, so the queued
    // work holds a guarded pointer instead of this.
    const QPointer<QCXAccountTermsWindow> self(this);
    // Started before the download is queued, so time spent waiting behind other operations counts
    // too. With the window as its context, the timer ends with it.
    QTimer::singleShot(QCXTermsDownloadTimeoutMs(), this, [this] { termsDidLoad(std::nullopt); });
    QCXCenter::defaultCenter()->operationQueue().addOperation([self] {
        std::optional<QCXTermsDocument> document = QCXDownloadTermsDocument();
        // Not waiting for the main thread: it may itself be waiting for this queue.
        QMetaObject::invokeMethod(
            qApp,
            [self, document] {
                if (self)
                    self->termsDidLoad(document);
            },
            Qt::QueuedConnection);
    });
}

void QCXAccountTermsWindow::termsDidLoad(const std::optional<QCXTermsDocument> &document)
{
    // The first of the answer and the time-out decides; a late answer changes nothing.
    if (m_loaded)
        return;
    m_loaded = true;
    m_termsTextView->setPlainText(document ? document->text : Localized(QStringLiteral("termsnotloaded")));
    // After a time-out the button stays disabled for the life of this sheet, so the terms have to
    // be opened again to be accepted.
    m_agreeButton->setEnabled(document.has_value());
}
