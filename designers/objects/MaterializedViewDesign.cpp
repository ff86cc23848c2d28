/*
 * Edits an Oracle materialized view through a working copy, with a saved copy beside it for
 * comparison. reloadFromViewEntity() carries the model into the SQL editor and the widgets, by way
 * of a MaterializedViewForm; applyChangesToViewEntity() carries them back before statements are
 * built or a viewer opens. Widget handlers mark the design as edited, and that mark adds it to
 * autosave or removes it. While the widgets are being filled, m_reloading keeps the handlers
 * quiet. The advanced page must be built and its lists filled before a form is shown, since a
 * choice can be selected only if its list has it.
 */
#include "designers/objects/MaterializedViewDesign.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "designers/common/PhysicalAttributes.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "ui/dialogs/KRVDatePickerPanel.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The match is exact and case-sensitive. In {"", "FORCE", "FAST", "COMPLETE"}, "FAST" selects
// index 2, while a title not in the list gives -1 and falls back to index 0, the blank entry.
// form() would then read that blank back, so a list has to be filled before its value is shown.
void selectTitleOrFirst(QComboBox *box, const QString &title)
{
    const int at = box->findText(title);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

// Handed to ViewDesignBase as its way to copy an entity. The cast is unchecked and holds because
// the constructor accepts no other type than TAdmMaterializedView_oracle.
std::shared_ptr<TAdmViewBase> copyOf(const TAdmViewBase &loaded)
{
    return static_cast<const TAdmMaterializedView_oracle &>(loaded).copy();
}

} // namespace

MaterializedViewDesign::MaterializedViewDesign(const std::shared_ptr<TAdmMaterializedView_oracle> &view,
                                               QObject *parent)
    : ViewDesignBase(view, copyOf, parent, true)
{
    // The observer is not tied to one sender, so the handler compares the notification's object
    // with this designer; without that test, an edit in one tab would change the autosave state of
    // another.
    NotificationCenter::defaultCenter().addObserver(QueryBuildViewDidChangeSqlEditedStateNotification, this,
                                                    [this](const Notification &n) {
                                                        if (n.object.value<QObject *>() == this)
                                                            sqlDidEdit();
                                                    });
}

// Builds a designer for a view that does not exist yet. It returns null without a schema, without
// a connection or on a server other than Oracle, so callers have to test the result. The designer
// gets no parent here.
MaterializedViewDesign *MaterializedViewDesign::initWithHolder(const std::shared_ptr<TAdmSchema> &schema)
{
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sharedConnection() : nullptr;
    if (!connection || connection->serverType() != kServerTypeOracle)
        return nullptr;
    auto view = std::make_shared<TAdmMaterializedView_oracle>();
    view->initWithHolder(schema);
    view->setConnection(connection);
    return new MaterializedViewDesign(view);
}

MaterializedViewDesign::~MaterializedViewDesign()
{
    // Both registries refer to this object by its address, so it has to leave them before it is
    // gone. Removing it from autosave here also covers a designer destroyed without
    // tabWillClose().
    NotificationCenter::defaultCenter().removeObservers(this);
    AutosaveController::defaultController()->removeObject(this);
}

// The working copy, which the form is written to. The unchecked cast relies on the entity being
// set from the constructor's argument or from copy() of the same type.
std::shared_ptr<TAdmMaterializedView_oracle> MaterializedViewDesign::materializedView() const
{
    return std::static_pointer_cast<TAdmMaterializedView_oracle>(viewBaseEntity());
}

// The state to compare with when change statements are built. It can be null, which
// renewDirtyViewEntity() tests for.
std::shared_ptr<TAdmMaterializedView_oracle> MaterializedViewDesign::savedMaterializedView() const
{
    return std::static_pointer_cast<TAdmMaterializedView_oracle>(savedViewBaseEntity());
}

// Compares addresses with the entity from the schema's list, not names and not the working copy. A
// null object never matches.
bool MaterializedViewDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == listedViewBaseEntity().get();
}

QIcon MaterializedViewDesign::icon() const
{
    // Without a main window, its icon set or a view, the tab gets an empty icon instead of a null
    // access.
    auto *main = MainWindowServices::of(ModelMainController());
    const auto view = materializedView();
    return main && main->icons() && view
               ? main->icons()->designIconByContext(view->connection(), kTypeIdMaterializedView)
               : QIcon();
}

int32_t MaterializedViewDesign::serverVersion() const
{
    // Without a connection the release counts as 0, and setupAdvancedView_oracle() picks the
    // layout for that number.
    return sqlConnection() ? static_cast<int32_t>(sqlConnection()->version) : 0;
}

// Pages

void MaterializedViewDesign::viewDidLoad()
{
    // The base class runs first, because the tab view and the preview page used below come from
    // it.
    ViewDesignBase::viewDidLoad();
    QTabWidget *tabs = majorTabView();
    // The preview's index is looked up on each call, so pages land before it in the order they are
    // added. With the preview at 2, the advanced page takes 2 and pushes it to 3, then the comment
    // page takes 3 and the preview ends at 4.
    const auto insertBeforePreview = [this, tabs](QWidget *page, const QString &identifier,
                                                  const QString &label) {
        page->setProperty("tabIdentifier", identifier);
        tabs->insertTab(tabs->indexOf(previewView()), page, label);
    };
    const std::shared_ptr<SQLConnectionBase> connection = materializedView()->connection();
    // On another server type the advanced page is not built, and form(),
    // applyChangesToViewEntity_oracle() and reloadFromViewEntity_oracle() test its pointer before
    // touching its controls.
    if (connection && connection->serverType() == kServerTypeOracle) {
        advancedOracleTabViewItemView = makeAdvancedPage();
        insertBeforePreview(advancedOracleTabViewItemView, QStringLiteral("advanced"), Localized("advanced"));
        setupAdvancedView_oracle();
    }
    commentTabViewItemView = new QWidget;
    auto *layout = new QVBoxLayout(commentTabViewItemView);
    commentTextView_ = new QPlainTextEdit(commentTabViewItemView);
    commentTextView_->setObjectName(QStringLiteral("commentTextView"));
    layout->addWidget(commentTextView_);
    // Focus given to the page goes on to the text box, so the user can type at once.
    commentTabViewItemView->setFocusProxy(commentTextView_);
    connect(commentTextView_, &QPlainTextEdit::textChanged, this, &MaterializedViewDesign::textDidChange);
    insertBeforePreview(commentTabViewItemView, QStringLiteral("comment"), Localized("comment"));
    // Runs after both pages exist, so that the comment and the options have widgets to go into.
    // The design has just been loaded, so the edited mark is then cleared.
    reloadFromViewEntity();
    setSqlEdited(false);
}

// Builds the controls and their connections but no values. The small helpers below each create a
// control, store it in the member whose address they are given, and return it so it can go
// straight into a grid. The object name repeats the member's name.
QWidget *MaterializedViewDesign::makeAdvancedPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const auto popup = [this, page](QComboBox **box, const char *name, const QStringList &items) {
        *box = new QComboBox(page);
        (*box)->setObjectName(QString::fromLatin1(name));
        (*box)->addItems(items);
        (*box)->setMinimumWidth(160);
        (*box)->setMaximumWidth(280);
        QComboBox *control = *box;
        // activated comes from a choice by the user and not from setCurrentIndex(), so showForm()
        // can select entries without reaching the handler. The pointer is captured by value,
        // because box is a parameter that is gone once the helper returns.
        connect(control, &QComboBox::activated, this,
                [this, control] { action_modifyAdvanced_oracle(control); });
        return control;
    };
    const auto check = [this, page](QCheckBox **box, const char *name, const QString &title) {
        *box = new QCheckBox(title, page);
        (*box)->setObjectName(QString::fromLatin1(name));
        QCheckBox *control = *box;
        // clicked, unlike toggled, is not sent by setChecked(), so filling the form does not count
        // as an edit.
        connect(control, &QCheckBox::clicked, this,
                [this, control] { action_modifyAdvanced_oracle(control); });
        return control;
    };
    // Fields start disabled. Each is enabled by the choice it depends on: the refresh mode, a
    // rollback segment check box or the parallel setting.
    const auto field = [this, page](QLineEdit **edit, const char *name) {
        *edit = new QLineEdit(page);
        (*edit)->setObjectName(QString::fromLatin1(name));
        (*edit)->setEnabled(false);
        (*edit)->setMaximumWidth(320);
        // textChanged is also sent by setText(), so textDidChange() has to tell a reload from
        // typing by m_reloading.
        connect(*edit, &QLineEdit::textChanged, this, &MaterializedViewDesign::textDidChange);
        return *edit;
    };
    const auto label = [page](const char *key) {
        return new QLabel(Localized(key) + QLatin1Char(':'), page);
    };
    // target is taken by value, so the field has to be created before its picker. Called the other
    // way round, the picker would keep whatever the member held before.
    const auto picker = [this, page](QToolButton **button, const char *name, QLineEdit *target) {
        *button = new QToolButton(page);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setText(QStringLiteral("…"));
        (*button)->setEnabled(false);
        QToolButton *control = *button;
        connect(control, &QToolButton::clicked, this, [this, control, target] { pickDate(control, target); });
        return control;
    };

    // Refresh
    auto *refresh = new QGroupBox(Localized("refresh"), page);
    auto *r = new QGridLayout(refresh);
    r->addWidget(label("refreshmode"), 0, 0);
    // Left empty here, because the modes depend on the server's release;
    // setupAdvancedView_oracle() fills them in.
    r->addWidget(popup(&advancedOracleRefreshWhenPopUpButton, "advancedOracleRefreshWhenPopUpButton", {}), 0,
                 1);
    r->addWidget(label("refreshmethod"), 0, 2);
    // The blank first entry stands for no choice and is what selectTitleOrFirst() falls back to.
    // The other fixed lists on this page begin the same way.
    r->addWidget(popup(&advancedOracleRefreshMethodPopUpButton, "advancedOracleRefreshMethodPopUpButton",
                       {"", "FORCE", "FAST", "COMPLETE"}),
                 0, 3);
    r->addWidget(label("startwith"), 1, 0);
    r->addWidget(field(&advancedOracleRefreshStartWithTextField, "advancedOracleRefreshStartWithTextField"),
                 1, 1);
    r->addWidget(picker(&advancedOracleRefreshStartWithPickerButton,
                        "advancedOracleRefreshStartWithPickerButton",
                        advancedOracleRefreshStartWithTextField),
                 1, 2);
    r->addWidget(label("next"), 2, 0);
    r->addWidget(field(&advancedOracleRefreshNextTextField, "advancedOracleRefreshNextTextField"), 2, 1);
    r->addWidget(picker(&advancedOracleRefreshNextPickerButton, "advancedOracleRefreshNextPickerButton",
                        advancedOracleRefreshNextTextField),
                 2, 2);
    r->addWidget(label("refreshtype"), 3, 0);
    r->addWidget(popup(&advancedOracleRefreshTypePopUpButton, "advancedOracleRefreshTypePopUpButton",
                       {"", "PRIMARY KEY", "ROWID"}),
                 3, 1);
    r->addWidget(check(&advancedOracleRefreshRollbackSegmentMasterCheckButton,
                       "advancedOracleRefreshRollbackSegmentMasterCheckButton",
                       Localized("masterrollbacksegment")),
                 4, 0);
    r->addWidget(field(&advancedOracleRefreshRollbackSegmentMasterTextField,
                       "advancedOracleRefreshRollbackSegmentMasterTextField"),
                 4, 1);
    r->addWidget(check(&advancedOracleRefreshRollbackSegmentLocalCheckButton,
                       "advancedOracleRefreshRollbackSegmentLocalCheckButton",
                       Localized("localrollbacksegment")),
                 5, 0);
    r->addWidget(field(&advancedOracleRefreshRollbackSegmentLocalTextField,
                       "advancedOracleRefreshRollbackSegmentLocalTextField"),
                 5, 1);
    // Kept in a member, unlike most labels here, so that it can be hidden together with its list
    // on releases without this option.
    advancedOracleRefreshConstraintLabel = label("constraints");
    r->addWidget(advancedOracleRefreshConstraintLabel, 6, 0);
    r->addWidget(popup(&advancedOracleRefreshConstraintPopUpButton,
                       "advancedOracleRefreshConstraintPopUpButton", {"", "ENFORCED", "TRUSTED"}),
                 6, 1);
    // The column after the last used one takes the spare width, which keeps the controls together
    // on the left.
    r->setColumnStretch(4, 1);
    column->addWidget(refresh);

    // The index the view keeps on its container
    auto *index = new QGroupBox(Localized("index"), page);
    // The whole group is kept as one widget, so one setVisible() call hides the index options
    // together.
    advancedOracleCreateView = index;
    index->setObjectName(QStringLiteral("advancedOracleCreateView"));
    auto *i = new QGridLayout(index);
    i->addWidget(check(&advancedOracleCreateNoIndexCheckButton, "advancedOracleCreateNoIndexCheckButton",
                       Localized("noindex")),
                 0, 0, 1, 2);
    i->addWidget(label("tablespace"), 1, 0);
    i->addWidget(
        popup(&advancedOracleIndexTablespacePopUpButton, "advancedOracleIndexTablespacePopUpButton", {}), 1,
        1);
    advancedOracleIndexPhysicalAttrButton = new QPushButton(Localized("physicalattributes"), index);
    advancedOracleIndexPhysicalAttrButton->setMaximumWidth(200);
    advancedOracleIndexPhysicalAttrButton->setObjectName(
        QStringLiteral("advancedOracleIndexPhysicalAttrButton"));
    // true selects the attributes of the index; the button in the options group passes false for
    // those of the view itself.
    connect(advancedOracleIndexPhysicalAttrButton, &QPushButton::clicked, this,
            [this] { openPhysicalAttributes(true); });
    i->addWidget(advancedOracleIndexPhysicalAttrButton, 1, 2);
    i->setColumnStretch(3, 1);
    column->addWidget(index);

    // The container and the view's own options
    auto *options = new QGroupBox(Localized("options"), page);
    advancedOracleMViewAdditionalParamView = options;
    auto *o = new QGridLayout(options);
    advancedOracleMViewBuildTypeLabel = label("build");
    o->addWidget(advancedOracleMViewBuildTypeLabel, 0, 0);
    o->addWidget(popup(&advancedOracleMViewBuildTypePopUpButton, "advancedOracleMViewBuildTypePopUpButton",
                       {"", "IMMEDIATE", "DEFERRED", "PREBUILT"}),
                 0, 1);
    advancedOracleMViewPrebuiltOptionLabel = label("prebuiltoption");
    o->addWidget(advancedOracleMViewPrebuiltOptionLabel, 0, 2);
    o->addWidget(popup(&advancedOracleMViewPrebuiltOptionPopUpButton,
                       "advancedOracleMViewPrebuiltOptionPopUpButton",
                       {"", "WITH REDUCED PRECISION", "WITHOUT REDUCED PRECISION"}),
                 0, 3);
    // Enabled later by action_modifyAdvanced_oracle() or showForm(), when the build type allows
    // this option.
    advancedOracleMViewPrebuiltOptionPopUpButton->setEnabled(false);
    advancedOracleMViewCompressLabel = label("compress");
    o->addWidget(advancedOracleMViewCompressLabel, 1, 0);
    o->addWidget(popup(&advancedOracleMViewCompressPopUpButton, "advancedOracleMViewCompressPopUpButton",
                       {"", "COMPRESS", "NOCOMPRESS"}),
                 1, 1);
    o->addWidget(label("parallel"), 1, 2);
    auto *parallel = new QHBoxLayout;
    parallel->addWidget(popup(&advancedOracleMViewParallelPopUpButton,
                              "advancedOracleMViewParallelPopUpButton", {"", "PARALLEL", "NOPARALLEL"}));
    parallel->addWidget(
        field(&advancedOracleMViewWithDegreeTextField, "advancedOracleMViewWithDegreeTextField"));
    // Digits only: a letter after the number stayed on screen while the statement dropped the degree.
    advancedOracleMViewWithDegreeTextField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), advancedOracleMViewWithDegreeTextField));
    o->addLayout(parallel, 1, 3);
    o->addWidget(label("logging"), 2, 0);
    o->addWidget(popup(&advancedOracleMViewLoggingPopUpButton, "advancedOracleMViewLoggingPopUpButton",
                       {"", "LOGGING", "NOLOGGING"}),
                 2, 1);
    o->addWidget(label("cache"), 2, 2);
    o->addWidget(popup(&advancedOracleMViewCachePopUpButton, "advancedOracleMViewCachePopUpButton",
                       {"", "CACHE", "NOCACHE"}),
                 2, 3);
    o->addWidget(label("tablespace"), 3, 0);
    // Filled with the server's tablespaces in setupAdvancedView_oracle(), like the index
    // tablespace list above.
    o->addWidget(
        popup(&advancedOracleMViewTablespacePopUpButton, "advancedOracleMViewTablespacePopUpButton", {}), 3,
        1);
    advancedOracleMViewPhysicalAttrButton = new QPushButton(Localized("physicalattributes"), options);
    advancedOracleMViewPhysicalAttrButton->setObjectName(
        QStringLiteral("advancedOracleMViewPhysicalAttrButton"));
    connect(advancedOracleMViewPhysicalAttrButton, &QPushButton::clicked, this,
            [this] { openPhysicalAttributes(false); });
    o->addWidget(advancedOracleMViewPhysicalAttrButton, 3, 2);
    o->addWidget(check(&advancedOracleMViewForUpdateCheckButton, "advancedOracleMViewForUpdateCheckButton",
                       Localized("forupdate")),
                 4, 0, 1, 2);
    o->addWidget(check(&advancedOracleMViewQueryRewriteCheckButton,
                       "advancedOracleMViewQueryRewriteCheckButton", Localized("enablequeryrewrite")),
                 4, 2, 1, 2);
    o->setColumnStretch(4, 1);
    column->addWidget(options);
    column->addStretch(1);
    return page;
}

void MaterializedViewDesign::setupAdvancedView_oracle()
{
    // Fits the page to the server's release and fills the lists that depend on the server. It has
    // to run before showForm(), because clearing and refilling a list also drops its selection.
    const MaterializedViewLayout layout = MaterializedViewLayoutForRelease(serverVersion());
    advancedOracleRefreshWhenPopUpButton->clear();
    advancedOracleRefreshWhenPopUpButton->addItems(layout.refreshModes);
    advancedOracleRefreshConstraintLabel->setVisible(layout.showConstraint);
    advancedOracleRefreshConstraintPopUpButton->setVisible(layout.showConstraint);
    advancedOracleRefreshConstraintPopUpButton->setEnabled(layout.showConstraint);
    advancedOracleCreateView->setVisible(layout.showCreateView);
    advancedOracleMViewCompressLabel->setVisible(layout.showCompress);
    advancedOracleMViewCompressPopUpButton->setVisible(layout.showCompress);
    // The build type, the prebuilt option and query rewrite share one flag, so they appear or
    // disappear together.
    for (QWidget *control : std::initializer_list<QWidget *>{
             advancedOracleMViewBuildTypeLabel, advancedOracleMViewBuildTypePopUpButton,
             advancedOracleMViewPrebuiltOptionLabel, advancedOracleMViewPrebuiltOptionPopUpButton,
             advancedOracleMViewQueryRewriteCheckButton})
        control->setVisible(layout.showBuild);

    QStringList names;
    const std::shared_ptr<TAdmSchema> schema = materializedView()->holder();
    // Without a schema or server the names stay empty, and both lists offer just the blank entry.
    if (TAdmServer *server = schema ? schema->serverObject() : nullptr) {
        // The names have to be requested before tablespaces() is read below.
        server->GetTablespaceNames(true);
        for (const TAdmNamedObjectPtr &tablespace : server->tablespaces())
            names << tablespace->name();
    }
    // Sorted by character code, not by the user's language. USERS, SYSAUX, TEMP become SYSAUX,
    // TEMP, USERS, and the blank entry is put in front of them afterwards.
    std::sort(names.begin(), names.end());
    for (QComboBox *list :
         {advancedOracleMViewTablespacePopUpButton, advancedOracleIndexTablespacePopUpButton}) {
        list->clear();
        list->addItem(QString(""));
        list->addItems(names);
    }
}

// One handler for all the lists and check boxes of the advanced page. A control that others depend
// on first updates their enabled state, and then any change marks the design as edited.
void MaterializedViewDesign::action_modifyAdvanced_oracle(QObject *sender)
{
    if (m_reloading)
        return;
    if (sender == advancedOracleRefreshWhenPopUpButton) {
        // The list already shows the new choice when this runs, so form() gives the answer for the
        // mode just picked.
        const bool automatic = form().scheduleEnabled();
        for (QWidget *control : std::initializer_list<QWidget *>{
                 advancedOracleRefreshStartWithTextField, advancedOracleRefreshStartWithPickerButton,
                 advancedOracleRefreshNextTextField, advancedOracleRefreshNextPickerButton})
            control->setEnabled(automatic);
        // Their values are not kept for another mode: the fields say so.
        if (!automatic) {
            // Disabling alone would leave the old text in place, and form() reads the fields
            // whether they are enabled or not.
            advancedOracleRefreshStartWithTextField->clear();
            advancedOracleRefreshNextTextField->clear();
        }
    } else if (sender == advancedOracleRefreshRollbackSegmentMasterCheckButton ||
               sender == advancedOracleRefreshRollbackSegmentLocalCheckButton) {
        const bool master = sender == advancedOracleRefreshRollbackSegmentMasterCheckButton;
        QLineEdit *segment = master ? advancedOracleRefreshRollbackSegmentMasterTextField
                                    : advancedOracleRefreshRollbackSegmentLocalTextField;
        // The cast holds because sender was just compared with the two check boxes. The segment's
        // text is kept when the box is cleared, and form() reports the box and the text
        // separately.
        segment->setEnabled(static_cast<QCheckBox *>(sender)->isChecked());
        segment->setFocus();
    } else if (sender == advancedOracleMViewBuildTypePopUpButton) {
        // Only the enabled state changes; the chosen option stays selected in the disabled list
        // and is still read by form(). The degree field below is treated the same way.
        advancedOracleMViewPrebuiltOptionPopUpButton->setEnabled(form().prebuiltOptionEnabled());
    } else if (sender == advancedOracleMViewParallelPopUpButton) {
        advancedOracleMViewWithDegreeTextField->setEnabled(form().degreeEnabled());
    }
    // Reached for each sender, including controls such as the logging or cache lists that have no
    // branch above.
    setSqlEdited(true);
}

void MaterializedViewDesign::textDidChange()
{
    // Shared by the comment box and the fields of the advanced page. Their signals also arrive
    // while a reload is filling them, and those must not mark the design as edited.
    if (!m_reloading)
        setSqlEdited(true);
}

void MaterializedViewDesign::pickDate(QToolButton *button, QLineEdit *field)
{
    if (!field)
        return;
    KRVDatePickerPanel::runPanelWithTriggerButton(button, 3, [this, field](const QDateTime &date) {
        // The date is put in the field as a literal, built with the current connection at the time
        // of the choice. setText() sends textChanged, so textDidChange() marks the edit and
        // nothing more is needed here.
        field->setText(MaterializedViewDateLiteral(date, sqlConnection()));
    });
}

void MaterializedViewDesign::openPhysicalAttributes(bool index)
{
    // The sheet is given the attributes of the working copy directly. They are not among the
    // values that form() collects, so they do not pass through applyChangesToViewEntity().
    const auto view = materializedView();
    auto *sheet =
        new PhysicalAttributes(index ? view->indexPhyAttrs() : view->normalPhyAttrs(), this->view());
    sheet->setObjectName(QStringLiteral("physicalAttributesSheet"));
    // The sheet deletes itself when closed, so no pointer to it is kept in the designer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->refreshContent();
    setSqlEdited(true);
    connect(sheet, &QDialog::finished, this, [this, sheet](int result) {
        if (result == 1 && sheet->changed())
            setSqlEdited(true);
    });
    MakeSheet(sheet);
    // open() returns at once instead of waiting, so the outcome arrives through the finished
    // signal connected above.
    sheet->open();
}

// The working copy

MaterializedViewForm MaterializedViewDesign::form() const
{
    // A snapshot of the widgets in plain values, changing nothing. It serves both the save path
    // and the handler, which asks it which controls should be enabled.
    MaterializedViewForm form;
    if (commentTextView_)
        form.comment = commentTextView_->toPlainText();
    // Without the advanced page just the comment is filled in and the rest keeps its defaults.
    // That is why applyChangesToViewEntity_oracle() must not apply such a form as a whole.
    if (!advancedOracleTabViewItemView)
        return form;
    // Lists are read by their visible text, so the entries added in makeAdvancedPage() are the
    // very words handed on in the form. With PARALLEL chosen and 4 typed, parallel is "PARALLEL"
    // and degree is "4".
    form.refreshMode = advancedOracleRefreshWhenPopUpButton->currentText();
    form.refreshStartWith = advancedOracleRefreshStartWithTextField->text();
    form.refreshNext = advancedOracleRefreshNextTextField->text();
    form.refreshMethod = advancedOracleRefreshMethodPopUpButton->currentText();
    form.refreshType = advancedOracleRefreshTypePopUpButton->currentText();
    form.masterSegmentOn = advancedOracleRefreshRollbackSegmentMasterCheckButton->isChecked();
    form.masterSegment = advancedOracleRefreshRollbackSegmentMasterTextField->text();
    form.localSegmentOn = advancedOracleRefreshRollbackSegmentLocalCheckButton->isChecked();
    form.localSegment = advancedOracleRefreshRollbackSegmentLocalTextField->text();
    form.refreshConstraint = advancedOracleRefreshConstraintPopUpButton->currentText();
    form.noIndex = advancedOracleCreateNoIndexCheckButton->isChecked();
    form.build = advancedOracleMViewBuildTypePopUpButton->currentText();
    form.prebuiltOption = advancedOracleMViewPrebuiltOptionPopUpButton->currentText();
    form.compress = advancedOracleMViewCompressPopUpButton->currentText();
    form.parallel = advancedOracleMViewParallelPopUpButton->currentText();
    form.degree = advancedOracleMViewWithDegreeTextField->text();
    form.logging = advancedOracleMViewLoggingPopUpButton->currentText();
    form.tablespace = advancedOracleMViewTablespacePopUpButton->currentText();
    form.cache = advancedOracleMViewCachePopUpButton->currentText();
    form.indexTablespace = advancedOracleIndexTablespacePopUpButton->currentText();
    form.forUpdate = advancedOracleMViewForUpdateCheckButton->isChecked();
    form.queryRewrite = advancedOracleMViewQueryRewriteCheckButton->isChecked();
    return form;
}

// The reverse of form(). The list and check box signals in use stay silent here, so the enabled
// states that the handler would set have to be set here as well. A new dependent control needs
// both places.
void MaterializedViewDesign::showForm(const MaterializedViewForm &form)
{
    selectTitleOrFirst(advancedOracleRefreshWhenPopUpButton, form.refreshMode);
    const bool automatic = form.scheduleEnabled();
    for (QWidget *control : std::initializer_list<QWidget *>{
             advancedOracleRefreshStartWithTextField, advancedOracleRefreshStartWithPickerButton,
             advancedOracleRefreshNextTextField, advancedOracleRefreshNextPickerButton})
        control->setEnabled(automatic);
    // Sends textChanged when the text differs, so showForm() must run with m_reloading set, as
    // reloadFromViewEntity() does.
    advancedOracleRefreshStartWithTextField->setText(form.refreshStartWith);
    advancedOracleRefreshNextTextField->setText(form.refreshNext);
    selectTitleOrFirst(advancedOracleRefreshMethodPopUpButton, form.refreshMethod);
    selectTitleOrFirst(advancedOracleRefreshTypePopUpButton, form.refreshType);
    advancedOracleRefreshRollbackSegmentMasterCheckButton->setChecked(form.masterSegmentOn);
    advancedOracleRefreshRollbackSegmentMasterTextField->setEnabled(form.masterSegmentOn);
    advancedOracleRefreshRollbackSegmentMasterTextField->setText(form.masterSegment);
    advancedOracleRefreshRollbackSegmentLocalCheckButton->setChecked(form.localSegmentOn);
    advancedOracleRefreshRollbackSegmentLocalTextField->setEnabled(form.localSegmentOn);
    advancedOracleRefreshRollbackSegmentLocalTextField->setText(form.localSegment);
    selectTitleOrFirst(advancedOracleRefreshConstraintPopUpButton, form.refreshConstraint);
    advancedOracleCreateNoIndexCheckButton->setChecked(form.noIndex);
    selectTitleOrFirst(advancedOracleMViewBuildTypePopUpButton, form.build);
    // Taken from the form passed in and not from the widgets, so it does not depend on which of
    // them are already filled.
    advancedOracleMViewPrebuiltOptionPopUpButton->setEnabled(form.prebuiltOptionEnabled());
    selectTitleOrFirst(advancedOracleMViewPrebuiltOptionPopUpButton, form.prebuiltOption);
    selectTitleOrFirst(advancedOracleMViewCompressPopUpButton, form.compress);
    selectTitleOrFirst(advancedOracleMViewParallelPopUpButton, form.parallel);
    advancedOracleMViewWithDegreeTextField->setEnabled(form.degreeEnabled());
    advancedOracleMViewWithDegreeTextField->setText(form.degree);
    selectTitleOrFirst(advancedOracleMViewLoggingPopUpButton, form.logging);
    selectTitleOrFirst(advancedOracleMViewTablespacePopUpButton, form.tablespace);
    selectTitleOrFirst(advancedOracleMViewCachePopUpButton, form.cache);
    selectTitleOrFirst(advancedOracleIndexTablespacePopUpButton, form.indexTablespace);
    advancedOracleMViewForUpdateCheckButton->setChecked(form.forUpdate);
    advancedOracleMViewQueryRewriteCheckButton->setChecked(form.queryRewrite);
}

// Brings the working copy up to date with the screen. It has to run before the entity is used for
// statements or a viewer, since typing changes the widgets and not the model.
void MaterializedViewDesign::applyChangesToViewEntity()
{
    const auto view = materializedView();
    view->setText(sqlString());
    if (view->connection() && view->connection()->serverType() == kServerTypeOracle)
        applyChangesToViewEntity_oracle();
}

void MaterializedViewDesign::applyChangesToViewEntity_oracle()
{
    // The full form is applied only when the page exists. Otherwise the comment alone is set, so
    // the options the view already has are not overwritten by defaults. The saved copy goes along
    // as a pointer that may be null.
    if (advancedOracleTabViewItemView)
        ApplyMaterializedViewForm(form(), *materializedView(), savedMaterializedView().get());
    else
        materializedView()->setComment(form().comment);
}

void MaterializedViewDesign::reloadFromViewEntity()
{
    const auto view = materializedView();
    // Before the page is loaded there are no widgets to fill; viewDidLoad() calls this again once
    // they exist.
    if (!isViewLoaded())
        return;
    m_reloading = true;
    // Filling the editor can change the edited mark, so it is remembered here and put back below.
    // A reload then leaves an edited design edited and an unchanged one unchanged.
    const bool edited = isSqlEdited();
    setSQLEditorString(view->text());
    if (view->connection() && view->connection()->serverType() == kServerTypeOracle)
        reloadFromViewEntity_oracle();
    // Restored while m_reloading is still set; from the next line on, changes in the widgets count
    // as edits again.
    setSqlEdited(edited);
    m_reloading = false;
    // Comes last, when the editor and the form already show the new state.
    previewView()->reloadData();
}

void MaterializedViewDesign::reloadFromViewEntity_oracle()
{
    // The model is turned into a form first, so the widgets are filled from the same set of values
    // that form() later reads back.
    const MaterializedViewForm form = MaterializedViewFormOfModel(*materializedView());
    if (commentTextView_)
        commentTextView_->setPlainText(form.comment);
    if (advancedOracleTabViewItemView)
        showForm(form);
}

void MaterializedViewDesign::renewDirtyViewEntity()
{
    // Replaces the working copy with a fresh copy of the saved state, which drops the changes made
    // to it. A copy is needed because later edits would otherwise alter the saved state too. The
    // widgets are not touched here.
    if (const auto saved = savedMaterializedView())
        setDirtyViewEntity(saved->copy());
}

void MaterializedViewDesign::newViewDesign()
{
    // Opens another designer on the same schema and leaves this one alone. Nothing opens when
    // initWithHolder() returns null.
    if (auto *designer = initWithHolder(materializedView()->holder()))
        TabControlViewManager::sharedInstance()->addTabByViewController(designer);
}

void MaterializedViewDesign::newViewViewer()
{
    // The viewer is opened on the working copy, so the text and options on screen are written into
    // it first, saved or not.
    applyChangesToViewEntity();
    TAdmMaterializedView_oracle::openViewerViewWithEntity(materializedView());
}

void MaterializedViewDesign::sqlDidEdit()
{
    // Runs on each notification about this designer's edited state, so autosave holds it just as
    // long as there are unsaved changes.
    if (isSqlEdited())
        AutosaveController::defaultController()->addObject(this);
    else
        AutosaveController::defaultController()->removeObject(this);
}
