/*
 * Shows a table's triggers in a grid, with an editor for the selected trigger's body and a form
 * for its clauses below. Grid, form and editor all work directly on the trigger objects in a list
 * the page does not own. Selecting a row or resetting the model runs showSelection, which loads
 * the pane; edits are written to the trigger at once and go through markChanged, which updates its
 * status and calls the edited handler. Loading has to be kept apart from editing, or merely
 * selecting a trigger would mark it as changed. Cells are addressed by column identifier, as
 * column numbers depend on the server version.
 */
#include "designers/table/TableTriggersPage.h"

#include "Common/ServerType.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TablePageControls.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// One grid column: the identifier the code compares against, the key of its localized title, its
// initial width, and whether it exists only from the compound trigger release on.
struct TriggerColumn
{
    const char *identifier;
    const char *headerKey;
    int width;
    bool fromCompoundRelease;
};
// The order here is the order of the columns in the grid. An identifier is repeated as a literal
// in the model, the delegates and the flag tables, so renaming one means changing all of them.
const TriggerColumn kColumns[] = {
    {"Name", "name", 160, false},       {"Compound", "compound", 60, true},
    {"ForWhat", "foreach", 140, false}, {"BeforeOrAfter", "fires", 80, false},
    {"Insert", "insert", 50, false},    {"Update", "update", 50, false},
    {"Delete", "delete", 50, false},    {"UpdateOf", "updateoffields", 250, false},
    {"Enabled", "enable", 50, false},
};

const TriggerColumn *columnNamed(const QString &identifier)
{
    for (const TriggerColumn &column : kColumns)
        if (identifier == QLatin1String(column.identifier))
            return &column;
    return nullptr;
}

// The order carries meaning: the model uses forEachStatement() as the position, so 0 must stay row
// and 1 statement.
QStringList forWhatTitles()
{
    return {Localized(QStringLiteral("row")), Localized(QStringLiteral("statement"))};
}

// Position 0 is Before and 1 is After; data() and setData() convert between this position and the
// before flag.
QStringList firesTitles()
{
    return {QStringLiteral("Before"), QStringLiteral("After")};
}

// The check box columns: the flag each shows and sets.
struct TriggerFlag
{
    const char *identifier;
    bool (TAdmTrigger_oracle::*get)() const;
    void (TAdmTrigger_oracle::*set)(const bool &);
};
// Kept apart from the events below because the member pointer types differ: these belong to
// TAdmTrigger_oracle and their setters take a const reference, while the event accessors belong to
// the base class and take a plain bool.
const TriggerFlag kFlags[] = {
    {"Compound", &TAdmTrigger_oracle::compound, &TAdmTrigger_oracle::setCompound},
    {"Enabled", &TAdmTrigger_oracle::enabled, &TAdmTrigger_oracle::setEnabled},
};

const TriggerFlag *flagNamed(const QString &identifier)
{
    for (const TriggerFlag &flag : kFlags)
        if (identifier == QLatin1String(flag.identifier))
            return &flag;
    return nullptr;
}

// The event check boxes read and set through the generic trigger.
struct TriggerEvent
{
    const char *identifier;
    bool (TAdmTrigger::*get)() const;
    void (TAdmTrigger::*set)(bool);
};
const TriggerEvent kEvents[] = {
    {"Insert", &TAdmTrigger::insertEvent, &TAdmTrigger::setInsertEvent},
    {"Update", &TAdmTrigger::updateEvent, &TAdmTrigger::setUpdateEvent},
    {"Delete", &TAdmTrigger::deleteEvent, &TAdmTrigger::setDeleteEvent},
};

const TriggerEvent *eventNamed(const QString &identifier)
{
    for (const TriggerEvent &event : kEvents)
        if (identifier == QLatin1String(event.identifier))
            return &event;
    return nullptr;
}

} // namespace

// Leaving out a column shifts those after it: ForWhat is column 2 when Compound is present and
// column 1 on an older server. Code should therefore ask for a column by identifier and not by a
// fixed number.
QStringList TriggerGridColumns(int serverVersion)
{
    QStringList columns;
    for (const TriggerColumn &column : kColumns)
        if (!column.fromCompoundRelease || serverVersion >= kCompoundTriggerVersion)
            columns << QString::fromLatin1(column.identifier);
    return columns;
}

// A WHEN condition applies only to a simple row-level trigger, so either a statement level or the
// compound flag rules it out.
bool TriggerWhenEnabled(const TAdmTrigger_oracle &trigger)
{
    return !trigger.forEachStatement() && !trigger.compound();
}

bool TriggerTimingShown(const TAdmTrigger_oracle &trigger)
{
    return !trigger.compound();
}

// The grid's model

TriggersGridModel::TriggersGridModel(QList<TAdmTriggerPtr> *rows, int serverVersion, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(TriggerGridColumns(serverVersion))
{
}

// QList::value returns a null pointer for a row outside the list, such as the -1 of an invalid
// index, and the cast passes null on. Callers have to test the result, which also covers a trigger
// of another type.
TAdmTrigger_oracle *TriggersGridModel::triggerAt(int row) const
{
    return dynamic_cast<TAdmTrigger_oracle *>(m_rows->value(row).get());
}

// Combines the new status with the one the trigger already has, then reports the edit if a handler
// is set. It does not repaint the grid; setData emits dataChanged itself.
void TriggersGridModel::markChanged(TAdmTrigger &trigger)
{
    trigger.status = MarkChanged(trigger.status);
    if (m_edited)
        m_edited();
}

void TriggersGridModel::reload()
{
    // The list is changed from outside the model, so there is nothing to do between the two calls.
    // The reset makes the grid read the rows again and leads the page to reload its pane.
    beginResetModel();
    endResetModel();
}

int TriggersGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows->size());
}

int TriggersGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TriggersGridModel::data(const QModelIndex &index, int role) const
{
    const TAdmTrigger_oracle *trigger = triggerAt(index.row());
    if (!trigger)
        return {};
    const QString column = identifierAt(index.column());
    const TriggerFlag *flag = flagNamed(column);
    const TriggerEvent *event = eventNamed(column);
    if (flag || event) {
        // A check box column answers for the check state alone, so no text such as "true" appears
        // beside the box.
        if (role != Qt::CheckStateRole)
            return {};
        const bool on = flag ? (trigger->*flag->get)() : (trigger->*event->get)();
        return on ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (column == QLatin1String("Name"))
        return trigger->name();
    if (column == QLatin1String("UpdateOf"))
        return trigger->updateOfColumnList().join(QStringLiteral(", "));
    const bool forWhat = column == QLatin1String("ForWhat");
    if (!forWhat && column != QLatin1String("BeforeOrAfter"))
        return {};
    // A compound trigger has no single level or timing, so both cells stay blank instead of
    // showing a stored value that does not apply.
    if (!TriggerTimingShown(*trigger))
        return QString();
    // A statement trigger gives 1 and a row trigger 0; Before gives 0 and After 1. The edit role
    // returns this position because the list cells work by position, while the display role
    // returns the matching title.
    const int position = forWhat ? int(trigger->forEachStatement()) : int(!trigger->before());
    return role == Qt::EditRole ? QVariant(position)
                                : QVariant((forWhat ? forWhatTitles() : firesTitles()).value(position));
}

bool TriggersGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TAdmTrigger_oracle *trigger = triggerAt(index.row());
    // A null value is turned down, since toInt() would make it 0 and so store row level, Before or
    // an unchecked box.
    if (!trigger || value.isNull())
        return false;
    const QString column = identifierAt(index.column());
    const TriggerFlag *flag = flagNamed(column);
    const TriggerEvent *event = eventNamed(column);
    if (flag || event) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only a full check counts as on; a partial check state would be stored as off.
        const bool on = value.toInt() == Qt::Checked;
        if (flag)
            (trigger->*flag->set)(on);
        else
            (trigger->*event->set)(on);
    } else if (role != Qt::EditRole) {
        return false;
    } else if (column == QLatin1String("Name")) {
        // The typing marks the row; the commit only stores.
        trigger->setName(value.toString());
        // Returns before markChanged below, because typedInRow has already marked the trigger at
        // the first keystroke.
        emit dataChanged(index, index);
        return true;
    } else if (column == QLatin1String("ForWhat")) {
        // The list cell delivers a position, not a title: 1 is statement level, 0 is row level.
        // The timing below is the reverse of its flag, with 0 meaning before.
        trigger->setForEachStatement(value.toInt() == 1);
    } else if (column == QLatin1String("BeforeOrAfter")) {
        trigger->setBefore(value.toInt() == 0);
    } else if (column != QLatin1String("UpdateOf")) {
        // UpdateOf is the one remaining column that is let through: nothing is stored for it here,
        // but the row is still marked and repainted.
        return false;
    }
    markChanged(*trigger);
    // The timing cells and the UPDATE OF button follow the row's flags.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // Compound and ForWhat are the two columns TriggerWhenEnabled depends on, so only they need to
    // tell the page to check the WHEN field again.
    if (m_levelChanged && (column == QLatin1String("Compound") || column == QLatin1String("ForWhat")))
        m_levelChanged(index.row());
    return true;
}

QVariant TriggersGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TriggerColumn *column = columnNamed(identifierAt(section));
    if (orientation != Qt::Horizontal || !column)
        return {};
    return role == Qt::DisplayRole ? QVariant(Localized(QString::fromLatin1(column->headerKey))) : QVariant();
}

Qt::ItemFlags TriggersGridModel::flags(const QModelIndex &index) const
{
    const TAdmTrigger_oracle *trigger = triggerAt(index.row());
    if (!trigger)
        return Qt::NoItemFlags;
    // The result narrows in steps: no trigger gives no flags, a timing cell of a compound trigger
    // can only be selected, and a locked grid can be selected and read but not changed.
    const QString column = identifierAt(index.column());
    const bool timing = column == QLatin1String("ForWhat") || column == QLatin1String("BeforeOrAfter");
    // The compound trigger's timing cells are the disabled empty cell.
    if (timing && !TriggerTimingShown(*trigger))
        return Qt::ItemIsSelectable;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Asked on each call, so locking takes effect without rebuilding the model. It comes before
    // the editable and checkable flags are added, which closes both ways of changing a cell.
    if (m_locked && m_locked())
        return flags;
    if (flagNamed(column) || eventNamed(column))
        return flags | Qt::ItemIsUserCheckable;
    if (column == QLatin1String("Name") || timing)
        flags |= Qt::ItemIsEditable;
    // UpdateOf gets here without the editable flag, so its column list can be read in the grid but
    // not typed into.
    return flags;
}

// The page

TableTriggersPage::TableTriggersPage(QList<TAdmTriggerPtr> *rows, int serverVersion, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_version(serverVersion)
{
    auto *layout = new QVBoxLayout(this);
    split = new PageSplitter(this);
    triggersgrid = new FieldsGrid(split);
    triggersgrid->setObjectName(QStringLiteral("triggersgrid"));
    model = new TriggersGridModel(rows, serverVersion, this);
    // The model has to be set before the widths, delegates and selection connection below: header
    // sections and the selection model exist only from then on.
    triggersgrid->setModel(model);
    triggersgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    triggersgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    triggersgrid->verticalHeader()->hide();
    triggersgrid->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < model->columnCount(); ++column)
        SetColumnWidthShowingTitle(triggersgrid->horizontalHeader(), column,
                                   columnNamed(model->identifierAt(column))->width);
    // Called after the default widths are set, so that the loop above does not overwrite what it
    // does to the header.
    AutosaveTableColumns(triggersgrid->horizontalHeader(), QStringLiteral("triggersgrid_oracle"));
    // A view does not take ownership of its delegates, so each gets the grid as parent and is
    // deleted with it.
    triggersgrid->setItemDelegateForColumn(model->columnOf(QStringLiteral("Name")),
                                           new TypedTextCell([this] { typedInRow(); }, triggersgrid));
    // Chosen from the list and stored by position, which is the form data() and setData() use for
    // this column and the next.
    triggersgrid->setItemDelegateForColumn(
        model->columnOf(QStringLiteral("ForWhat")),
        new ListCell(forWhatTitles, false, true, "popupForWhat", triggersgrid));
    triggersgrid->setItemDelegateForColumn(
        model->columnOf(QStringLiteral("BeforeOrAfter")),
        new ListCell(firesTitles, false, true, "popupFires", triggersgrid));
    split->addWidget(triggersgrid);

    auto *pane = new QWidget(split);
    auto *paneLayout = new QHBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    triggerEditorView = new KRVQueryEditor(pane);
    triggerEditorView->setObjectName(QStringLiteral("triggerEditorView"));
    triggerEditorView->setLanguageType(kServerTypeOracle);
    paneLayout->addWidget(triggerEditorView, 1);
    auto *form = new QFormLayout;
    const auto field = [this, form](const char *name, const QString &label) {
        auto *line = new QLineEdit(this);
        line->setObjectName(QString::fromLatin1(name));
        form->addRow(label, line);
        return line;
    };
    comboTriggerSchema = new QComboBox(this);
    comboTriggerSchema->setObjectName(QStringLiteral("comboTriggerSchema"));
    comboTriggerSchema->setEditable(true);
    form->addRow(Localized(QStringLiteral("owner")), comboTriggerSchema);
    txtTriggerRefOld = field("txtTriggerRefOld", QStringLiteral("REFERENCING OLD AS"));
    txtTriggerRefNew = field("txtTriggerRefNew", QStringLiteral("REFERENCING NEW AS"));
    txtTriggerWhen = field("txtTriggerWhen", QStringLiteral("WHEN"));
    txtTriggerFollows = new QLineEdit(this);
    txtTriggerFollows->setObjectName(QStringLiteral("txtTriggerFollows"));
    lblTriggerFollows = new QLabel(QStringLiteral("FOLLOWS"), this);
    lblTriggerFollows->setObjectName(QStringLiteral("lblTriggerFollows"));
    form->addRow(lblTriggerFollows, txtTriggerFollows);
    paneLayout->addLayout(form);
    split->addWidget(pane);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    connect(txtTriggerRefOld, &QLineEdit::textEdited, this,
            [this](const QString &t) { paneTyped(&TAdmTrigger_oracle::setRefOld, t); });
    connect(txtTriggerRefNew, &QLineEdit::textEdited, this,
            [this](const QString &t) { paneTyped(&TAdmTrigger_oracle::setRefNew, t); });
    connect(txtTriggerWhen, &QLineEdit::textEdited, this,
            [this](const QString &t) { paneTyped(&TAdmTrigger_oracle::setWhenClause, t); });
    // On a server below the compound trigger version FOLLOWS is never written to the trigger,
    // matching showSelection, which leaves the field empty and disabled there.
    connect(txtTriggerFollows, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_version >= kCompoundTriggerVersion)
            paneTyped(&TAdmTrigger_oracle::setFollowsString, t);
    });
    // The owner is stored at each keystroke. Choosing from the list or leaving the field raises no
    // textEdited, so the two connections below catch those cases through ownerEditingEnded.
    connect(comboTriggerSchema->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { paneTyped(&TAdmTrigger_oracle::setOwner, t); });
    connect(comboTriggerSchema, &QComboBox::textActivated, this, [this] { ownerEditingEnded(); });
    connect(comboTriggerSchema->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ownerEditingEnded(); });

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *key) {
        return AddPageButton(this, buttons, QString::fromLatin1(name), key);
    };
    addTriggerButton = button("addTriggerButton", "addtrigger");
    deleteTriggerButton = button("deleteTriggerButton", "deletetrigger");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Changing the level or the compound flag leaves the selection alone, so showSelection does
    // not run and the WHEN field has to be adjusted separately.
    model->setLevelChangedHandler([this](int) { applyWhenRule(); });
    connect(triggersgrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showSelection(); });
    // A reset clears the selection without emitting selectionChanged. Without this connection the
    // pane would keep showing a trigger that is no longer selected.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showSelection(); });
    observeEditor(true);
    // Puts the pane into its empty, disabled state before any trigger is selected.
    showSelection();
}

TableTriggersPage::~TableTriggersPage()
{
    // The children go before the page's own connections: a text view or combo box that reports a
    // change or an ended edit while it is destroyed must not reach the half-destroyed page.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TableTriggersPage::setSchemaNames(const QStringList &names)
{
    RefillKeepingText(comboTriggerSchema, names);
}

// Gives a trigger only when exactly one row is selected; none or several give null, and the pane
// then empties and closes. The shared pointer keeps the trigger alive for the caller even if the
// list drops it meanwhile.
std::shared_ptr<TAdmTrigger_oracle> TableTriggersPage::selectedTrigger() const
{
    const QModelIndexList rows = triggersgrid->selectionModel()->selectedRows();
    return rows.size() == 1 ? std::dynamic_pointer_cast<TAdmTrigger_oracle>(m_rows->value(rows.first().row()))
                            : nullptr;
}

// Keeps the connection handle so that switching off removes just this observer and no other
// connection to the editor. Calls should alternate: switching on twice would leave two observers,
// with only the second still reachable.
void TableTriggersPage::observeEditor(bool observe)
{
    if (!observe) {
        disconnect(m_editorObserver);
        return;
    }
    m_editorObserver = connect(triggerEditorView->scintillaView(), &QsciScintilla::textChanged, this,
                               [this] { textDidChange(); });
}

void TableTriggersPage::showSelection()
{
    const std::shared_ptr<TAdmTrigger_oracle> trigger = selectedTrigger();
    const bool follows = m_version >= kCompoundTriggerVersion;
    // The body the designer puts in is no edit of it.
    m_changeSelectedTrigger = true;
    // The observer is taken off around setString and put back straight after, within the span of
    // the flag, so textDidChange does not store the loaded body as an edit.
    observeEditor(false);
    triggerEditorView->setString(trigger ? trigger->statement() : QString());
    observeEditor(true);
    m_changeSelectedTrigger = false;
    triggerEditorView->setEditable(bool(trigger));
    triggerEditorView->update();
    // setText and setEditText do not emit textEdited, so these fields can be filled without the
    // guard the editor needs.
    txtTriggerRefOld->setText(trigger ? trigger->refOld() : QString());
    txtTriggerRefNew->setText(trigger ? trigger->refNew() : QString());
    txtTriggerWhen->setText(trigger ? trigger->whenClause() : QString());
    comboTriggerSchema->setEditText(trigger ? trigger->owner() : QString());
    txtTriggerFollows->setText(trigger && follows ? trigger->followsString() : QString());
    for (QWidget *control :
         {static_cast<QWidget *>(txtTriggerRefOld), static_cast<QWidget *>(txtTriggerRefNew),
          static_cast<QWidget *>(comboTriggerSchema)})
        control->setEnabled(bool(trigger));
    // Needs both a selected trigger and a server that knows the clause, while the label follows
    // the server version alone.
    txtTriggerFollows->setEnabled(trigger && follows);
    lblTriggerFollows->setEnabled(follows);
    // The WHEN field is missing from the loop above because a selected trigger is not enough for
    // it: its level and compound flag count as well.
    applyWhenRule();
}

void TableTriggersPage::applyWhenRule()
{
    const std::shared_ptr<TAdmTrigger_oracle> trigger = selectedTrigger();
    txtTriggerWhen->setEnabled(trigger && TriggerWhenEnabled(*trigger));
}

void TableTriggersPage::reload()
{
    model->reload();
}

void TableTriggersPage::textDidChange()
{
    // With no single trigger selected there is nothing to store the text in, so the change is
    // dropped.
    const std::shared_ptr<TAdmTrigger_oracle> trigger = selectedTrigger();
    if (m_changeSelectedTrigger || !trigger)
        return;
    trigger->setStatement(triggerEditorView->string());
    model->markChanged(*trigger);
}

void TableTriggersPage::typedInRow()
{
    // Uses the grid's current cell, the one being edited, and not the selection. Without a current
    // cell the row is -1 and the lookup gives null.
    const TAdmTriggerPtr trigger = m_rows->value(triggersgrid->currentIndex().row());
    // Marks on the first keystroke only. Once the status has moved on, further typing neither
    // changes it again nor calls the edited handler for each letter.
    if (trigger && trigger->status == kDefinitionUnchanged)
        model->markChanged(*trigger);
}

// One routine for the clause fields: the caller passes the setter as a member pointer. The text is
// stored at each keystroke, but the trigger is marked only while it still counts as unchanged.
void TableTriggersPage::paneTyped(void (TAdmTrigger_oracle::*set)(const QString &), const QString &text)
{
    const std::shared_ptr<TAdmTrigger_oracle> trigger = selectedTrigger();
    if (!trigger)
        return;
    (trigger.get()->*set)(text);
    if (trigger->status == kDefinitionUnchanged)
        model->markChanged(*trigger);
}

void TableTriggersPage::ownerEditingEnded()
{
    const std::shared_ptr<TAdmTrigger_oracle> trigger = selectedTrigger();
    // After typing, paneTyped has already stored the same text, and merely leaving the field
    // changes nothing. The comparison keeps both from marking the trigger, so only a real
    // difference, such as a pick from the list, goes on.
    if (!trigger || comboTriggerSchema->currentText() == trigger->owner())
        return;
    trigger->setOwner(comboTriggerSchema->currentText());
    if (trigger->status == kDefinitionUnchanged)
        model->markChanged(*trigger);
}
