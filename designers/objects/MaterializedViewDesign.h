#pragma once

// The materialized view designer: the query window's view designer (builder, editor, preview of the
// rows, SQL preview page) over a working copy of an Oracle materialized view, with an advanced page
// of its storage and refresh options (MaterializedViewDesignRules) and a comment page. The model
// writes the statements; Save sends them one a request on the designer's own connection and stops
// at the first refusal. While edited it takes part in autosave and is offered again after a crash.

#include "designers/objects/MaterializedViewDesignRules.h"
#include "query/window/AutosaveController.h"
#include "query/window/ViewDesignBase.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TAdmMaterializedView_oracle;
class TAdmSchema;

class MaterializedViewDesign : public ViewDesignBase, public AutosaveObjectProtocol
{
    Q_OBJECT
public:
    explicit MaterializedViewDesign(const std::shared_ptr<TAdmMaterializedView_oracle> &view,
                                    QObject *parent = nullptr);
    // A new view of the schema; null when the schema's connection is no Oracle one.
    static MaterializedViewDesign *initWithHolder(const std::shared_ptr<TAdmSchema> &schema);
    ~MaterializedViewDesign() override;

    std::shared_ptr<TAdmMaterializedView_oracle> materializedView() const;
    std::shared_ptr<TAdmMaterializedView_oracle> savedMaterializedView() const;

    bool isEntityEqualTo(const TAdmObject *object) const;
    QIcon icon() const override;
    void tabWillClose() override;

    // The working copy and the pages
    void applyChangesToViewEntity() override;
    void reloadFromViewEntity() override;
    void renewDirtyViewEntity() override;
    MaterializedViewForm form() const;
    int32_t serverVersion() const;

    // Statements
    bool validateSaveViewName(const QString &name) const override;
    QString refusedSaveNameText() const override;
    // The statements as the preview shows them, joined by "\n\n"; their number is kept.
    QString sqlForSaveWithViewName(const QString &name, bool isAlter);
    QString generateCreateViewSQLWithViewName(const QString &name) override
    {
        return sqlForSaveWithViewName(name, false);
    }
    QString generateAlterSQL() override;
    void newViewDesign() override;
    void newViewViewer() override;

    // AutosaveObjectProtocol
    QVariantMap autosaveInfo() const override;
    QString autosaveDirectory() const override;
    bool autosaveWithPath(const QString &path) override;
    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

    QPlainTextEdit *commentTextView() const { return commentTextView_; }
    QWidget *advancedPage() const { return advancedOracleTabViewItemView; }
    QComboBox *refreshWhenPopUpButton() const { return advancedOracleRefreshWhenPopUpButton; }
    QLineEdit *refreshStartWithTextField() const { return advancedOracleRefreshStartWithTextField; }
    QLineEdit *refreshNextTextField() const { return advancedOracleRefreshNextTextField; }
    QToolButton *refreshStartWithPickerButton() const { return advancedOracleRefreshStartWithPickerButton; }
    QComboBox *refreshMethodPopUpButton() const { return advancedOracleRefreshMethodPopUpButton; }
    QComboBox *buildTypePopUpButton() const { return advancedOracleMViewBuildTypePopUpButton; }
    QComboBox *prebuiltOptionPopUpButton() const { return advancedOracleMViewPrebuiltOptionPopUpButton; }
    QComboBox *compressPopUpButton() const { return advancedOracleMViewCompressPopUpButton; }
    QComboBox *parallelPopUpButton() const { return advancedOracleMViewParallelPopUpButton; }
    QLineEdit *withDegreeTextField() const { return advancedOracleMViewWithDegreeTextField; }
    QComboBox *constraintPopUpButton() const { return advancedOracleRefreshConstraintPopUpButton; }
    QComboBox *tablespacePopUpButton() const { return advancedOracleMViewTablespacePopUpButton; }
    QCheckBox *queryRewriteCheckButton() const { return advancedOracleMViewQueryRewriteCheckButton; }
    QPushButton *physicalAttrButton() const { return advancedOracleMViewPhysicalAttrButton; }
    QWidget *createView() const { return advancedOracleCreateView; }

protected:
    void viewDidLoad() override;
    QStringList statementsForSave(const QString &newName) override;
    // One a request without the display ";"; a refusal after the DROP of a re-creation says so.
    void runSaveStatements(const QStringList &statements, std::function<void(bool saved)> then) override;
    QString refreshNotificationName() const override
    {
        return QStringLiteral("KorvaneMainMaterializedViewsNeedRefreshNotification");
    }
    std::shared_ptr<TAdmViewBase> reloadListedView(TAdmSchema &schema, const QString &name) override;

private:
    QWidget *makeAdvancedPage();
    void setupAdvancedView_oracle();
    void action_modifyAdvanced_oracle(QObject *sender);
    void applyChangesToViewEntity_oracle();
    void reloadFromViewEntity_oracle();
    void showForm(const MaterializedViewForm &form);
    void textDidChange();
    void sqlDidEdit();
    void pickDate(QToolButton *button, QLineEdit *field);
    void openPhysicalAttributes(bool index);

    bool m_reloading = false;
    QWidget *commentTabViewItemView = nullptr;
    QPlainTextEdit *commentTextView_ = nullptr;
    QWidget *advancedOracleTabViewItemView = nullptr;
    QComboBox *advancedOracleRefreshWhenPopUpButton = nullptr;
    QLineEdit *advancedOracleRefreshStartWithTextField = nullptr;
    QToolButton *advancedOracleRefreshStartWithPickerButton = nullptr;
    QLineEdit *advancedOracleRefreshNextTextField = nullptr;
    QToolButton *advancedOracleRefreshNextPickerButton = nullptr;
    QComboBox *advancedOracleRefreshMethodPopUpButton = nullptr;
    QComboBox *advancedOracleRefreshTypePopUpButton = nullptr;
    QCheckBox *advancedOracleRefreshRollbackSegmentMasterCheckButton = nullptr;
    QLineEdit *advancedOracleRefreshRollbackSegmentMasterTextField = nullptr;
    QCheckBox *advancedOracleRefreshRollbackSegmentLocalCheckButton = nullptr;
    QLineEdit *advancedOracleRefreshRollbackSegmentLocalTextField = nullptr;
    QLabel *advancedOracleRefreshConstraintLabel = nullptr;
    QComboBox *advancedOracleRefreshConstraintPopUpButton = nullptr;
    QCheckBox *advancedOracleCreateNoIndexCheckButton = nullptr;
    QLabel *advancedOracleMViewBuildTypeLabel = nullptr;
    QComboBox *advancedOracleMViewBuildTypePopUpButton = nullptr;
    QLabel *advancedOracleMViewPrebuiltOptionLabel = nullptr;
    QComboBox *advancedOracleMViewPrebuiltOptionPopUpButton = nullptr;
    QLabel *advancedOracleMViewCompressLabel = nullptr;
    QComboBox *advancedOracleMViewCompressPopUpButton = nullptr;
    QComboBox *advancedOracleMViewParallelPopUpButton = nullptr;
    QLineEdit *advancedOracleMViewWithDegreeTextField = nullptr;
    QComboBox *advancedOracleMViewLoggingPopUpButton = nullptr;
    QComboBox *advancedOracleMViewTablespacePopUpButton = nullptr;
    QComboBox *advancedOracleMViewCachePopUpButton = nullptr;
    QCheckBox *advancedOracleMViewForUpdateCheckButton = nullptr;
    QCheckBox *advancedOracleMViewQueryRewriteCheckButton = nullptr;
    QPushButton *advancedOracleMViewPhysicalAttrButton = nullptr;
    QComboBox *advancedOracleIndexTablespacePopUpButton = nullptr;
    QPushButton *advancedOracleIndexPhysicalAttrButton = nullptr;
    QWidget *advancedOracleCreateView = nullptr;
    QWidget *advancedOracleMViewAdditionalParamView = nullptr;
};

// Registers the designer with the designer registry and for recovery after a crash.
void InstallMaterializedViewDesigners();
