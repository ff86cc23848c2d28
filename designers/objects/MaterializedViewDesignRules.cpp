/*
 * Copies a materialized view's options into a plain form value and back, and works out a release's
 * controls, date literals and the statements to send. Nothing here touches a widget or keeps state
 * between calls, so each function depends on its arguments alone. The two copying functions are a
 * pair: an encoding changed in one, such as the parallel degree or an unset segment, has to change
 * in the other. Fields that depend on a mode are filtered in both directions through the form's
 * own predicates.
 */
#include "designers/objects/MaterializedViewDesignRules.h"

#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"

namespace {

// Must stay spelled as scheduleEnabled() compares it; otherwise the offered mode would never open
// or keep the schedule fields.
const QString kAutomatic = QStringLiteral("AUTOMATIC");
const QString kPrebuilt = QStringLiteral("PREBUILT");
const QString kParallel = QStringLiteral("PARALLEL");
const QString kNoParallel = QStringLiteral("NOPARALLEL");

} // namespace

MaterializedViewForm MaterializedViewFormOfModel(const TAdmMaterializedView_oracle &view)
{
    // The order of assignments matters: scheduleEnabled() and prebuiltOptionEnabled() read
    // refreshMode and build, so those are set before the fields they guard.
    MaterializedViewForm form;
    form.comment = view.comment();
    form.refreshMode = view.refreshMode();
    if (form.scheduleEnabled()) {
        form.refreshStartWith = view.refreshStartWith();
        form.refreshNext = view.refreshNext();
    }
    form.refreshMethod = view.refreshMethod();
    form.refreshType = view.refreshType();
    form.masterSegment = view.refreshRollbackSegmentMaster();
    // The model has no flag for the box; a null and an empty segment both show as a box that is
    // off.
    form.masterSegmentOn = !form.masterSegment.isEmpty();
    form.localSegment = view.refreshRollbackSegmentLocal();
    form.localSegmentOn = !form.localSegment.isEmpty();
    form.refreshConstraint = view.refreshConstraint();
    form.noIndex = !view.useIndex();
    form.build = view.build();
    if (form.prebuiltOptionEnabled())
        form.prebuiltOption = view.prebuiltOption();
    form.compress = view.compress();
    // The model's degree codes are -1 for unset, 0 for no parallelism, 1 for a bare PARALLEL and
    // larger numbers for themselves. With -1 neither branch runs and both texts stay empty; 8
    // shows as PARALLEL with "8".
    if (view.degree() == 0) {
        form.parallel = kNoParallel;
        form.degree = QStringLiteral("0");
    } else if (view.degree() != -1) {
        // A bare PARALLEL (the server's default degree) shows no number.
        form.parallel = kParallel;
        form.degree = view.degree() == 1 ? QStringLiteral("") : QString::number(view.degree());
    }
    form.logging = view.logging();
    form.tablespace = view.normalTablespace();
    form.cache = view.cache();
    form.indexTablespace = view.indexTablespace();
    form.forUpdate = view.updatable();
    form.queryRewrite = view.queryRewrite();
    return form;
}

void ApplyMaterializedViewForm(const MaterializedViewForm &form, TAdmMaterializedView_oracle &view,
                               const TAdmMaterializedView_oracle *saved)
{
    // A box off leaves a segment the saved view never had unset: an empty one asks for DEFAULT.
    const auto segment = [saved](bool on, const QString &typed,
                                 QString (TAdmMaterializedView_oracle::*savedSegment)() const) {
        // QString("") is empty but not null, and the difference carries meaning here. With the box
        // off, a saved segment RBS1 yields "", while a null saved segment, or no saved view,
        // yields null.
        return on ? typed : saved && !(saved->*savedSegment)().isNull() ? QString("") : QString();
    };
    view.setComment(form.comment);
    view.setRefreshMode(form.refreshMode);
    // Dates typed before the mode was changed are dropped here, since the form may still hold
    // them.
    view.setRefreshStartWith(form.scheduleEnabled() ? form.refreshStartWith : QString(""));
    view.setRefreshNext(form.scheduleEnabled() ? form.refreshNext : QString(""));
    view.setRefreshRollbackSegmentMaster(segment(form.masterSegmentOn, form.masterSegment,
                                                 &TAdmMaterializedView_oracle::refreshRollbackSegmentMaster));
    view.setRefreshRollbackSegmentLocal(segment(form.localSegmentOn, form.localSegment,
                                                &TAdmMaterializedView_oracle::refreshRollbackSegmentLocal));
    view.setRefreshMethod(form.refreshMethod);
    view.setRefreshType(form.refreshType);
    view.setRefreshConstraint(form.refreshConstraint);
    view.setBuild(form.build);
    view.setUseIndex(!form.noIndex);
    view.setPrebuiltOption(form.prebuiltOptionEnabled() ? form.prebuiltOption : QString(""));
    const std::pair<const QString *, void (TAdmMaterializedView_oracle::*)(const QString &)>
        keptUnlessEmpty[] = {
            {&form.compress, &TAdmMaterializedView_oracle::setCompress},
            {&form.logging, &TAdmMaterializedView_oracle::setLogging},
            {&form.tablespace, &TAdmMaterializedView_oracle::setNormalTablespace},
            {&form.cache, &TAdmMaterializedView_oracle::setCache},
            {&form.indexTablespace, &TAdmMaterializedView_oracle::setIndexTablespace},
        };
    // An empty choice calls no setter, so a tablespace the view already has survives a form that
    // shows none.
    for (const auto &[value, setter] : keptUnlessEmpty)
        if (!value->isEmpty())
            (view.*setter)(*value);
    if (form.parallel == kParallel) {
        // A degree that is no positive number asks for the server's own degree (a bare PARALLEL),
        // never for no parallelism; a degree of 1 is no parallelism on the server, and is written so.
        bool number = false;
        const int64_t degree = form.degree.trimmed().toLongLong(&number);
        // With PARALLEL chosen, "", "abc" and "0" give 1, "1" gives 0 and "4" gives 4. A typed 1
        // therefore shows as NOPARALLEL when the view is next read into a form.
        view.setDegree(!number || degree < 1 ? 1 : degree == 1 ? 0 : degree);
    } else {
        view.setDegree(form.parallel == kNoParallel ? 0 : -1);
    }
    view.setUpdatable(form.forUpdate);
    view.setQueryRewrite(form.queryRewrite);
}

MaterializedViewLayout MaterializedViewLayoutForRelease(int32_t version)
{
    // The layout starts with everything shown, and older releases take parts away. Version 85000,
    // for example, gets all five refresh modes and the build group, but no constraint, index group
    // or compression.
    MaterializedViewLayout layout;
    layout.refreshModes = version >= 81500 ? QStringList{"", "DEMAND", "COMMIT", kAutomatic, "NEVER"}
                                           : QStringList{"", kAutomatic};
    layout.showConstraint = version > 99999;
    if (version < 90000) {
        layout.showCreateView = false;
        layout.showCompress = false;
    }
    if (version < 81500)
        layout.showBuild = false;
    return layout;
}

QString MaterializedViewDateLiteral(const QDateTime &date, const FormatContext *context)
{
    // Both arguments go in with one arg() call, so a percent sign in the first is not taken for a
    // place marker. The two masks must describe the same text: Qt writes minutes as mm, Oracle
    // reads them as MI.
    return QStringLiteral("TO_DATE(%1, %2)")
        .arg(FormatValue(date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), context),
             FormatValue(QStringLiteral("YYYY-MM-DD HH24:MI:SS"), context));
}

QStringList MaterializedViewStatementsToSend(const QStringList &statements)
{
    QStringList sent;
    for (QString statement : statements) {
        statement = statement.trimmed();
        // Trimming again after each cut catches separated semicolons: "DROP X ; ;" ends as "DROP
        // X", and a lone ";" ends empty and is left out. Semicolons inside the text stay.
        while (statement.endsWith(QLatin1Char(';')))
            statement = statement.chopped(1).trimmed();
        if (!statement.isEmpty())
            sent << statement;
    }
    return sent;
}
