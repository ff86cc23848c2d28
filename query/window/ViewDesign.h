#pragma once

// The view designer: the view's SELECT in the editor, its Oracle options (restriction with its
// constraint name, force) and its comment on pages of their own, the CREATE and ALTER statements, and
// saving and saving as on the server. While edited it takes part in autosave.

#include "query/window/AutosaveController.h"
#include "query/window/ViewDesignBase.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TAdmObjectSpace;

class ViewDesign : public ViewDesignBase, public AutosaveObjectProtocol
{
    Q_OBJECT
public:
    explicit ViewDesign(const std::shared_ptr<TAdmView> &view, QObject *parent = nullptr);
    // initWithSQL:holder:: a new view of the holder with the text.
    static ViewDesign *initWithSQLHolder(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder);
    ~ViewDesign() override;

    bool isEntityEqualTo(const TAdmObject *object) const;
    void tabWillClose() override;

    // The working copy and the page
    void applyChangesToViewEntity() override;
    void reloadFromViewEntity() override;
    void renewDirtyViewEntity() override;
    // The statements joined by "\n\n"; their number is kept.
    QString sqlForSaveWithViewName(const QString &name, bool isAlter);
    QString generateCreateViewSQLWithViewName(const QString &name) override
    {
        return sqlForSaveWithViewName(name, false);
    }
    QString generateAlterSQL() override;
    void newViewDesign() override;
    void action_modifyAdvanced_oracle();

    // AutosaveObjectProtocol
    QVariantMap autosaveInfo() const override;
    QString autosaveDirectory() const override;
    bool autosaveWithPath(const QString &path) override;
    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

    QCheckBox *restrictQueryCheckButton() const { return _advancedOracleRestrictQueryCheckButton; }
    QButtonGroup *restrictQueryMatrix() const { return _advancedOracleRestrictQueryMatrix; }
    QLineEdit *constraintNameTextField() const { return _advancedOracleConstraintNameTextField; }
    QCheckBox *forceOnCreateCheckButton() const { return _advancedOracleForceOnCreateCheckButton; }
    QPlainTextEdit *commentTextView() const { return _commentTextView; }

protected:
    void viewDidLoad() override;
    QStringList statementsForSave(const QString &newName) override;
    QString refreshNotificationName() const override
    {
        return QStringLiteral("KorvaneMainViewsNeedRefreshNotification");
    }
    std::shared_ptr<TAdmViewBase> reloadListedView(TAdmSchema &schema, const QString &name) override;

private:
    void applyChangesToViewEntity_oracle();
    void reloadFromViewEntity_oracle();
    void sqlDidEdit();
    QWidget *makeOptionsPage();

    QWidget *_optionsTabViewItemView = nullptr;
    QWidget *_advancedOracleTabViewItemView = nullptr;
    QCheckBox *_advancedOracleRestrictQueryCheckButton = nullptr;
    QButtonGroup *_advancedOracleRestrictQueryMatrix = nullptr;
    QLineEdit *_advancedOracleConstraintNameTextField = nullptr;
    QCheckBox *_advancedOracleForceOnCreateCheckButton = nullptr;
    QWidget *_commentTabViewItemView = nullptr;
    QPlainTextEdit *_commentTextView = nullptr;
    bool m_reloading = false;
};
