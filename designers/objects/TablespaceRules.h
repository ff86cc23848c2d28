#pragma once

// The tablespace designer's form as values, and the pure rules over it: the items each release
// offers, which controls the type, extent management and file details enable, the form of a
// tablespace as loaded, the checks of the typed sizes, and the CREATE TABLESPACE statement and the
// ALTER TABLESPACE / ALTER DATABASE statements of an existing tablespace's edits. The designer
// builds these itself: the model gives no DDL for a tablespace's edits.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class FormatContext;
class TAdmDataFile;
class TAdmTablespace_oracle;

// The placeholder name of a tablespace not saved yet.
inline const QString kTablespacePlaceholderName = QStringLiteral("<tablespace_name>");

// Server versions the form depends on.
constexpr int32_t kTablespaceVersionUndo = 90000;
constexpr int32_t kTablespaceVersionBigFile = 100000;
constexpr int32_t kTablespaceVersionEncryption = 110000;

using DataFileList = QList<std::shared_ptr<TAdmDataFile>>;

struct TablespaceForm
{
    QString type = QStringLiteral("PERMANENT");
    QString fileType;
    QString extentManagement;
    QString allocation;
    QString uniformSize, uniformUnit;
    QString minExtent, minExtentUnit;
    QString blockSize;
    QString logging;
    bool forceLogging = false;
    bool offline = false;
    bool segmentManual = false;
    bool useStorage = false;
    QString storage; // the storage sheet's clause, empty while it gives none
    QString compression;
    QString flashback;
    bool retentionGuarantee = false;
    QString group;
    bool encryption = false;
    QString algorithm;
    bool operator==(const TablespaceForm &) const = default;
};

// Items of the pop-ups and combo boxes on a server of the version.
QStringList TablespaceTypeTitles(int32_t version);
QStringList TablespaceCompressionTitles(int32_t version);
QStringList TablespaceSizeUnits(int32_t version);

// Which controls of the general page are enabled.
struct TablespaceControlStates
{
    bool retention = false, group = false, fileType = true;
    bool minExtent = false, blockSize = false, useStorage = false, storageButton = false;
    bool compression = false, segmentManagement = false;
    bool logging = false, offline = false, forceLogging = false, flashback = false;
    bool allocation = false, uniformSize = false;
    bool algorithm = false;
    bool operator==(const TablespaceControlStates &) const = default;
};
// The storage sheet's button: a permanent tablespace with default storage on, not locally managed.
bool TablespaceStorageButtonEnabled(const TablespaceForm &form);
TablespaceControlStates TablespaceControlStatesFor(const TablespaceForm &form, int32_t version);

// The details of the selected file: NEXT with unlimited, and MAXSIZE.
struct DataFileDetailStates
{
    bool next = false, unlimited = false, maxSize = false;
    bool operator==(const DataFileDetailStates &) const = default;
};
DataFileDetailStates DataFileDetailStatesFor(int32_t autoextend, bool unlimitedMax);

// The general page showing a tablespace as loaded.
TablespaceForm TablespaceFormOfModel(const TAdmTablespace_oracle &tablespace, int32_t version);

// The typed numbers go into the statement as they stand: digits only (or empty) for a number,
// "K", "M", "G", "T" or empty for a unit. Answers the refusal's text, or nothing when all is well.
std::optional<QString> TablespaceSizeProblem(const TablespaceForm &form, const DataFileList &files);

// " 'path+name'": the file's name as a quoted literal.
QString DataFileSpec(const QString &path, const QString &name, const FormatContext *context);
// " AUTOEXTEND ON NEXT … MAXSIZE …", " AUTOEXTEND OFF" or empty.
QString DataFileAutoextendPart(const TAdmDataFile &file);

QString TablespaceCreateSQL(const TablespaceForm &form, const DataFileList &files, const QString &name,
                            int32_t version, const FormatContext *context);
// In the order they must run; empty when nothing a statement expresses has changed.
QStringList TablespaceAlterSQL(const TablespaceForm &form, const DataFileList &files,
                               const TAdmTablespace_oracle &loaded, int32_t version,
                               const FormatContext *context);
// The localised names of the edits no statement expresses (compared with the tablespace as loaded).
QStringList TablespaceUnsavedEdits(const TablespaceForm &form, const DataFileList &files,
                                   const TAdmTablespace_oracle &loaded, int32_t version,
                                   const FormatContext *context);
