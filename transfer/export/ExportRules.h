#pragma once

// The export job's rules that need no window: file types and their extensions, time-stamped names,
// the date order and separators of the locale's formats, and the run's log lines.

#include <QDateTime>
#include <QString>
#include <QStringList>

enum ExportFileType : int {
    kExportCSV = 0,
    kExportText = 1,
    kExportXML = 2,
    kExportJSON = 3,
    kExportDBase = 4,
    kExportXLS = 5,
    kExportXLSX = 6,
};
// The types a writer exists for, the ones the wizard offers.
inline bool IsWritableExportType(int type)
{
    return type >= kExportCSV && type <= kExportJSON;
}
// "csv", "txt", "xml", "json", "dbf", "xls", "xlsx"; "csv" for any other number.
QString ExportFileExtensionOfType(int type);
// The name with its last extension (after the last dot) replaced by the type's; empty stays empty.
QString ExportNameWithExtension(const QString &name, const QString &extension);
QString ExportNameWithoutExtension(const QString &name);

// The time-stamp patterns the wizard offers, and the strftime format each stands for ("%Y%m%d" for any
// other title).
QStringList ExportTimestampPatterns();
QString ExportTimestampFormat(const QString &title);
// "NAME_STAMP.ext" (no extension: "NAME_STAMP").
QString ExportStampedName(const QString &name, const QString &stamp);
QString ExportFormatTime(const QString &title, const QDateTime &when);

// A stored file name made safe for the folder: its last path component, no leading dots.
QString ExportSafeFileName(const QString &name);

// The date order of a short date format ("dd.MM.yyyy" -> "DMY", empty when it does not split into
// three parts) and its first separator ('/' when none); the first separator of a short time format
// (':' when none).
struct ExportDateScan
{
    QString order;
    QChar dateDelimiter;
};
ExportDateScan ExportScanDateFormat(const QString &format);
QChar ExportScanTimeFormat(const QString &format);

// The date order keys, tagged 1 to 6 in the wizard.
inline const char *const kExportDateOrderKeys[6] = {"mdy", "dmy", "ymd", "ydm", "dym", "myd"};

// The run's log lines; a pattern's %1 and %2 are filled by ExportLogLine.
namespace ExportLog {
inline constexpr const char *kFormat = "[Msg] [Exp] Export Format - %1\n";
inline constexpr const char *kGettingData = "[Msg] [Exp] Getting and Exporting data ...\n";
inline constexpr const char *kObjectsNotFound = "[Err] [Exp] Error: Export object(s) cannot be found!\n";
inline constexpr const char *kError = "[Err] [Exp] Error: %1\n";
inline constexpr const char *kExportObject = "[Msg] [Exp] Export %1 [%2]\n";
inline constexpr const char *kExportTo = "[Msg] [Exp] Export to - %1\n";
inline constexpr const char *kDataNotReady = "[Err] [Exp] Error: Data not ready\n";
inline constexpr const char *kStopping = "[Msg] [Exp] Stopping...\n";
inline constexpr const char *kStopped = "[Msg] [Exp] Finished - Stopped before completion\n";
inline constexpr const char *kUnsuccessful = "[Msg] [Exp] Finished - Unsuccessfully\n";
inline constexpr const char *kSuccessful = "[Msg] [Exp] Finished - Successfully\n";
inline constexpr const char *kSeparator = "--------------------------------------------------\n\n";
} // namespace ExportLog
QString ExportLogLine(const char *pattern, const QString &a = QString(), const QString &b = QString());
