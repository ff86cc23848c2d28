#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TAdmObjectSpace;
class TAdmTable;

// Opens a written file; the default hands it to the desktop's application for the file.
using ReportFileOpener = std::function<bool(const QString &path)>;

// Writes the structure report of the tables of an open database or schema to "<savepath>/tmp-Schema.html"
// (the path goes to outPath) and opens it. False when the space is not open or the file cannot be
// written or opened.
bool ViewTargetTablesStructureAndReturnFilePath(TAdmObjectSpace *objectSpace,
                                                const QList<std::shared_ptr<TAdmTable>> &tables,
                                                QString *outPath, const ReportFileOpener &open = {});
