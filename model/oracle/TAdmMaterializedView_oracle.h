#pragma once

// An Oracle materialized view (a snapshot before 9.0): its definition as the designer edits it (build,
// refresh schedule and method, container and index attributes, query rewrite, comment) and what the
// catalog reports of it. It loads its definition for the designer (loadInfo) and its displayed
// properties (obtainObjectDetail), compares an edited copy with the view as loaded, and builds the
// statements that create it again or alter it in place (TAdmMaterializedView_oracle+DDL.cpp).

#include "access/SQLConnectionBase.h"
#include "model/TAdmMaterializedView.h"
#include "model/format/FormatContext.h"
#include "model/oracle/OracleAccessors.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmPhysicalAttributes.h"

#include <QStringList>
#include <functional>

// The texts, as (getter, Setter) pairs: first what the designer edits, then what the catalog reports.
// clang-format off
#define KORVANE_MVIEW_TEXTS(X) \
    X(refreshMethod, RefreshMethod) \
    X(refreshStartWith, RefreshStartWith) \
    X(refreshNext, RefreshNext) \
    X(refreshType, RefreshType) \
    X(refreshRollbackSegmentMaster, RefreshRollbackSegmentMaster) \
    X(refreshRollbackSegmentLocal, RefreshRollbackSegmentLocal) \
    X(refreshConstraint, RefreshConstraint) \
    X(compress, Compress) \
    X(cache, Cache) \
    X(logging, Logging) \
    X(build, Build) \
    X(prebuiltOption, PrebuiltOption) \
    X(comment, Comment) \
    X(rowMovement, RowMovement) \
    X(normalTablespace, NormalTablespace) \
    X(indexTablespace, IndexTablespace) \
    X(refreshMode, RefreshMode) \
    X(lastRefreshDate, LastRefreshDate) \
    X(fastRefreshable, FastRefreshable) \
    X(staleness, Staleness) \
    X(compileState, CompileState) \
    X(updateLog, UpdateLog) \
    X(masterRollbackSeg, MasterRollbackSeg) \
    X(masterLink, MasterLink) \
    X(rewriteCapability, RewriteCapability) \
    X(buildMode, BuildMode) \
    X(lastRefreshType, LastRefreshType) \
    X(afterFastRefresh, AfterFastRefresh) \
    X(staleSince, StaleSince) \
    X(containerName, ContainerName) \
    X(queryLength, QueryLength) \
    X(unknownRebuilt, UnknownRebuilt) \
    X(unknownPLSQLFunc, UnknownPLSQLFunc) \
    X(unknownExternalTable, UnknownExternalTable) \
    X(unknownConsiderFresh, UnknownConsiderFresh) \
    X(unknownImport, UnknownImport) \
    X(unknownTrustedFD, UnknownTrustedFD) \
    X(numPctTables, NumPctTables) \
    X(numFreshPctRegions, NumFreshPctRegions) \
    X(numStalePctRegions, NumStalePctRegions)
// clang-format on

class TAdmMaterializedView_oracle : public TAdmMaterializedView,
                                    public TAdmDesignableItem,
                                    public TAdmObjectInformation
{
public:
    bool initWithHolder(const std::shared_ptr<TAdmSchema> &holder) override;
    // Resets the editable definition (loadInfo starts with it).
    void clearContent();
    std::shared_ptr<TAdmMaterializedView_oracle> copy() const;

    // The whole definition for the designer; NO when the catalog has no row (the view stays cleared).
    DefinitionRead loadInfo() override;
    // The properties of the information pane; a failed statement changes nothing.
    void obtainObjectDetail();
    static QString loadInfoStatement(int32_t version, const QString &owner, const QString &name,
                                     const FormatContext *context);
    static QString indexInfoStatement(const QString &owner, const QString &name,
                                      const FormatContext *context);
    static QString detailStatement(int32_t version, const QString &owner, const QString &name,
                                   const FormatContext *context);

    // -1 nothing to write, 29 ALTER applies it, 13 the view is created again.
    int compare(const TAdmMaterializedView_oracle *loaded) const;
    QStringList GetAddChangeSQL(const TAdmMaterializedView_oracle *loaded, const QString &name) const;
    QStringList getCreateSQLs(const QString &name) const;
    QStringList getAlterSQLs(const TAdmMaterializedView_oracle &loaded) const;
    bool runAlterAction(const QString &clause);

    bool drop() override;
    bool rename(const QString &) override { return false; }
    bool duplicate() override { return false; }
    bool duplicateTo(TAdmObject *) override { return false; }
    // The privileges of a table (the container's).
    QStringList GetSupportedPrivs() const;
    static QList<int> retrieveSupportedPrivileges(SQLConnectionBase *connection);

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    // Opens the view's rows in the table data window, not its designer.
    bool performOpenAction(QObject *sender) override;
    // The data window that shows the rows, installed by the program (none: nothing opens). NO when
    // none opened (an open window of the view came to the front instead).
    using ViewerOpener = std::function<bool(const std::shared_ptr<TAdmMaterializedView_oracle> &view)>;
    static void setViewerViewOpener(ViewerOpener opener);
    static bool openViewerViewWithEntity(const std::shared_ptr<TAdmMaterializedView_oracle> &view);
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

    KORVANE_MVIEW_TEXTS(KORVANE_TEXT_ACCESSORS)
    // -1 unset (no clause), 0 NOPARALLEL, 1 a bare PARALLEL (the server's default degree), n PARALLEL n.
    KORVANE_VALUE_ACCESSORS(int64_t, degree, Degree)
    KORVANE_FLAG_ACCESSORS(updatable, Updatable)
    KORVANE_FLAG_ACCESSORS(queryRewrite, QueryRewrite)
    KORVANE_FLAG_ACCESSORS(useIndex, UseIndex)
    KORVANE_FLAG_ACCESSORS(rewriteEnabled, RewriteEnabled)
    TAdmPhysicalAttributes *normalPhyAttrs() { return &m_normalPhyAttrs; }
    const TAdmPhysicalAttributes *normalPhyAttrs() const { return &m_normalPhyAttrs; }
    TAdmPhysicalAttributes *indexPhyAttrs() { return &m_indexPhyAttrs; }
    const TAdmPhysicalAttributes *indexPhyAttrs() const { return &m_indexPhyAttrs; }

private:
    int32_t version() const;
    QString q(const QString &name) const;
    QString objectWord() const;
    QString commentStatement(const QString &name) const;
    QString parallelClause() const;
    QString rewriteClause() const;

    KORVANE_MVIEW_TEXTS(KORVANE_TEXT_FIELD)
    int64_t m_degree = -1;
    bool m_updatable = false, m_queryRewrite = false, m_useIndex = true, m_rewriteEnabled = false;
    TAdmPhysicalAttributes m_normalPhyAttrs, m_indexPhyAttrs;
};
