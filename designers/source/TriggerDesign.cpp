/*
 * Edits an Oracle trigger through a form and a body editor and builds the statements that store
 * it. Input runs one way: a widget's signal updates m_form, the rules adapt the other widgets, and
 * formChanged writes the form into m_modifiedTrigger, from which the SQL and the preview are made;
 * m_originalTrigger stays as loaded for comparison. m_filling silences the widget handlers while
 * refreshDesignView loads a trigger, so that method calls the rules itself and puts back the
 * values they clear. Saving checks the events, settles the name in m_triggerName, lets the base
 * class save, and then binds the form to the trigger found in the schema.
 */
#include "designers/source/TriggerDesign.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/common/SQLPreview.h"
#include "designers/source/ChoiceDelegate.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString labelText(const char *key)
{
    return Localized(QString::fromLatin1(key)) + QLatin1Char(':');
}

// NoInsert keeps typed text out of the list: a name that is not listed can be entered, and the
// list still shows just what was loaded.
QComboBox *completingComboBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The names in the order of the main window's lists: digits as numbers, case aside.
template <class Object>
QStringList namesSortedBy(QList<std::shared_ptr<Object>> objects, ListComparator compare)
{
    // Null entries go first, because both the comparison and the loop below use the pointers
    // without a check. The stable sort keeps entries that compare equal in the order they were
    // loaded.
    objects.removeAll(nullptr);
    std::stable_sort(objects.begin(), objects.end(),
                     [compare](const auto &a, const auto &b) { return compare(a.get(), b.get(), 0) < 0; });
    QStringList names;
    for (const auto &object : objects)
        names << object->name();
    return names;
}

} // namespace

TriggerDesign::TriggerDesign(const std::shared_ptr<TAdmTrigger_oracle> &trigger, QObject *parent)
    : OracleSourceDesign(QStringLiteral("TRIGGER"), parent), m_originalTrigger(trigger)
{
    // The trigger must not be null, as it is used here without a check; the factory in
    // InstallTriggerDesigner sees to that. Edits go to the copy.
    m_modifiedTrigger = std::static_pointer_cast<TAdmTrigger_oracle>(trigger->copy());
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // The schema's connection is preferred; the trigger's own serves when there is no schema or
    // the schema has none.
    setSQLConnection(schema && schema->sharedConnection() ? schema->sharedConnection()
                                                          : trigger->sharedConnection());
}

TriggerDesign::~TriggerDesign()
{
    // The advanced page taken out of the pages goes with the designer.
    if (m_advancedPage && !m_advancedPage->parent())
        delete m_advancedPage.data();
}

std::shared_ptr<TAdmObjectSpace> TriggerDesign::holder() const
{
    return m_originalTrigger ? std::static_pointer_cast<TAdmObjectSpace>(m_originalTrigger->holder())
                             : nullptr;
}

bool TriggerDesign::isEntityEqualTo(const TAdmObject *object) const
{
    // Matches the instance, not the name, so after a save the tab answers for the trigger that
    // bindToStoredUnit or keepSentUnit put in place.
    return object && object == m_originalTrigger.get();
}

TAdmNamedObject *TriggerDesign::designedObject() const
{
    return m_originalTrigger.get();
}

bool TriggerDesign::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                    const QString &newName)
{
    if (!TakeRenamedName(m_originalTrigger.get(), {m_modifiedTrigger.get()}, renamed, oldName, newName))
        return false;
    // The name chosen for the save is kept apart from the trigger objects. If it was EMP_BI and
    // the trigger is renamed to EMP_BI2, it has to follow, or the next statement would carry the
    // old name; a different name is left alone.
    if (m_triggerName == oldName)
        m_triggerName = newName;
    return true;
}

int TriggerDesign::designIconTypeId() const
{
    return kTypeIdTrigger;
}

bool TriggerDesign::isNewUnit() const
{
    return m_originalTrigger && m_originalTrigger->isNewDesignItem();
}

int TriggerDesign::version() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    // Without a connection the release counts as 0 in the layout and in the checks for compound
    // triggers.
    return connection ? connection->version : 0;
}

void TriggerDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetTriggers(false);
}

// Pages

void TriggerDesign::buildPages(KRVTabView *pages)
{
    // Both pages are built before any rule runs, since the rules touch widgets of each. The
    // trigger page sits at 0 and the advanced page at 1, the place TypeChanged puts it back to.
    m_triggerPage = buildTriggerPage();
    m_advancedPage = buildAdvancedPage();
    pages->addTabViewItem(m_triggerPage, Localized(QStringLiteral("trigger")));
    pages->addTabViewItem(m_advancedPage, Localized(QStringLiteral("advanced")));
    OracleSourceDesign::buildPages(pages);
    // Connected after the base class has built its pages. Text set while a source is loading is
    // skipped here; showBody writes the statement into the form itself for that reason.
    connect(editorView()->scintillaView(), &QsciScintilla::textChanged, this, [this] {
        if (m_loadingSource)
            return;
        m_form.statement = editorView()->string();
        WriteTriggerForm(m_form, *m_modifiedTrigger);
    });
}

QWidget *TriggerDesign::buildTriggerPage()
{
    auto *page = named(new QWidget, "triggerPage");
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_enabled = named(new QCheckBox(Localized(QStringLiteral("enabled")), page), "enabledButton");
    m_kind = named(new QComboBox(page), "triggerTypePopupButton");
    form->addRow(labelText("triggertype"), m_kind);
    m_ownerLabel = new QLabel(page);
    m_owner = completingComboBox("tableOwnerComboBox", page);
    form->addRow(m_ownerLabel, m_owner);
    m_nameLabel = new QLabel(page);
    m_name = completingComboBox("tableNameComboBox", page);
    form->addRow(m_nameLabel, m_name);

    auto *choices = new QHBoxLayout;
    m_fireBox = named(new QGroupBox(Localized(QStringLiteral("fires")), page), "fireBox");
    auto *fire = new QHBoxLayout(m_fireBox);
    m_before = named(new QRadioButton(QStringLiteral("BEFORE"), m_fireBox), "beforeRadioButton");
    m_after = named(new QRadioButton(QStringLiteral("AFTER"), m_fireBox), "afterRadioButton");
    fire->addWidget(m_before);
    fire->addWidget(m_after);
    auto *fireGroup = new QButtonGroup(m_fireBox);
    fireGroup->addButton(m_before);
    fireGroup->addButton(m_after);
    m_forEachBox = named(new QGroupBox(Localized(QStringLiteral("foreach")), page), "forEachBox");
    auto *forEach = new QHBoxLayout(m_forEachBox);
    m_statement = named(new QRadioButton(QStringLiteral("STATEMENT"), m_forEachBox), "statementRadioButton");
    m_row = named(new QRadioButton(QStringLiteral("ROW"), m_forEachBox), "rowRadioButton");
    forEach->addWidget(m_statement);
    forEach->addWidget(m_row);
    auto *forEachGroup = new QButtonGroup(m_forEachBox);
    forEachGroup->addButton(m_statement);
    forEachGroup->addButton(m_row);
    choices->addWidget(m_fireBox);
    choices->addWidget(m_forEachBox);
    choices->addStretch();
    layout->addLayout(choices);

    auto *events = new QHBoxLayout;
    m_eventLabel = new QLabel(labelText("triggeringevent"), page);
    m_insert = named(new QCheckBox(QStringLiteral("INSERT"), page), "insertButton");
    m_delete = named(new QCheckBox(QStringLiteral("DELETE"), page), "deleteButton");
    m_update = named(new QCheckBox(QStringLiteral("UPDATE"), page), "updateButton");
    m_compound = named(new QCheckBox(Localized(QStringLiteral("compound")), page), "compoundButton");
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_eventLabel, m_insert, m_delete, m_update, m_compound})
        events->addWidget(w);
    events->addStretch();
    events->addWidget(m_enabled);
    layout->addLayout(events);

    m_columnLabel = new QLabel(page);
    layout->addWidget(m_columnLabel);
    auto *grid = new QHBoxLayout;
    m_columns = named(new QTableWidget(0, 2, page), "columnTableView");
    m_columns->verticalHeader()->hide();
    m_columns->verticalHeader()->setDefaultSectionSize(20);
    SetColumnWidthShowingTitle(m_columns->horizontalHeader(), 0, 25);
    SetColumnWidthShowingTitle(m_columns->horizontalHeader(), 1, 205);
    m_columns->setSelectionMode(QAbstractItemView::NoSelection);
    AutosaveTableColumns(m_columns->horizontalHeader(), QStringLiteral("columnTableView"));
    grid->addWidget(m_columns, 1);
    auto *gridButtons = new QVBoxLayout;
    m_selectAll = named(new QPushButton(Localized(QStringLiteral("selectall")), page), "selectAllButton");
    m_deselectAll =
        named(new QPushButton(Localized(QStringLiteral("deselectall")), page), "deselectAllButton");
    gridButtons->addWidget(m_selectAll);
    gridButtons->addWidget(m_deselectAll);
    gridButtons->addStretch();
    grid->addLayout(gridButtons);
    layout->addLayout(grid, 1);

    auto *when = new QFormLayout;
    m_whenLabel = new QLabel(labelText("whenclause"), page);
    m_when = named(new QLineEdit(page), "whenTextField");
    when->addRow(m_whenLabel, m_when);
    layout->addLayout(when);

    // Filled before the signals are connected. Adding items to an empty box selects the first one,
    // and TypeChanged would then reach for widgets of the advanced page, which is not built yet.
    m_kind->addItems(TriggerKindTitles());
    // Wraps a handler so that it does nothing while the form is being filled and otherwise ends by
    // writing the form into the modified trigger. The handlers connected below therefore just
    // change m_form or call a rule.
    const auto guarded = [this](std::function<void()> act) {
        return [this, act] {
            if (m_filling)
                return;
            act();
            formChanged();
        };
    };
    connect(m_kind, &QComboBox::currentIndexChanged, this, guarded([this] {
                m_form.kind = m_kind->currentIndex();
                TypeChanged();
            }));
    // editTextChanged reports both a name typed and one picked from the list, so the two ways of
    // choosing take the same path.
    connect(m_owner, &QComboBox::editTextChanged, this, guarded([this] {
                m_form.tableOwner = m_owner->currentText();
                TableOwnerChanged(m_form.tableOwner);
            }));
    // What a new name loads depends on the kind: a table brings its columns for UPDATE OF, and a
    // view brings its nested table columns if that box is ticked. For a view without the tick just
    // the name is kept.
    connect(m_name, &QComboBox::editTextChanged, this, guarded([this] {
                m_form.tableName = m_name->currentText();
                if (m_form.kind == kTriggerOnTable)
                    TableNameChanged(m_form.tableName);
                else if (m_form.kind == kTriggerOnView && m_nestedTable->isChecked())
                    RefreshAvailableNestedTableColumn(m_form.tableName);
            }));
    // One button of the pair is enough: they form an exclusive group, so choosing AFTER switches
    // BEFORE off and fires this signal as well. The STATEMENT and ROW pair works the same way.
    connect(m_before, &QRadioButton::toggled, this, guarded([this] { fireChanged(); }));
    connect(m_statement, &QRadioButton::toggled, this, guarded([this] { forEachChanged(); }));
    // textEdited reports the user's typing and not setText, so loading a trigger does not come
    // back through here.
    connect(m_when, &QLineEdit::textEdited, this, guarded([this] { m_form.whenClause = m_when->text(); }));
    connect(m_insert, &QCheckBox::toggled, this,
            guarded([this] { m_form.insertEvent = m_insert->isChecked(); }));
    connect(m_delete, &QCheckBox::toggled, this,
            guarded([this] { m_form.deleteEvent = m_delete->isChecked(); }));
    connect(m_update, &QCheckBox::toggled, this, guarded([this] { UpdateButton(); }));
    connect(m_compound, &QCheckBox::toggled, this, guarded([this] { compoundChanged(); }));
    connect(m_enabled, &QCheckBox::toggled, this,
            guarded([this] { m_form.enabled = m_enabled->isChecked(); }));
    connect(m_selectAll, &QPushButton::clicked, this, guarded([this] { optionAll(true); }));
    connect(m_deselectAll, &QPushButton::clicked, this, guarded([this] { optionAll(false); }));
    // Just the check box column counts. The row number is an index into m_columnList, which holds
    // because reloadColumnGrid makes the rows in that order. The list entry is toggled rather than
    // set from the check state, so one tick must cause one call.
    connect(m_columns, &QTableWidget::itemChanged, this, [this, guarded](QTableWidgetItem *item) {
        if (item->column() == 0)
            guarded(
                [this, item] { ToggleListed(m_form.updateOfColumnList, m_columnList.value(item->row())); })();
    });
    return page;
}

QWidget *TriggerDesign::buildAdvancedPage()
{
    auto *page = named(new QWidget, "advancedPage");
    auto *layout = new QVBoxLayout(page);
    m_referencingBox =
        named(new QGroupBox(Localized(QStringLiteral("referencingnames")), page), "referencingBox");
    auto *names = new QFormLayout(m_referencingBox);
    m_old = named(new QLineEdit(m_referencingBox), "oldTextField");
    m_new = named(new QLineEdit(m_referencingBox), "newTextField");
    m_parent = named(new QLineEdit(m_referencingBox), "parentTextField");
    names->addRow(QStringLiteral("OLD AS"), m_old);
    names->addRow(QStringLiteral("NEW AS"), m_new);
    names->addRow(QStringLiteral("PARENT AS"), m_parent);
    layout->addWidget(m_referencingBox);
    auto *nested = new QHBoxLayout;
    m_nestedTable = named(new QCheckBox(Localized(QStringLiteral("nestedtable")), page), "nestedTableButton");
    m_nestedColumn = completingComboBox("nestedTableComboBox", page);
    nested->addWidget(m_nestedTable);
    nested->addWidget(m_nestedColumn, 1);
    layout->addLayout(nested);
    m_followsLabel = new QLabel(QStringLiteral("FOLLOWS:"), page);
    layout->addWidget(m_followsLabel);
    auto *grid = new QHBoxLayout;
    m_follows = named(new QTableWidget(0, 2, page), "followsTableView");
    m_follows->setHorizontalHeaderLabels(
        {Localized(QStringLiteral("schema")), Localized(QStringLiteral("triggername"))});
    SetColumnWidthShowingTitle(m_follows->horizontalHeader(), 0, 200);
    SetColumnWidthShowingTitle(m_follows->horizontalHeader(), 1, 200);
    m_follows->verticalHeader()->setDefaultSectionSize(20);
    AutosaveTableColumns(m_follows->horizontalHeader(), QStringLiteral("followsTableView"));
    // The delegate asks for m_schemaNames when it needs the choices, so it works although the
    // names are loaded later, in extraActionWhenPrepareShow.
    m_follows->setItemDelegateForColumn(
        0, new ChoiceDelegate([this](const QModelIndex &) { return m_schemaNames; }, true, m_follows));
    // The triggers offered depend on the schema in the same row. A row that is out of range or has
    // no schema yet gives an empty owner, and RefreshAvailableTrigger answers that with an empty
    // list.
    m_follows->setItemDelegateForColumn(1, new ChoiceDelegate(
                                               [this](const QModelIndex &index) {
                                                   return RefreshAvailableTrigger(
                                                       m_form.followsList.value(index.row()).owner);
                                               },
                                               true, m_follows));
    grid->addWidget(m_follows, 1);
    auto *buttons = new QVBoxLayout;
    m_addFollow = named(new QPushButton(QStringLiteral("+"), page), "addFollowButton");
    m_removeFollow = named(new QPushButton(QStringLiteral("-"), page), "removeFollowButton");
    buttons->addWidget(m_addFollow);
    buttons->addWidget(m_removeFollow);
    buttons->addStretch();
    grid->addLayout(buttons);
    layout->addLayout(grid, 1);

    const auto changed = [this](std::function<void()> act) {
        return [this, act] {
            if (m_filling)
                return;
            act();
            formChanged();
        };
    };
    connect(m_old, &QLineEdit::textEdited, this, changed([this] { m_form.refOld = m_old->text(); }));
    connect(m_new, &QLineEdit::textEdited, this, changed([this] { m_form.refNew = m_new->text(); }));
    connect(m_parent, &QLineEdit::textEdited, this, changed([this] { m_form.refParent = m_parent->text(); }));
    connect(m_nestedTable, &QCheckBox::toggled, this, changed([this] { nestedTableChanged(); }));
    connect(m_nestedColumn, &QComboBox::editTextChanged, this,
            changed([this] { m_form.nestedTableColumn = m_nestedColumn->currentText(); }));
    // The list in the form is changed first and the grid is rebuilt from it, so grid rows and list
    // entries keep the same index.
    connect(m_addFollow, &QPushButton::clicked, this, changed([this] {
                m_form.followsList << TriggerFollows{};
                reloadFollowsGrid();
            }));
    connect(m_removeFollow, &QPushButton::clicked, this, changed([this] {
                // currentRow is -1 when nothing is selected; nothing is removed then.
                const int row = m_follows->currentRow();
                if (row >= 0 && row < m_form.followsList.size())
                    m_form.followsList.removeAt(row);
                reloadFollowsGrid();
            }));
    connect(m_follows, &QTableWidget::itemChanged, this, [this, changed](QTableWidgetItem *item) {
        changed([this, item] {
            // The grid row is used as an index into the list, so a row with no entry behind it is
            // ignored. Column 0 holds the schema, the other one the trigger name.
            if (item->row() >= m_form.followsList.size())
                return;
            TriggerFollows &row = m_form.followsList[item->row()];
            (item->column() == 0 ? row.owner : row.name) = item->text();
        })();
    });
    return page;
}

void TriggerDesign::formChanged()
{
    // The copy is brought up to date on each change and not at save time, because the SQL preview
    // builds its statements from it. The flag is set on the first change and left alone while it
    // is already on.
    WriteTriggerForm(m_form, *m_modifiedTrigger);
    if (!m_filling && !isModified())
        setModifiedFlag(true);
}

void TriggerDesign::showBody(const QString &text)
{
    // The editor and the form's statement have to change together: the statement saved comes from
    // the form, and the editor's own signal may be skipped during loading.
    setSourceText(text);
    m_form.statement = text;
}

// The form's rules

void TriggerDesign::TypeChanged()
{
    // Shows the widgets that fit the kind and the server's release, then runs the rules of that
    // kind. It clears the target name, the ticked columns or events and possibly the body, so
    // refreshDesignView restores the loaded values after calling it.
    const int kind = m_form.kind;
    const TriggerLayout layout = TriggerLayoutFor(kind, version());
    const bool compoundRelease = version() >= kFirstVersionWithCompoundTriggers;
    const int shown = pageTabView()->currentIndex();
    KRVTabView *pages = pageTabView();
    // The index is -1 while the page is out of the tab view. The page is then kept by the
    // m_advancedPage pointer alone and goes back in when a kind that needs it is chosen.
    const int advancedAt = pages->indexOf(m_advancedPage);
    if (layout.advancedPage && advancedAt < 0)
        pages->insertTabViewItem(1, m_advancedPage, Localized(QStringLiteral("advanced")));
    else if (!layout.advancedPage && advancedAt >= 0)
        pages->removeTabViewItem(advancedAt);
    m_referencingBox->setVisible(layout.advancedPage);
    m_followsLabel->setVisible(layout.followsShown);
    m_follows->setVisible(layout.followsShown);
    m_addFollow->setVisible(layout.followsShown);
    m_removeFollow->setVisible(layout.followsShown);
    m_ownerLabel->setVisible(layout.ownerShown);
    m_ownerLabel->setText(labelText(layout.ownerLabel));
    m_owner->setVisible(layout.ownerShown);
    m_nameLabel->setVisible(layout.nameShown);
    m_nameLabel->setText(labelText(layout.nameLabel));
    m_name->setVisible(layout.nameShown);
    m_nestedTable->setVisible(layout.nestedTableShown);
    m_nestedColumn->setVisible(layout.nestedTableShown);
    // PARENT goes with a nested table of a view. For views nestedTableChanged decides whether it
    // can be edited.
    if (kind == kTriggerOnTable)
        m_parent->setEnabled(false);
    m_compound->setVisible(layout.compoundShown);
    m_fireBox->setVisible(layout.timingShown);
    m_forEachBox->setVisible(layout.forEachShown);
    m_whenLabel->setVisible(layout.whenShown);
    m_when->setVisible(layout.whenShown);
    for (QWidget *w : std::initializer_list<QWidget *>{m_eventLabel, m_insert, m_delete, m_update})
        w->setVisible(layout.eventsShown);
    m_columnLabel->setVisible(layout.columnsShown);
    m_columnLabel->setText(labelText(layout.columnLabel));
    m_columns->setVisible(layout.columnsShown);
    m_selectAll->setVisible(layout.columnsShown);
    m_deselectAll->setVisible(layout.columnsShown);
    m_columns->setHorizontalHeaderLabels({QString(), Localized(QString::fromLatin1(layout.columnHeader))});
    // The rules for tables may have switched these off: a ticked compound box disables the timing
    // and WHEN, an unticked UPDATE disables the two selection buttons. Schema and database
    // triggers have no such condition, so they are enabled again.
    if (kind == kTriggerOnSchema || kind == kTriggerOnDatabase) {
        m_fireBox->setEnabled(true);
        m_when->setEnabled(true);
        m_selectAll->setEnabled(true);
        m_deselectAll->setEnabled(true);
    }

    // The owner goes before the name, because loading the owner's tables empties the name box.
    // TableNameChanged then gets an empty name and clears the columns left from the previous kind.
    if (kind == kTriggerOnTable) {
        if (compoundRelease)
            compoundChanged();
        forEachChanged();
        UpdateButton();
        TableOwnerChanged(m_owner->currentText());
        TableNameChanged(m_name->currentText());
        m_form.updateOfColumnList.clear();
    } else if (kind == kTriggerOnView) {
        // Compound goes before nested table: a ticked compound box unticks the nested table one,
        // and nestedTableChanged then sees the final state.
        if (compoundRelease)
            compoundChanged();
        TableOwnerChanged(m_owner->currentText());
        nestedTableChanged();
    } else {
        // Schema and database triggers show their events in the grid that lists columns for a
        // table trigger. Which events are offered depends on BEFORE or AFTER.
        setupEventTableView(TriggerEventMask(kind, m_before->isChecked()));
        // The editor shows the normal body, and the statement saved is the one it shows.
        if (compoundRelease)
            showBody(SystemTriggerBody(m_bodies, editorView()->string()));
    }
    reloadColumnGrid();
    // Keeps the user on the same page index as far as possible. With the fourth of four pages
    // shown (index 3) and the advanced page removed, three remain and min(3, 2) selects the last
    // one.
    if (shown >= 0)
        pages->selectTabViewItemAtIndex(std::min(shown, pages->numberOfTabViewItems() - 1));
    pages->refreshTabControl();
}

// Loads the tables or views of the owner into the name box. It ends with an empty name in both the
// box and the form, so a caller that wants to keep a name has to set it again afterwards.
void TriggerDesign::TableOwnerChanged(const QString &owner)
{
    if (m_form.kind != kTriggerOnTable && m_form.kind != kTriggerOnView)
        return;
    const std::shared_ptr<TAdmSchema> own = m_originalTrigger->holder();
    if (!own)
        return;
    // An empty owner stands for the trigger's own schema. The schema object is kept between calls
    // and replaced when the name differs, so switching from table to view for the same owner does
    // not activate it again.
    const QString name = owner.isEmpty() ? own->name() : owner;
    const bool fresh = !m_selectedSchema || m_selectedSchema->name() != name;
    if (fresh) {
        m_selectedSchema = TAdmSchema::GetInstanceByContext(own->sharedConnection());
        m_selectedSchema->setName(name);
        m_selectedSchema->setServer(own->sharedServer());
    }
    const bool onView = m_form.kind == kTriggerOnView;
    // The names below are read from what this load puts into m_selectedSchema, so it has to be
    // done before they are collected.
    onConnectionWorker([this, fresh, onView] {
        if (fresh)
            m_selectedSchema->Activate();
        if (onView)
            m_selectedSchema->GetViewsWithDetailsAndReloadCategories(false, false);
        else
            m_selectedSchema->GetTablesWithDetailsAndReloadCategories(false, false);
    });
    const QStringList names = onView ? namesSortedBy(m_selectedSchema->views(), SortViewBy_name)
                                     : namesSortedBy(m_selectedSchema->tables(), SortTableBy_name);
    // Clearing and filling would each report a changed text and start loading columns. The box
    // also shows its first item once it is filled, which is why the text is emptied after
    // addItems.
    const QSignalBlocker blocker(m_name);
    m_name->clear();
    m_name->addItems(names);
    m_name->setEditText(QString());
    m_form.tableName.clear();
}

void TriggerDesign::TableNameChanged(const QString &name)
{
    // The old columns go first, so an empty or unknown name leaves an empty grid rather than the
    // columns of another table.
    m_columnList.clear();
    if (!name.isEmpty() && m_selectedSchema) {
        if (const TAdmTablePtr table = m_selectedSchema->FindTable(name)) {
            onConnectionWorker([&table] { table->GetFieldsInfo(); });
            for (const TAdmFieldDefPtr &field : table->GetFieldDefs())
                if (field)
                    m_columnList << field->name();
            // The ticks belonged to the table chosen before. When a stored trigger is loaded,
            // refreshDesignView sets its own ticks after this call.
            m_form.updateOfColumnList.clear();
        }
    }
    reloadColumnGrid();
}

void TriggerDesign::UpdateButton()
{
    // For a table trigger the columns matter just with UPDATE, so the buttons and the grid follow
    // the tick. m_columnList itself is kept, and ticking UPDATE again shows the columns without
    // another load.
    const bool ticked = m_update->isChecked();
    if (m_form.kind == kTriggerOnTable) {
        m_selectAll->setEnabled(ticked);
        m_deselectAll->setEnabled(ticked);
    }
    m_form.updateEvent = ticked;
    reloadColumnGrid();
}

void TriggerDesign::fireChanged()
{
    // For schema and database triggers the choice of BEFORE or AFTER changes the events on offer.
    // The list is rebuilt and the events ticked so far are dropped.
    if (m_form.kind == kTriggerOnSchema || m_form.kind == kTriggerOnDatabase)
        setupEventTableView(TriggerEventMask(m_form.kind, m_before->isChecked()));
    m_form.before = m_before->isChecked();
}

void TriggerDesign::forEachChanged()
{
    // On a table, WHEN is open for a row trigger that is not compound: ROW without compound
    // enables it, while STATEMENT, or ROW with compound, disables it. compoundChanged applies the
    // same condition from its side.
    if (m_form.kind == kTriggerOnTable)
        m_when->setEnabled(m_row->isChecked() && !m_compound->isChecked());
    m_form.forEachStatement = m_statement->isChecked();
}

void TriggerDesign::nestedTableChanged()
{
    const bool on = m_nestedTable->isChecked();
    m_nestedColumn->setEnabled(on);
    m_parent->setEnabled(on);
    m_form.nestedTable = on;
    // The query needs both an owner and a view, so nothing is loaded until both boxes are filled.
    if (on && !m_owner->currentText().isEmpty() && !m_name->currentText().isEmpty())
        RefreshAvailableNestedTableColumn(m_name->currentText());
    if (m_form.kind != kTriggerOnView)
        return;
    if (on) {
        // Nested table and compound exclude each other on a view. The signal is blocked and
        // compoundChanged called directly, so it runs once; with the box unticked it skips the
        // branch that would untick the nested table, and the two rules do not call each other in a
        // circle.
        const QSignalBlocker blocker(m_compound);
        m_compound->setChecked(false);
        if (version() >= kFirstVersionWithCompoundTriggers)
            compoundChanged();
    } else {
        // Switching the option off also drops the column from the box and the form, so no column
        // name stays behind for a trigger that is not on a nested table.
        const QSignalBlocker blocker(m_nestedColumn);
        m_nestedColumn->setEditText(QString());
        m_form.nestedTableColumn.clear();
    }
}

void TriggerDesign::compoundChanged()
{
    const int kind = m_form.kind;
    const bool on = m_compound->isChecked();
    if (kind == kTriggerOnTable) {
        m_fireBox->setEnabled(!on);
        m_forEachBox->setEnabled(!on);
        m_when->setEnabled(!on && m_row->isChecked());
    } else if (kind == kTriggerOnView && on) {
        // The other half of the exclusion in nestedTableChanged. The box is unticked with its
        // signal blocked, so the form fields that its handler would have cleared are cleared here.
        const QSignalBlocker blocker(m_nestedTable);
        m_nestedTable->setChecked(false);
        m_nestedColumn->setEnabled(false);
        m_parent->setEnabled(false);
        m_nestedColumn->setEditText(QString());
        m_form.nestedTable = false;
        m_form.nestedTableColumn.clear();
    }
    // Compound and plain triggers have differently built bodies. The text now in the editor is
    // handed over with the slots in m_bodies, and the body that fits the new state is shown in its
    // place.
    if (kind == kTriggerOnTable || kind == kTriggerOnView)
        showBody(CompoundBodyChanged(m_bodies, kind, on, editorView()->string()));
    m_form.compound = on;
}

void TriggerDesign::setupEventTableView(int mask)
{
    // From here on m_columnList holds event names instead of columns, and updateOfColumnList the
    // events ticked. Both lists change their meaning with the kind, so the ticks are cleared
    // whenever the names are replaced.
    m_columnList = m_modifiedTrigger->availableEvent(mask);
    m_form.updateOfColumnList.clear();
    reloadColumnGrid();
}

void TriggerDesign::RefreshAvailableNestedTableColumn(const QString &view)
{
    {
        // Emptied with signals off, as otherwise each step would reach the handler that writes the
        // column into the form and marks the trigger as modified.
        const QSignalBlocker blocker(m_nestedColumn);
        m_nestedColumn->clear();
        m_nestedColumn->setEditText(QString());
    }
    m_form.nestedTableColumn.clear();
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    if (!connection)
        return;
    // Finds the view's columns whose data type is a nested table: each column's type owner and
    // type name are matched with ALL_COLL_TYPES, and COLL_TYPE 'TABLE' leaves out varrays.
    const QString query =
        QStringLiteral("SELECT COLUMN_NAME \t\tFROM ALL_TAB_COLUMNS ATC, \t\tALL_COLL_TYPES ACT\t\t\tWHERE "
                       "ATC.OWNER = %1\t\tAND ATC.TABLE_NAME = %2\t\t\tAND ACT.COLL_TYPE = 'TABLE'\t\t\tAND "
                       "ATC.DATA_TYPE_OWNER = ACT.OWNER\t\t\tAND ATC.DATA_TYPE = ACT.TYPE_NAME\t\t\tORDER BY "
                       "COLUMN_NAME")
            .arg(FormatValue(m_owner->currentText(), connection.get()), FormatValue(view, connection.get()));
    // A failed load leaves the list empty; the text typed or loaded meanwhile stays.
    fillListBox(m_nestedColumn, m_nestedColumns, query, &m_filling);
}

void TriggerDesign::optionAll(bool all)
{
    // Works on whatever m_columnList holds at the time, so the same buttons tick all columns of a
    // table or all events of a schema or database trigger.
    m_form.updateOfColumnList = all ? m_columnList : QStringList();
    reloadColumnGrid();
}

void TriggerDesign::reloadColumnGrid()
{
    // Setting items reports itemChanged, and the handler toggles the entry of the row. Without the
    // blocker, a rebuild would flip the ticks it is about to show.
    const QSignalBlocker blocker(m_columns);
    // With eight columns loaded and UPDATE unticked, a table trigger shows 0 rows; once it is
    // ticked all eight appear. Other kinds show their list regardless of that box.
    const bool hidden = m_form.kind == kTriggerOnTable && !m_update->isChecked();
    m_columns->setRowCount(hidden ? 0 : int(m_columnList.size()));
    for (int row = 0; row < m_columns->rowCount(); ++row) {
        auto *option = new QTableWidgetItem;
        // The flags leave out editing in both columns: the user can tick a row but not change the
        // name in it.
        option->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        option->setCheckState(m_form.updateOfColumnList.contains(m_columnList.at(row)) ? Qt::Checked
                                                                                       : Qt::Unchecked);
        m_columns->setItem(row, 0, option);
        auto *name = new QTableWidgetItem(m_columnList.at(row));
        name->setFlags(Qt::ItemIsEnabled);
        m_columns->setItem(row, 1, name);
    }
}

QStringList TriggerDesign::RefreshAvailableTrigger(const QString &schemaName) const
{
    const std::shared_ptr<TAdmSchema> own = m_originalTrigger->holder();
    TAdmServer *server = own ? own->serverObject() : nullptr;
    // The owner can be free text, so it is looked up on the server first. An empty or unknown
    // schema yields no names and no query for its triggers.
    if (!server || schemaName.isEmpty() || !server->FindDatabase(schemaName))
        return {};
    // A schema object of its own: the schema's list in the main window stays as it is.
    const std::shared_ptr<TAdmSchema> schema = TAdmSchema::GetInstanceByContext(own->sharedConnection());
    schema->setName(schemaName);
    schema->setServer(own->sharedServer());
    schema->Activate();
    schema->GetTriggers(false);
    QStringList names;
    for (const TAdmNamedObjectPtr &trigger : schema->triggers())
        if (trigger)
            names << trigger->name();
    return names;
}

void TriggerDesign::reloadFollowsGrid()
{
    // Filling the cells would otherwise run the itemChanged handler, which writes cells back into
    // the list being shown and marks the trigger as modified.
    const QSignalBlocker blocker(m_follows);
    m_follows->setRowCount(int(m_form.followsList.size()));
    for (int row = 0; row < m_follows->rowCount(); ++row) {
        m_follows->setItem(row, 0, new QTableWidgetItem(m_form.followsList.at(row).owner));
        m_follows->setItem(row, 1, new QTableWidgetItem(m_form.followsList.at(row).name));
    }
}

// Filling the form

void TriggerDesign::extraActionWhenPrepareShow()
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTrigger->holder();
    // Without a schema or server the list of owners is empty, and names can still be typed. The
    // same names serve the owner box and the schema column of the FOLLOWS grid.
    const QStringList owners = namesSortedBy(
        schema && schema->serverObject() ? schema->serverObject()->schemas() : QList<TAdmObjectSpacePtr>(),
        SortNamedObjectBy_name);
    m_schemaNames = owners;
    // Adding the owners puts the first of them into the box; with signals off this is not taken as
    // the user's choice. refreshDesignView sets the right owner later.
    const QSignalBlocker blocker(m_owner);
    m_owner->addItems(owners);
    if (TAdmServer *server = schema ? schema->serverObject() : nullptr)
        server->registerWindow(this);
    if (schema)
        schema->registerWindow(this);
}

void TriggerDesign::refreshDesignView()
{
    // From here the widget handlers return at once, so setting a widget neither changes the form
    // nor marks the trigger as modified. The rules that depend on the widgets have to be called by
    // hand below.
    m_filling = true;
    m_form = TriggerFormOf(*m_modifiedTrigger);
    // TypeChanged and the rules it calls clear the names, ticks and nested table fields of m_form.
    // This copy keeps the loaded values so they can be put back one by one.
    const TriggerForm loaded = m_form;
    (m_form.before ? m_before : m_after)->setChecked(true);
    (m_form.forEachStatement ? m_statement : m_row)->setChecked(true);
    m_when->setText(m_form.whenClause);
    m_old->setText(m_form.refOld);
    m_new->setText(m_form.refNew);
    m_parent->setText(m_form.refParent);
    m_insert->setChecked(m_form.insertEvent);
    m_delete->setChecked(m_form.deleteEvent);
    m_update->setChecked(m_form.updateEvent);
    m_enabled->setChecked(m_form.enabled);
    m_kind->setCurrentIndex(m_form.kind);
    m_compound->setChecked(m_form.compound);
    // The editor shows the slot it edits from the start, so that a slot's text is never replaced
    // by another's.
    m_bodies = TriggerBodySlotsOf(isNewUnit(), m_form);
    // The body has to be in the editor before TypeChanged runs, because the compound and system
    // trigger rules take the editor's text as the body being edited.
    showBody(m_bodies.slot(m_bodies.current));
    TypeChanged();
    // A trigger without an owner of its target (a new one) is on the trigger's own schema: the box shows
    // it, and the statement names the schema the box shows.
    const std::shared_ptr<TAdmSchema> own = m_originalTrigger->holder();
    // A new trigger in schema SCOTT has no target owner, so the box shows SCOTT; a loaded trigger
    // on a table of HR shows HR.
    const QString owner = loaded.tableOwner.isEmpty() && own ? own->name() : loaded.tableOwner;
    {
        const QSignalBlocker blocker(m_owner);
        m_owner->setEditText(owner);
    }
    if (!owner.isEmpty()) {
        m_form.tableOwner = owner;
        // Loading the owner's objects clears the form's table name, so the loaded name is set
        // again directly afterwards.
        TableOwnerChanged(owner);
        m_form.tableName = loaded.tableName;
    }
    if (!loaded.tableName.isEmpty()) {
        {
            const QSignalBlocker blocker(m_name);
            m_name->setEditText(loaded.tableName);
        }
        m_form.tableName = loaded.tableName;
        if (m_form.kind == kTriggerOnTable)
            TableNameChanged(loaded.tableName);
    }
    // The tick alone has no effect while m_filling is set, so the rule is called directly. It may
    // clear or reload the nested column, hence the column is restored after it.
    m_nestedTable->setChecked(loaded.nestedTable);
    nestedTableChanged();
    m_form.nestedTableColumn = loaded.nestedTableColumn;
    m_form.nestedTable = loaded.nestedTable;
    {
        const QSignalBlocker blocker(m_nestedColumn);
        m_nestedColumn->setEditText(loaded.nestedTableColumn);
    }
    // Restored last, when no rule that clears the ticks is left to run; the grids are then drawn
    // from the final lists.
    m_form.updateOfColumnList = loaded.updateOfColumnList;
    m_form.followsList = loaded.followsList;
    reloadColumnGrid();
    reloadFollowsGrid();
    // Brings the copy in line with the form, including the owner filled in above, before the
    // handlers are let in again and the trigger is marked as unmodified.
    WriteTriggerForm(m_form, *m_modifiedTrigger);
    m_filling = false;
    setModifiedFlag(false);
    if (sqlPreview() && pageTabView()->currentWidget() == sqlPreview()->tabViewItem())
        sqlPreview()->refresh();
}

// Saving

QString TriggerDesign::getSqlToRun()
{
    // Save As passes no original, so the statement is built as for a trigger that does not exist
    // yet. chooseName must have run before, since it sets m_triggerName.
    return TriggerStatementToRun(*m_modifiedTrigger, m_saveAs ? nullptr : m_originalTrigger.get(),
                                 m_triggerName);
}

bool TriggerDesign::chooseName(bool saveAs)
{
    // A plain save of a named trigger keeps its name without asking. A new trigger or Save As asks
    // until the name is free in the schema or the user cancels; without a schema there is nothing
    // to check against and the name is accepted.
    if (!saveAs && !m_modifiedTrigger->name().isEmpty()) {
        m_triggerName = m_modifiedTrigger->name();
        return true;
    }
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    for (;;) {
        const std::optional<QString> name = askNameLabelled(Localized(QStringLiteral("triggername")));
        if (!name)
            return false;
        if (!schema || !schema->FindTrigger(*name)) {
            m_triggerName = *name;
            return true;
        }
        // The schema holds a trigger of that name: the name is asked for again.
        QMessageBox taken(QMessageBox::Warning, Localized(QStringLiteral("error")),
                          Localized(QStringLiteral("error")), QMessageBox::NoButton, view()->window());
        taken.setObjectName(QStringLiteral("triggerNameTaken"));
        taken.setInformativeText(Localized(QStringLiteral("triggernameinvalid")));
        taken.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        RunModal(&taken);
    }
}

void TriggerDesign::saveTrigger(bool saveAs)
{
    // Checked before the name is asked for, so the user does not type a name for a save that is
    // then refused. Up to the name being chosen, leaving changes nothing in the designer's save
    // state.
    if (TriggerLacksEvent(m_form)) {
        showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("selectoneevent")));
        return;
    }
    if (!chooseName(saveAs))
        return;
    m_saveAs = saveAs;
    const TAdmTrigger_oracle *loaded = saveAs ? nullptr : m_originalTrigger.get();
    // Worked out before the save starts, because a finished save replaces both trigger objects and
    // the difference between them is gone.
    m_disableAfterSave = TriggerDisableAfterSave(*m_modifiedTrigger, loaded, m_triggerName, version());
    // Save As stores a copy even of an unedited trigger.
    if (saveAs && !isModified())
        setModifiedFlag(true);
    OracleSourceDesign::Save();
    // The save goes on in a job after Save returns, and getSqlToRun and bindToStoredUnit read
    // these two members on the way. They are therefore reset once the jobs have ended and not
    // right here.
    whenJobsEnded([this] {
        m_saveAs = false;
        m_disableAfterSave.clear();
    });
}

bool TriggerDesign::bindToStoredUnit(const QString &name)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema)
        return false;
    if (!m_disableAfterSave.isEmpty()) {
        // The save's job ran it after the trigger was stored: the list read before holds it enabled.
        m_disableAfterSave.clear();
        onConnectionWorker([&schema] { schema->GetTriggers(false); });
    }
    // The trigger stored becomes the original and a fresh copy of it takes the edits, so later
    // changes are compared with what the schema holds. If it is not found, both objects stay as
    // they were.
    auto found = std::dynamic_pointer_cast<TAdmTrigger_oracle>(schema->FindTrigger(name));
    if (!found)
        return false;
    m_originalTrigger = found;
    m_modifiedTrigger = std::static_pointer_cast<TAdmTrigger_oracle>(found->copy());
    return true;
}

void TriggerDesign::keepSentUnit(const QString &name)
{
    // Takes what was sent as the stored state. The name is set on the original first and the copy
    // made from it afterwards, so that both carry it.
    m_originalTrigger = std::static_pointer_cast<TAdmTrigger_oracle>(m_modifiedTrigger->copy());
    m_originalTrigger->setName(name);
    m_modifiedTrigger = std::static_pointer_cast<TAdmTrigger_oracle>(m_originalTrigger->copy());
}

std::optional<QStringList> TriggerDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    // An empty list means there is nothing to save. A new trigger has no name until the save asks
    // for one, so the preview shows a placeholder in its place.
    if (!isModified() && !isNewUnit())
        return QStringList();
    const QString name = isNewUnit() ? QStringLiteral("<trigger_name>") : m_modifiedTrigger->name();
    return TriggerStatements(*m_modifiedTrigger, m_originalTrigger.get(), name);
}

std::optional<QStringList> TriggerDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    // No original is passed, so the preview shows the statements of a complete new trigger even
    // when nothing was edited.
    return TriggerStatements(*m_modifiedTrigger, nullptr, QStringLiteral("<trigger_name>"));
}

void TriggerDesign::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    // Unlike a source unit, a stored trigger's preview offers Save and Save As.
    ObjectDesignerTab::tabViewDidSelectTabViewItem(tabView, index);
}

void TriggerDesign::tabWillClose()
{
    OracleSourceDesign::tabWillClose();
    const std::shared_ptr<TAdmSchema> schema = m_originalTrigger ? m_originalTrigger->holder() : nullptr;
    // Undoes the two registrations made in extraActionWhenPrepareShow, one with the schema and one
    // with its server.
    if (schema)
        schema->unregisterWindow(this);
    if (TAdmServer *server = schema ? schema->serverObject() : nullptr)
        server->unregisterWindow(this);
}

void TriggerDesign::NewButton()
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTrigger->holder();
    if (!schema)
        return;
    // The new trigger gets the schema and owner of the one shown, so it starts in the same place;
    // its designer is opened by the new action.
    auto fresh = std::static_pointer_cast<TAdmTrigger_oracle>(
        TAdmTrigger::GetInstanceByContext(schema->sharedConnection()));
    fresh->setHolder(schema);
    fresh->setOwner(m_originalTrigger->owner());
    fresh->performNewAction(SharedMainWindowController());
}

void InstallTriggerDesigner()
{
    DesignerRegistry::shared().registerDesigner(
        &TriggerDesign::staticMetaObject, [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
            // An object that is no Oracle trigger gives null and no designer. The check has to
            // stand here, because the constructor uses the trigger at once.
            auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(request.object);
            return trigger ? new TriggerDesign(trigger) : nullptr;
        });
}
