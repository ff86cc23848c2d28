#pragma once

// The query window turned into the designer of one view object: the view as saved and a working copy,
// the SQL preview page, the File menu and bottom bar, and preview runs that accept only a SELECT. A
// subclass gives the statements, the saving and the new designer (the Oracle view designer, the
// materialized view designer).

#include "mainwindow/InstancePolicy.h"
#include "query/window/KRVSQLPreviewView.h"
#include "query/window/QueryBuildViewBase.h"

#include <functional>
#include <optional>

class QToolButton;
class TAdmView;
class TAdmViewBase;

extern const QString ViewDesignPreviewTabViewIdentifier; // "preview"

class ViewDesignBase : public QueryBuildViewBase, public KRVSQLPreviewViewDataSource
{
    Q_OBJECT
public:
    // initWithView:: a null view throws std::invalid_argument.
    explicit ViewDesignBase(const std::shared_ptr<TAdmView> &view, QObject *parent = nullptr);
    // The same for a kind of view the base does not know how to copy: the working copy is made by
    // copy, after the definition is loaded.
    using ViewCopier = std::function<std::shared_ptr<TAdmViewBase>(const TAdmViewBase &loaded)>;
    ViewDesignBase(const std::shared_ptr<TAdmViewBase> &view, const ViewCopier &copy,
                   QObject *parent = nullptr);
    ~ViewDesignBase() override;

    // The views when they are plain views (null for another kind).
    std::shared_ptr<TAdmView> viewEntity() const;
    std::shared_ptr<TAdmView> savedViewEntity() const;
    std::shared_ptr<TAdmViewBase> viewBaseEntity() const { return _dirtyViewEntity; }
    std::shared_ptr<TAdmViewBase> savedViewBaseEntity() const { return _savedViewEntity; }
    KRVSQLPreviewView *previewView() const { return _previewView; }

    // The tab contract and the base's titles
    QString entityName() const override;
    QIcon icon() const override;
    QString preferenceTableName() const override;
    QWidget *bottomBarView() override;
    QString queryBuilderTabTitle() const override;
    QString queryEditorTabTitle() const override;
    QString queryResultTabTitle() const override;
    int queryResultViewType() const override { return 4; }

    // What a subclass provides.
    virtual bool saveAsNew(bool saveAs) = 0;
    virtual void newViewDesign() = 0;
    virtual void applyChangesToViewEntity() = 0;
    virtual QString generateCreateViewSQLWithViewName(const QString &name) = 0;
    virtual QString generateAlterSQL() = 0;
    virtual bool validateSaveViewName(const QString &name) const { return !name.isEmpty(); }
    // The preview page: the create statements under "<view_name>" (no choices, or "saveas"), the
    // alter statements ("save").
    QString sqlForPreviewView(KRVSQLPreviewView *view, unsigned choice) override;
    // An edited, named view (or any edited one with the preference on) asks before it closes.
    bool tabShouldClose(KRVTabViewItem *item) override;

    // What the name box answers without showing (tests, scripted runs).
    std::function<std::optional<QString>()> saveNameAnswer;
    // The working view's rows in its data viewer, the edits applied first.
    virtual void newViewViewer();

    // Actions (by the tags of the menus and the bottom bar)
    void action_preview(int tag);
    void action_showView();
    void action_new() override { newViewDesign(); }
    void action_save(int tag) override;

    QToolButton *previewButton() const { return _bottomBarPreviewButton; }

protected:
    void viewDidLoad() override;
    void setSavedViewEntity(const std::shared_ptr<TAdmViewBase> &view) { _savedViewEntity = view; }
    void setDirtyViewEntity(const std::shared_ptr<TAdmViewBase> &view) { _dirtyViewEntity = view; }
    // A sheet on the designer's window with the server's or the rule's text as plain text.
    void showScrollableSheet(const QString &name, const QString &title, const QString &text);
    // The name box until it gives a name validateSaveViewName takes ("viewnameinvalid" between);
    // none when cancelled.
    std::optional<QString> askValidSaveName();

private:
    void setUpBottomBar();
    void setUpEditorContextMenu();
    void didRunQuery(const QVariantMap &info);

    std::shared_ptr<TAdmViewBase> _savedViewEntity;
    std::shared_ptr<TAdmViewBase> _dirtyViewEntity;
    KRVSQLPreviewView *_previewView = nullptr;
    QToolButton *_bottomBarPreviewButton = nullptr;
    QToolButton *_bottomBarNewButton = nullptr;
    QToolButton *_bottomBarSaveButton = nullptr;
    QToolButton *_bottomBarSaveAsButton = nullptr;
    QWidget *_bottomBarView = nullptr;
};
