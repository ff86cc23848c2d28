#pragma once

// The materialized view designer's advanced and comment pages as values: what the controls show of a
// view, what they write into the working copy, which controls a release offers, the date the pickers
// write, and the statements as the server takes them (one a request, without the display ";").

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

class FormatContext;
class TAdmMaterializedView_oracle;

struct MaterializedViewForm
{
    QString comment;
    QString refreshMode;                   // a title of the refresh mode list; "" leaves the clause out
    QString refreshStartWith, refreshNext; // kept only while the mode is "AUTOMATIC"
    QString refreshMethod, refreshType;
    bool masterSegmentOn = false, localSegmentOn = false;
    QString masterSegment, localSegment; // kept only while their box is on
    QString refreshConstraint;
    bool noIndex = false;
    QString build, prebuiltOption; // the option kept only while the build is "PREBUILT"
    QString compress;
    QString parallel; // "", "PARALLEL" or "NOPARALLEL"
    QString degree;   // the degree field's text
    QString logging, tablespace, cache, indexTablespace;
    bool forUpdate = false, queryRewrite = false;

    // The invariants of the page: which fields take input.
    bool scheduleEnabled() const { return refreshMode == QLatin1String("AUTOMATIC"); }
    bool prebuiltOptionEnabled() const { return build == QLatin1String("PREBUILT"); }
    bool degreeEnabled() const { return !parallel.isEmpty(); }
};

// What the page shows of the working view.
MaterializedViewForm MaterializedViewFormOfModel(const TAdmMaterializedView_oracle &view);
// Writes the page into the working view; the lists that leave a value unset keep the view's own, and a
// rollback segment box off keeps the segment unset when the saved view (if any) had none.
void ApplyMaterializedViewForm(const MaterializedViewForm &form, TAdmMaterializedView_oracle &view,
                               const TAdmMaterializedView_oracle *saved = nullptr);

// The controls a release offers.
struct MaterializedViewLayout
{
    QStringList refreshModes;
    bool showCreateView = true; // the index group
    bool showCompress = true;
    bool showBuild = true; // build, prebuilt option and query rewrite
    bool showConstraint = true;
};
MaterializedViewLayout MaterializedViewLayoutForRelease(int32_t version);

// The picked date as the start-with and next fields take it: TO_DATE('...', 'YYYY-MM-DD HH24:MI:SS').
QString MaterializedViewDateLiteral(const QDateTime &date, const FormatContext *context);

// The statements one request each, the display ";" and surrounding blanks taken off; empty ones left out.
QStringList MaterializedViewStatementsToSend(const QStringList &statements);
