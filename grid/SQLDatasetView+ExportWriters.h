#pragma once

// The grid's export writers, on the export wizard's worker thread. SQLDatasetView derives from it.

#include "grid/GridTypes.h"

#include <QString>
#include <cstdio>

class ExportWizard;
class SQLDatasetView;
struct ExportOptions;

class SQLDatasetViewExportWriters
{
public:
    explicit SQLDatasetViewExportWriters(SQLDatasetView &view) : m_view(view) {}

    // Export writers, on the export wizard's worker thread: one file in consecutive calls, the handle
    // one call returns passed to the next; the text writer writes XML when the field delimiter is 0.
    FILE *exportRowsToTextFile(const QString &fileName, const ExportOptions &options, ExportWizard *sender,
                               bool start, bool end, FILE *fp, bool allFields,
                               const QStringList &fieldsToExport);
    FILE *exportRowsToXMLFile(const QString &fileName, const ExportOptions &options, ExportWizard *sender,
                              bool start, bool end, FILE *fp, bool allFields,
                              const QStringList &fieldsToExport);
    static FILE *beforeExportRowsToJSONFile(const QString &fileName, const ExportOptions &options,
                                            ExportWizard *sender, FILE *fp);
    FILE *exportRowsToJSONFile(const QString &fileName, const ExportOptions &options, ExportWizard *sender,
                               bool start, bool end, FILE *fp, bool allFields,
                               const QStringList &fieldsToExport);
    static void afterExportRowsToJSONFile(FILE *fp);
    // Closes a file a writer left open: kept, it takes the place of the file of its name; dropped, or
    // stopped by the sender, the previous file stays as it was. Every writer ends its files here.
    static void finishExportFile(FILE *fp, bool keep);

private:
    SQLDatasetView &m_view;
};
