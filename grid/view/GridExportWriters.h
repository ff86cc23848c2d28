#pragma once

// The grid's export writers, on the export wizard's worker thread: one file in consecutive calls, the
// handle one call returns passed to the next; the text writer writes XML when the field delimiter is 0.
// They read the grid's rows through GridExportHost only.

#include <QString>
#include <QStringList>
#include <cstdio>

class ExportWizard;
class GridExportHost;
struct ExportOptions;

namespace GridExportWriters {

FILE *exportRowsToTextFile(GridExportHost &grid, const QString &fileName, const ExportOptions &options,
                           ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                           const QStringList &fieldsToExport);
FILE *exportRowsToXMLFile(GridExportHost &grid, const QString &fileName, const ExportOptions &options,
                          ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                          const QStringList &fieldsToExport);
FILE *beforeExportRowsToJSONFile(const QString &fileName, const ExportOptions &options, ExportWizard *sender,
                                 FILE *fp);
FILE *exportRowsToJSONFile(GridExportHost &grid, const QString &fileName, const ExportOptions &options,
                           ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                           const QStringList &fieldsToExport);
void afterExportRowsToJSONFile(FILE *fp);
// Closes a file a writer left open: kept, it takes the place of the file of its name; dropped, or
// stopped by the sender, the previous file stays as it was. Every writer ends its files here.
void finishExportFile(FILE *fp, bool keep);

} // namespace GridExportWriters
