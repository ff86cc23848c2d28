/*
 * Supplies the designer for one view on top of ViewDesignBase, moving text, options and comment
 * between the widgets and a dirty TAdmView. That dirty view makes the statements, by comparison
 * with the saved one or as a creation. Loading builds the extra pages and fills them through
 * reloadFromViewEntity; before statements are made, applyChangesToViewEntity has to bring the
 * widgets' values back. m_reloading keeps the filling of the pages from counting as an edit. The
 * edited flag in turn decides whether autosave covers the designer, and recoveryWithPath rebuilds
 * a designer from such an autosaved text.
 */
#include "query/window/ViewDesign.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmView.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/QueryWindowInstall.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives 0 when the view or its connection is missing, so callers can compare types without null
// checks of their own.
int serverTypeOf(const std::shared_ptr<TAdmView> &view)
{
    return view && view->connection() ? view->connection()->serverType() : 0;
}

// A new view of the holder: for PostgreSQL and Oracle the holder's name is the owner.
std::shared_ptr<TAdmView> NewViewOfHolder(const std::shared_ptr<TAdmSchema> &holder, const QString &sql)
{
    std::shared_ptr<TAdmView> view =
        TAdmView::GetInstanceByContext(holder ? holder->sharedConnection() : nullptr);
    view->initWithHolder(holder);
    view->setText(sql);
    return view;
}

} // namespace

ViewDesign::ViewDesign(const std::shared_ptr<TAdmView> &view, QObject *parent) : ViewDesignBase(view, parent)
{
    // Takes a fresh copy of the saved view. A new view has no saved one, and the copy made by the
    // base constructor stays.
    renewDirtyViewEntity();
    NotificationCenter::defaultCenter().addObserver(QueryBuildViewDidChangeSqlEditedStateNotification, this,
                                                    [this](const Notification &n) {
                                                        // Other query views post the same notification, so
                                                        // the sender is compared with this designer.
                                                        if (n.object.value<QObject *>() == this)
                                                            sqlDidEdit();
                                                    });
}

ViewDesign *ViewDesign::initWithSQLHolder(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder)
{
    // No name is set here. While the name is empty the base keeps no saved entity and the first
    // save asks for a name. The designer has no QObject parent, so the caller has to hand it on,
    // as newViewDesign does.
    return new ViewDesign(NewViewOfHolder(std::dynamic_pointer_cast<TAdmSchema>(holder), sql));
}

ViewDesign::~ViewDesign()
{
    // The observer's lambda and the autosave controller both refer to this object, so both are
    // detached before it goes.
    NotificationCenter::defaultCenter().removeObservers(this);
    AutosaveController::defaultController()->removeObject(this);
}

// Compares addresses, not names: only the very object kept as the saved view matches. A designer
// without a saved view matches nothing, and neither does null.
bool ViewDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == savedViewEntity().get();
}

// Loading

void ViewDesign::viewDidLoad()
{
    // The base comes first, because it adds the preview page that insertBeforePreview looks up.
    ViewDesignBase::viewDidLoad();
    QTabWidget *tabs = majorTabView();
    const int type = serverTypeOf(viewEntity());
    const auto insertBeforePreview = [this, tabs](QWidget *page, const QString &identifier,
                                                  const QString &label) {
        page->setProperty("tabIdentifier", identifier);
        // Each page lands directly before the preview, so on Oracle the order is options, comment,
        // preview.
        tabs->insertTab(tabs->indexOf(previewView()), page, label);
    };
    if (type == kServerTypeOracle) {
        _advancedOracleTabViewItemView = makeOptionsPage();
        _optionsTabViewItemView = _advancedOracleTabViewItemView;
        insertBeforePreview(_optionsTabViewItemView, QStringLiteral("options"), Localized("advanced"));
    }
    if (type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLServer) {
        _commentTabViewItemView = new QWidget;
        auto *layout = new QVBoxLayout(_commentTabViewItemView);
        _commentTextView = new QPlainTextEdit(_commentTabViewItemView);
        _commentTextView->setObjectName("commentTextView");
        layout->addWidget(_commentTextView);
        _commentTabViewItemView->setFocusProxy(_commentTextView);
        connect(_commentTextView, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged also fires when reloadFromViewEntity fills the page, which must not mark
            // the view as edited. The handler only sets the edited flag, so it serves PostgreSQL
            // and SQL Server as well.
            if (!m_reloading)
                action_modifyAdvanced_oracle();
        });
        insertBeforePreview(_commentTabViewItemView, QStringLiteral("comment"), Localized("comment"));
    }
    // The pages are filled once their widgets exist, then the flag is cleared, since nothing has
    // been typed yet. Whoever wants a designer to start as edited has to set the flag after
    // loading.
    reloadFromViewEntity();
    setSqlEdited(false);
}

QWidget *ViewDesign::makeOptionsPage()
{
    auto *page = new QWidget;
    auto *form = new QVBoxLayout(page);
    _advancedOracleRestrictQueryCheckButton = new QCheckBox(Localized("restrictquery"), page);
    form->addWidget(_advancedOracleRestrictQueryCheckButton);
    _advancedOracleRestrictQueryMatrix = new QButtonGroup(page);
    auto *inner = new QFormLayout;
    inner->setContentsMargins(24, 0, 0, 0);
    auto *readOnly = new QRadioButton(Localized("readonly"), page);
    auto *checkOption = new QRadioButton(Localized("checkoption"), page);
    // The ids are the view's query option values: 1 for read only, 2 for the check option. No
    // button has 0, which means no restriction.
    _advancedOracleRestrictQueryMatrix->addButton(readOnly, 1);
    _advancedOracleRestrictQueryMatrix->addButton(checkOption, 2);
    // One button has to be checked from the start: checkedId() gives -1 for a group without a
    // choice, and a reload with option 0 checks none.
    readOnly->setChecked(true);
    inner->addRow(readOnly);
    inner->addRow(checkOption);
    _advancedOracleConstraintNameTextField = new QLineEdit(page);
    _advancedOracleConstraintNameTextField->setObjectName("constraintName");
    inner->addRow(Localized("constraintname"), _advancedOracleConstraintNameTextField);
    form->addLayout(inner);
    _advancedOracleForceOnCreateCheckButton = new QCheckBox(Localized("forceoncreate"), page);
    form->addWidget(_advancedOracleForceOnCreateCheckButton);
    form->addStretch(1);
    const auto modified = [this] {
        // During a reload, reloadFromViewEntity_oracle sets the enabled states itself.
        if (m_reloading)
            return;
        const bool restricted = _advancedOracleRestrictQueryCheckButton->isChecked();
        for (QAbstractButton *cell : _advancedOracleRestrictQueryMatrix->buttons())
            cell->setEnabled(restricted);
        _advancedOracleConstraintNameTextField->setEnabled(restricted);
        action_modifyAdvanced_oracle();
    };
    connect(_advancedOracleRestrictQueryCheckButton, &QCheckBox::toggled, this, modified);
    connect(_advancedOracleForceOnCreateCheckButton, &QCheckBox::toggled, this, modified);
    connect(_advancedOracleRestrictQueryMatrix, &QButtonGroup::idClicked, this, modified);
    connect(_advancedOracleConstraintNameTextField, &QLineEdit::textChanged, this, modified);
    return page;
}

void ViewDesign::action_modifyAdvanced_oracle()
{
    setSqlEdited(true);
}

// The working copy

void ViewDesign::applyChangesToViewEntity()
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    if (!view)
        return;
    view->setText(sqlString());
    if (serverTypeOf(view) == kServerTypeOracle)
        applyChangesToViewEntity_oracle();
    // Without a comment page the copy keeps the comment it came with.
    if (_commentTextView)
        view->setComment(_commentTextView->toPlainText());
}

void ViewDesign::applyChangesToViewEntity_oracle()
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    // The option widgets are made in viewDidLoad; until then the copy keeps its options.
    if (!_advancedOracleRestrictQueryCheckButton)
        return;
    const bool restricted = _advancedOracleRestrictQueryCheckButton->isChecked();
    // The check box wins over the fields below it: with the check option selected and a constraint
    // name typed, but the box unticked, the view gets option 0 and an empty name.
    view->setQueryOption(restricted ? _advancedOracleRestrictQueryMatrix->checkedId() : 0);
    view->setConstraintName(restricted ? _advancedOracleConstraintNameTextField->text() : QString(""));
    view->setForceOnCreate(_advancedOracleForceOnCreateCheckButton->isChecked());
}

void ViewDesign::reloadFromViewEntity()
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    if (!view || !isViewLoaded())
        return;
    m_reloading = true;
    // The flag is read before the widgets are filled and put back afterwards, so a reload leaves
    // it as it was.
    const bool edited = isSqlEdited();
    setSQLEditorString(view->text());
    if (serverTypeOf(view) == kServerTypeOracle)
        reloadFromViewEntity_oracle();
    if (_commentTextView)
        _commentTextView->setPlainText(view->comment());
    setSqlEdited(edited);
    m_reloading = false;
    // The preview follows last, because generating its statements copies the widgets back into the
    // view; half-filled widgets would overwrite its values.
    previewView()->reloadData();
}

void ViewDesign::reloadFromViewEntity_oracle()
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    if (!_advancedOracleRestrictQueryCheckButton)
        return;
    const int option = view->queryOption();
    _advancedOracleRestrictQueryCheckButton->setChecked(option != 0);
    for (QAbstractButton *cell : _advancedOracleRestrictQueryMatrix->buttons())
        cell->setEnabled(option != 0);
    // For option 0 button() gives null, and the earlier choice stays checked but disabled.
    if (QAbstractButton *cell = _advancedOracleRestrictQueryMatrix->button(option))
        cell->setChecked(true);
    _advancedOracleConstraintNameTextField->setEnabled(option != 0);
    _advancedOracleConstraintNameTextField->setText(option != 0 ? view->constraintName() : QString());
    _advancedOracleForceOnCreateCheckButton->setChecked(view->forceOnCreate());
}

void ViewDesign::renewDirtyViewEntity()
{
    // Replaces the dirty copy and drops what was changed in it. Without a saved view it is left
    // alone, as it is the only holder of the new view's values.
    if (savedViewEntity())
        setDirtyViewEntity(savedViewEntity()->copyView());
}

// Statements

QString ViewDesign::sqlForSaveWithViewName(const QString &name, bool isAlter)
{
    applyChangesToViewEntity();
    // With isAlter the statements are the difference from the saved view; null asks for a creation
    // under the given name.
    const QStringList statements =
        viewEntity()->GetAddChangeSQL(isAlter ? savedViewEntity().get() : nullptr, name);
    // Counted before joining, since a statement may contain blank lines of its own.
    setSqlForSaveStatementCount(statements.size());
    return statements.join(QStringLiteral("\n\n"));
}

QString ViewDesign::generateAlterSQL()
{
    return sqlForSaveWithViewName(viewEntity()->name(), true);
}

// Saving

QStringList ViewDesign::statementsForSave(const QString &newName)
{
    // An empty name means a save in place, compared with the saved view; any other name means a
    // creation. The widgets are not read here: saveAsNew has already applied them.
    return newName.isEmpty() ? viewEntity()->GetAddChangeSQL(savedViewEntity().get(), viewEntity()->name())
                             : viewEntity()->GetAddChangeSQL(nullptr, newName);
}

std::shared_ptr<TAdmViewBase> ViewDesign::reloadListedView(TAdmSchema &schema, const QString &name)
{
    // The list is read before the search, so that a view the save has just created can be found.
    // The result is null if it is not listed. The base calls this within its worker command, so
    // widgets must not be touched here.
    schema.GetViews();
    return std::dynamic_pointer_cast<TAdmView>(schema.findView(name));
}

void ViewDesign::newViewDesign()
{
    const std::shared_ptr<TAdmView> dirty = viewEntity();
    auto *designer = ViewDesign::initWithSQLHolder(QString(""), dirty ? dirty->holder() : nullptr);
    TabControlViewManager::sharedInstance()->addTabByViewController(designer);
}

void ViewDesign::sqlDidEdit()
{
    if (isSqlEdited())
        AutosaveController::defaultController()->addObject(this);
    else
        AutosaveController::defaultController()->removeObject(this);
}

// Closing

void ViewDesign::tabWillClose()
{
    setSqlEdited(false);
    AutosaveController::defaultController()->removeObject(this);
    QueryBuildViewBase::tabWillClose();
}

// Autosave

QVariantMap ViewDesign::autosaveInfo() const
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    // The type word has to equal the one registered in InstallViewDesigners, which leads to
    // recoveryWithPath. An empty name is stored for a view not yet saved.
    return AutosaveInfoForHolder(view ? view->holder().get() : nullptr, view ? view->name() : QString(),
                                 QStringLiteral("ViewDesign"));
}

QString ViewDesign::autosaveDirectory() const
{
    const std::shared_ptr<TAdmView> view = viewEntity();
    return SaveFolderOfHolder(view ? view->holder().get() : nullptr);
}

bool ViewDesign::autosaveWithPath(const QString &path)
{
    // The file takes only the editor's text; changed options and comments are not part of it.
    CreateDirectories(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, sqlString().toUtf8(), 0600); // the text may hold a password
}

QObject *ViewDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                      AutosaveRecoveryHost &host)
{
    const int type = AutosaveServerTypeOfWord(info.value("servertype").toString());
    // A word without a usable server type ends the recovery before a target is opened.
    if (type < 1 || type > 6)
        return nullptr;
    const std::optional<AutosaveRecoveryTarget> target = OpenAutosaveRecoveryTarget(path, info, host);
    const auto schema = target ? std::dynamic_pointer_cast<TAdmSchema>(target->space) : nullptr;
    if (!schema)
        return nullptr;
    std::shared_ptr<TAdmView> view;
    const QString name = info.value("name").toString();
    if (name.isEmpty()) {
        // An empty name comes from a view that was never saved; it is rebuilt for Oracle only.
        if (type != kServerTypeOracle)
            return nullptr;
        view = NewViewOfHolder(schema, QString(""));
    } else {
        schema->GetViews();
        view = std::dynamic_pointer_cast<TAdmView>(schema->findView(name));
    }
    if (!view)
        return nullptr;
    view->setText(target->text);
    auto *designer = new ViewDesign(view);
    // Loads the pages first, because viewDidLoad ends by clearing the edited flag.
    designer->view();
    designer->setSqlEdited(true);
    TabControlViewManager::sharedInstance()->addTabByViewController(designer);
    // The definition read from the server gives way to the restored text.
    designer->setSQLEditorString(target->text);
    // Recovered text counts as unsaved, so the flag has to be set once the text is in place.
    designer->setSqlEdited(true);
    return designer;
}

// The program's opener

void InstallViewDesigners()
{
    RegisterInstancePolicyClass<ViewDesign>();
    RegisterAutosaveClass(QStringLiteral("ViewDesign"), &ViewDesign::recoveryWithPath);
    TAdmView::setDesignViewOpener([](const std::shared_ptr<TAdmView> &view) {
        // Returns true in both cases: the request is dealt with even if no new tab is opened.
        if (!ShouldCreateNewInstance(&ViewDesign::staticMetaObject, view.get()))
            return true;
        TabControlViewManager::sharedInstance()->addTabByViewController(new ViewDesign(view));
        return true;
    });
}
