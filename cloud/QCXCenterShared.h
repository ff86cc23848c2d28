#pragma once

// Small things the whole cloud client shares: where work runs, name and size rules, error texts, the
// language number and the device's description.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class QCXOperationQueue;

// Runs the function on the main thread: at once when already there, else waiting for it.
void runOnMainQueue(const std::function<void()> &function);
// Runs the function on the client's one bookkeeping queue and returns when that queue has run
// everything added before (the function included). Called on that queue itself it runs at once.
void runOnQcxMainQueue(const std::function<void()> &function);
// Adds the function to the queue; without a queue it runs on a background thread.
void krv_dispatch_async_queue(QCXOperationQueue *queue, std::function<void()> function);
// Yes unless the system reports the internet as not reachable.
bool networkConnected();

// isValidCloudObjectName is the model's (model/TAdmProject.h).
// Yes when something exists at the path; else makes the folder with its parents.
bool createDirectoryAtPath(const QString &path);
// 512 bytes, 1.50 KB, ... up to TB, in single precision as the service shows sizes.
QString formatSize(uint64_t bytes);
// The localised text of a library error number (the key itself when the table has no text).
QString QCXGetErrMessage(int64_t errorNo);
// 3 for Simplified Chinese (language zh with the script Hans in the identifier), else 0.
int getLanguageEnum(const QString &localeIdentifier);
// Each byte as two upper-case hexadecimal digits.
QString hexStringForData(const QByteArray &data);
// The system's version as major.minor.update (from os-release; missing parts are 0).
QString OSVersion();
// The version numbers of an os-release text, as OSVersion formats them.
QString OSVersionFromOsRelease(const QByteArray &osRelease);
// The hardware address of the first interface that is up and not the loopback, as six hexadecimal
// pairs; a failure text in its place when there is none.
QString getMacAddress();
