#pragma once

// What an import job asks of the window that drives it (the import wizard): whether to begin, the
// open log file, the format's file extensions, the finishing text, the pause button's state, the stop
// question and the progress display. Every call comes on the main thread.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <functional>

struct ImportProgress
{
    int64_t table = 0, processed = 0, errors = 0, added = 0, updated = 0, deleted = 0;
    double progress = 0;
    QString time; // "%.2fs"
    QString log;  // lines not shown yet
};

// http and ftp carry the file and any name and password in the clear.
inline bool IsUnencryptedAddress(const QUrl &address)
{
    return address.scheme().compare("https", Qt::CaseInsensitive) != 0;
}

class ImportWizardInterface
{
public:
    virtual ~ImportWizardInterface() = default;
    virtual bool beforeImport() = 0;
    virtual FILE *getLogFilePointer() = 0;
    virtual QStringList fileExtensionOfType(int importType) const = 0;
    virtual void afterImport(const QString &finishingText) = 0;
    // Yes while the pause button offers pausing (the user has not paused).
    virtual bool isPause() const = 0;
    // The stop question; answer 1 for the default button.
    virtual void displayStopSheet(const QString &title, const QString &defaultButton,
                                  const QString &otherButton, const QString &message,
                                  std::function<void(int)> done) = 0;
    virtual void showAlert(const QString &text) = 0;
    // A message that comes with a title of its own (why a source could not be read).
    virtual void showTitledAlert(const QString &title, const QString &text) = 0;
    // A loaded profile's addresses, listed before anything is downloaded (those sent in the clear
    // marked, see IsUnencryptedAddress); no downloads nothing.
    virtual bool confirmDownloads(const QList<QUrl> &addresses) = 0;
    virtual void setDownloading(bool busy) = 0;
    virtual void setProgressMaximum(double maximum) = 0;
    virtual void displayInfo(const ImportProgress &progress) = 0;
};
