// The conversion of an old saved job (a sequential archive, ".imp") to an import profile file.

#include "transfer/TAdmImportProfile.h"

#include "access/SQLConnection.h"
#include "model/TAdmObjectSpace.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/OldImportProfile.h"
#include "transfer/import/OldProfileLog.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Larger files are no saved job.
constexpr qint64 kMaxOldProfileSize = 16 << 20;

const QString kOldProfileSeparator = QString(50, '=') + "\n";

} // namespace

// Fills this job from the decoded archive. The plain settings are overwritten before the object is
// loaded, so after a false return they already hold the old job's values while both object lists
// are untouched.
bool TAdmImportProfile::loadOldProfile(const TAdmOldImportProfile &old, QTextEdit *view)
{
    const QString source = QString::fromStdString(old.filePath);
    filePaths = source;
    paths_ = {source};
    importType = static_cast<int32_t>(old.fileTypeID);
    importMode = kImportAppend;
    delimiter = old.fieldDelimiter;
    // Only the first character of the old quote text is kept; an empty text falls back to the
    // double quote.
    qualifier = old.stringQuote.empty() ? '"' : old.stringQuote[0];
    separator = 0;
    rowDelimiter.clear();
    includeTagAttributes = false;
    firstRow = static_cast<int64_t>(old.rowsRangeLocation);
    // A length of 0 is carried over as lastRow 0, not as firstRow + 0. Location 2 with length 10
    // gives firstRow 2 and lastRow 12.
    lastRow = old.rowsRangeLength == 0 ? 0 : firstRow + static_cast<int64_t>(old.rowsRangeLength);
    // The field names are taken from the row just above the data: firstRow 2 gives 1, while
    // firstRow 0 or 1 leaves no row above and gives 0.
    fieldNameRow = firstRow < 2 ? 0 : firstRow - 1;
    // Exactly three bytes are read, so the array needs no terminating zero.
    dateFormat = DateOrderFromText(QString::fromLatin1(old.m_acDateFormat, 3));
    strDateSeparator = old.m_cDateDelimiter;
    strTimeSeparator = old.m_cTimeDelimiter;
    strDecimalSeparator = old.m_cFloatingPoint;
    strThousandSeparator = old.m_cThousandsDelimiter;
    fourDigitYear = old.m_fFourDigitYear != 0;
    fUseExtendedInsert = fUseEmptyStringAsNull = fUseForeignKeyConstraint = fContinueOnErr = false;
    auto object = std::make_shared<ImportObject>(this, source, importType);
    if (!object->loadOldProfile(old, view))
        return false;
    // Both lists share the one object, so a change made through either shows in the other.
    importObjects_ = {object};
    enabledImportObjects_ = {object};
    return true;
}

bool TAdmImportProfile::ConvertOldProfile(const QString &path, const std::shared_ptr<TAdmObjectSpace> &schema,
                                          QTextEdit *view)
{
    LogOldProfileMessage(nullptr, kOldProfileStarts, {path});
    AppendOldProfileViewLine(view, kOldProfileSeparator);
    AppendOldProfileViewLine(view, QStringLiteral("Import Profile Conversion starts\n"));
    AppendOldProfileViewLine(view, QStringLiteral("log: profile path `%1'\n").arg(path));
    // Every return below passes through here, so that the view's block is closed by its result
    // line and separator; the argument is handed back to serve as the return value.
    const auto finish = [view](bool ok) {
        std::fputs(ok ? "ConvertOldProfile :: import profile conversion succeeded\n"
                      : "ConvertOldProfile :: import profile conversion failed\n",
                   stdout);
        std::fflush(stdout);
        AppendOldProfileViewLine(view, ok ? QStringLiteral("Import Profile Conversion Succeed\n")
                                          : QStringLiteral("Import Profile Conversion Failed\n"));
        AppendOldProfileViewLine(view, kOldProfileSeparator);
        return ok;
    };
    const QFileInfo info(path);
    // Only the last suffix counts, in any case: "job.IMP" passes, "job.imp.old" does not.
    if (info.suffix().toLower() != QLatin1String("imp")) {
        LogOldProfileMessage(view, kOldProfileWrongExtension);
        return finish(false);
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        LogOldProfileMessage(view, kOldProfileMissing);
        return finish(false);
    }
    // A file of exactly 16 << 20 = 16777216 bytes is still read; one byte more yields empty data.
    const QByteArray data = file.size() <= kMaxOldProfileSize ? file.read(kMaxOldProfileSize) : QByteArray();
    file.close();
    std::string why = "larger than a saved job";
    // Empty data from a file that has a size means it was over the limit or gave no bytes;
    // decoding is skipped and the preset reason stays. A file of size 0 does go to the decoder.
    const std::optional<TAdmOldImportProfile> old =
        data.isEmpty() && file.size() > 0
            ? std::nullopt
            : TAdmOldImportProfile::initWithCoder(
                  std::string(data.constData(), static_cast<size_t>(data.size())), &why);
    // The old file is moved aside whether or not it could be read; an earlier one is never replaced.
    const QString moved = path + ".old";
    // Checked beforehand because a POSIX rename silently replaces an existing target.
    if (QFileInfo::exists(moved)) {
        LogOldProfileMessage(view, kOldProfileNotRenamed, {moved, QStringLiteral("it exists")});
        return finish(false);
    }
    // Moved in one step within its folder, never copied: a folder that takes no change keeps it whole.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(moved).constData()) != 0) {
        LogOldProfileMessage(view, kOldProfileNotRenamed,
                             {moved, QString::fromLocal8Bit(std::strerror(errno))});
        return finish(false);
    }
    LogOldProfileMessage(view, kOldProfileRenamed, {moved});
    // A decoding failure is reported only now, after the move. The detailed reason goes to stderr.
    if (!old) {
        std::fprintf(stderr, "ConvertOldProfile :: %s\n", why.c_str());
        LogOldProfileMessage(view, kOldProfileUnarchiveFailed);
        return finish(false);
    }
    auto job = std::make_shared<TAdmImportProfile>();
    // The job must be initialised before the old settings are loaded into it; the short circuit
    // skips loading when that fails. From here on a failure leaves the source under its ".old"
    // name.
    if (!job->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema) ||
        !job->loadOldProfile(*old, view))
        return finish(false);
    const int32_t serverType = job->getConnection() ? job->getConnection()->serverType() : 0;
    // The path's parts come from the name alone, so they still hold after the move. Only the last
    // suffix is replaced: "a.b.imp" becomes "a.b." plus the server type's extension.
    const QString target = info.path() + "/" + info.completeBaseName() + "." + FileExtension(serverType);
    QString error;
    if (!job->saveProfile(target, &error)) {
        LogOldProfileMessage(view, kOldProfileNotSaved, {error});
        return finish(false);
    }
    LogOldProfileMessage(view, kOldProfileSaved, {target});
    return finish(true);
}
