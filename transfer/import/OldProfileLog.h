#pragma once

// The messages of an old profile's conversion: each goes to standard output and, when a text view is
// given, is appended at the end of its text (errors in red).

#include <QString>
#include <QStringList>

class QTextEdit;

enum OldProfileMessage {
    kOldProfileStarts, // C1, V1
    kOldProfileRenamed,
    kOldProfileSaved,
    kOldProfileWrongExtension, // 1
    kOldProfileMissing,
    kOldProfileUnarchiveFailed,
    kOldProfileSourceMissing,
    kOldProfileSourceAnalysisFailed,
    kOldProfileSourceFieldCount,
    kOldProfileTargetFieldCount,
    kOldProfileTargetFieldMissing, // 8
    kOldProfileNotRenamed,         // the old file kept, the reason why
    kOldProfileNotSaved,
};

// The message with its arguments (paths or names) filled in, in order.
void LogOldProfileMessage(QTextEdit *view, OldProfileMessage message, const QStringList &arguments = {});
// A line of the view alone, not an error.
void AppendOldProfileViewLine(QTextEdit *view, const QString &line);
