// The index designer's pages and what each control writes into the working copy.
#include "designers/objects/IndexDesign.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridModel.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Commits and closes the cell editor that is open, and does nothing when no cell is being edited.
// The editor is a direct child of the viewport, so the first visible one is taken.
void IndexGrid::endEditing()
{
    if (state() != EditingState)
        return;
    for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        // Committing comes before closing: once the editor is closed, the text typed into it can
        // no longer reach the model.
        commitData(child);
        closeEditor(child, QAbstractItemDelegate::NoHint);
        return;
    }
}

// Both grid models get the address of the same buffers, so they share one set of rows. Their edits
// come back through the callbacks set here, each of which passes on its own model so that
// setObjectValue can tell the grids apart.
IndexDesign::IndexDesign(QObject *parent) : ObjectDesignerTab(parent)
{
    m_keyModel = new IndexGridModel(IndexGridModel::Grid::Key, &m_buffers, this);
    m_conditionModel = new IndexGridModel(IndexGridModel::Grid::Conditions, &m_buffers, this);
    for (IndexGridModel *model : {m_keyModel, m_conditionModel}) {
        model->setObjectValue = [this, model](const QString &identifier, int row, const QVariant &value) {
            setObjectValue(model, identifier, row, value);
        };
    }
    m_keyModel->reorderColumn = [this](int from, int to) {
        // A move that is refused leaves the edited mark alone and tells the model so by returning
        // false.
        if (!reorderColumnAtIndex(from, to))
            return false;
        setModifiedFlag(true);
        return true;
    };
}

IndexDesign::~IndexDesign() = default;

// Gives a designer for Oracle connections only; with another server type or no connection the
// result is null, which callers must test for. The designer is made without a parent.
IndexDesign *IndexDesign::GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection)
{
    if (!connection || connection->serverType() != kServerTypeOracle)
        return nullptr;
    return new IndexDesign;
}

void IndexDesign::setIndex(const std::shared_ptr<TAdmIndex_oracle> &index)
{
    m_originalIndex = index;
    replaceWorkingCopy();
}

// Replaces the object that the controls write into, while the original stays as the state to
// compare with on saving. Unsaved edits in the old copy are lost, and whatever refers to that copy
// has to be set again, as refreshIndexView does for the physical attributes.
void IndexDesign::replaceWorkingCopy()
{
    m_modifiedIndex =
        m_originalIndex ? std::static_pointer_cast<TAdmIndex_oracle>(m_originalIndex->copy()) : nullptr;
    if (!m_modifiedIndex)
        return;
    m_modifiedIndex->setHolder(m_originalIndex->holder());
    // An index without a connection of its own takes the tab's.
    m_modifiedIndex->setConnection(m_originalIndex->connection() ? m_originalIndex->connection()
                                                                 : sqlConnection());
    // A new index is made in its holder's schema, on a table of that schema unless another is chosen.
    if (m_originalIndex->name().isEmpty()) {
        // Only blank values are filled in, so an owner or table schema that the new index already
        // carries is kept.
        if (m_modifiedIndex->owner().isEmpty())
            m_modifiedIndex->setOwner(holderName());
        if (m_modifiedIndex->tableSchema().isEmpty())
            m_modifiedIndex->setTableSchema(holderName());
    }
}

// Compares identity, not names: another object for the same index is not equal. A null argument is
// never equal, even while no index is set.
bool IndexDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_originalIndex.get();
}

std::shared_ptr<TAdmObjectSpace> IndexDesign::holder() const
{
    return m_originalIndex ? m_originalIndex->holder() : nullptr;
}

TAdmNamedObject *IndexDesign::designedObject() const
{
    return m_originalIndex.get();
}

bool IndexDesign::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                  const QString &newName)
{
    // The working copy is renamed along with the original. Otherwise the next comparison would
    // find a difference in name that the user had not made.
    if (!TakeRenamedName(m_originalIndex.get(), {m_modifiedIndex.get()}, renamed, oldName, newName))
        return false;
    // The name the server knows it by: an ALTER under the stale one would find no index.
    for (TAdmIndex_oracle *index : {m_originalIndex.get(), m_modifiedIndex.get()})
        if (index && index->oldname == oldName)
            index->oldname = newName;
    return true;
}

void IndexDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetIndexes(false);
}

// Without a connection this is 0, so version tests of the form "at least" fail and the options
// they guard stay hidden.
int32_t IndexDesign::version() const
{
    return sqlConnection() ? sqlConnection()->version : 0;
}

QString IndexDesign::holderName() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return space ? space->name() : QString();
}

// Pages

QComboBox *IndexDesign::makeCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A combo box has a completer only while it is editable, so setEditable(true) has to come
    // before this line, where the pointer is used without a test.
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    combo->setMinimumWidth(180);
    return combo;
}

// The builders run in the order in which their widgets are needed. buildColumnsPages creates
// m_innerTabView, so it must come before the line that adds that view to the layout.
void IndexDesign::buildPages(KRVTabView *pages)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("generalPage"));
    auto *outer = new QVBoxLayout(page);
    auto *top = new QGridLayout;
    outer->addLayout(top);
    buildTypeRows(top, page);
    buildColumnsPages(page);
    outer->addWidget(m_innerTabView, 1);
    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(Localized(QStringLiteral("add")), page);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(Localized(QStringLiteral("remove")), page);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(m_addButton, &QPushButton::clicked, this, [this] { AddColumn(); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { RemoveColumn(); });
    auto *options = new QGroupBox(Localized(QStringLiteral("options")), page);
    options->setObjectName(QStringLiteral("optionsBox"));
    auto *grid = new QGridLayout(options);
    buildOptions(grid, options);
    outer->addWidget(options);
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

void IndexDesign::buildTypeRows(QGridLayout *grid, QWidget *page)
{
    const auto label = [page](const QString &text) { return new QLabel(text, page); };
    m_popType = new QComboBox(page);
    m_popType->setObjectName(QStringLiteral("popType"));
    m_btnBitmapJoin = new QCheckBox(Localized(QStringLiteral("bitmapjoin")), page);
    m_btnBitmapJoin->setObjectName(QStringLiteral("btnBitmapJoin"));
    grid->addWidget(label(QStringLiteral("%1:").arg(Localized(QStringLiteral("type")))), 0, 0);
    grid->addWidget(m_popType, 0, 1);
    grid->addWidget(m_btnBitmapJoin, 0, 2);
    m_lblTableSchema = label(QString());
    m_lblTableName = label(QString());
    m_comboTableSchema = makeCombo(page, "comboTableSchema");
    m_comboTableName = makeCombo(page, "comboTableName");
    m_comboClusterSchema = makeCombo(page, "comboClusterSchema");
    m_comboClusterName = makeCombo(page, "comboClusterName");
    grid->addWidget(m_lblTableSchema, 1, 0);
    grid->addWidget(m_comboTableSchema, 1, 1);
    // The cluster box shares the grid cell of the table box, and the names in the next row do the
    // same. DrawTypeView shows one pair and hides the other, so they do not lie on top of each
    // other.
    grid->addWidget(m_comboClusterSchema, 1, 1);
    grid->addWidget(m_lblTableName, 2, 0);
    grid->addWidget(m_comboTableName, 2, 1);
    grid->addWidget(m_comboClusterName, 2, 1);
    grid->setColumnStretch(3, 1);

    // The signals activated and clicked come from user actions only. Setting the type or the join
    // box from code, as refreshIndexView does, therefore does not reach typeChanged.
    connect(m_popType, &QComboBox::activated, this, [this] { typeChanged(); });
    connect(m_btnBitmapJoin, &QCheckBox::clicked, this, [this] { typeChanged(); });
    for (QComboBox *combo : {m_comboTableSchema, m_comboTableName})
        connect(combo, &QComboBox::editTextChanged, this, [this] { tableTextDidChange(); });
    // Two connections work on each of these boxes. Every change of the text goes to the working
    // copy through editTextChanged, while the catalog query for the dependent list waits until the
    // entry is finished, so typing a name does not send a query for each letter.
    connectEndEditing(m_comboTableSchema, &TAdmIndex_oracle::setTableSchema, &IndexDesign::setupTableList);
    connectEndEditing(m_comboTableName, &TAdmIndex_oracle::setTableName, &IndexDesign::setupColumnList);
    connect(m_comboClusterSchema, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_filling || !m_modifiedIndex)
            return;
        // A cluster index keeps its cluster's schema and name in the same two fields that hold the
        // table's for the other types.
        m_modifiedIndex->setTableSchema(text);
        setModifiedFlag(true);
    });
    connectEndEditing(m_comboClusterSchema, &TAdmIndex_oracle::setTableSchema,
                      &IndexDesign::setupClusterList);
    connect(m_comboClusterName, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_filling || !m_modifiedIndex)
            return;
        m_modifiedIndex->setTableName(text);
        setModifiedFlag(true);
    });
}

// Builds the columns page with two views, one for the key grid and one for a domain index, of
// which DrawTypeView shows at most one. The page of join conditions is built here too but not
// added to the tabs; DrawTypeView adds it once a bitmap join is selected.
void IndexDesign::buildColumnsPages(QWidget *page)
{
    m_innerTabView = new QTabWidget(page);
    m_innerTabView->setObjectName(QStringLiteral("innerTabView"));
    m_columnsPage = new QWidget;
    m_columnsPage->setObjectName(QStringLiteral("columnsPage"));
    auto *columns = new QVBoxLayout(m_columnsPage);

    m_cellDelegate = new IndexGridCellDelegate(this);
    // The delegate serves both grids and asks for a cell's choices by column identifier and row,
    // so the lists can differ from one row to the next.
    m_cellDelegate->itemsFor = [this](const QString &identifier, int row) {
        return gridCellItems(identifier, row);
    };
    const auto makeGrid = [this](QWidget *parent, const char *name, IndexGridModel *model) {
        auto *grid = new IndexGrid(parent);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setModel(model);
        grid->setItemDelegate(m_cellDelegate);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed);
        return grid;
    };
    m_normalView = new QWidget(m_columnsPage);
    m_normalView->setObjectName(QStringLiteral("normalView"));
    auto *normal = new QVBoxLayout(m_normalView);
    normal->setContentsMargins(0, 0, 0, 0);
    m_tblNormalColumns = makeGrid(m_normalView, "tblNormalColumns", m_keyModel);
    m_tblNormalColumns->setToolTip(QStringLiteral("Drag columns into the order you prefer."));
    m_tblNormalColumns->setDragEnabled(true);
    m_tblNormalColumns->setAcceptDrops(true);
    m_tblNormalColumns->setDropIndicatorShown(true);
    m_tblNormalColumns->setDragDropMode(QAbstractItemView::DragDrop);
    m_tblNormalColumns->setDefaultDropAction(Qt::MoveAction);
    // With overwriting off, a drop lands between rows instead of replacing the row under it. This
    // suits a grid where dragging changes the order of the key columns.
    m_tblNormalColumns->setDragDropOverwriteMode(false);
    normal->addWidget(m_tblNormalColumns);
    columns->addWidget(m_normalView);

    m_domainView = new QWidget(m_columnsPage);
    m_domainView->setObjectName(QStringLiteral("domainView"));
    auto *domain = new QGridLayout(m_domainView);
    m_comboDomainColumn = makeCombo(m_domainView, "comboDomainColumn");
    m_comboIndextypeSchema = makeCombo(m_domainView, "comboIndextypeSchema");
    m_comboIndextypeName = makeCombo(m_domainView, "comboIndextypeName");
    m_txtIndextypeParameters = new QLineEdit(m_domainView);
    m_txtIndextypeParameters->setObjectName(QStringLiteral("txtIndextypeParameters"));
    const std::pair<const char *, QWidget *> rows[] = {{"field", m_comboDomainColumn},
                                                       {"indextypeschema", m_comboIndextypeSchema},
                                                       {"indextypename", m_comboIndextypeName},
                                                       {"parameters", m_txtIndextypeParameters}};
    int r = 0;
    for (const auto &[key, control] : rows) {
        domain->addWidget(
            new QLabel(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key))), m_domainView), r, 0);
        // The counter moves on only with the control, so that a label and its control share a row.
        // After the four rows it stands at 4, the empty row that is given the stretch.
        domain->addWidget(control, r++, 1);
    }
    domain->setRowStretch(r, 1);
    domain->setColumnStretch(2, 1);
    columns->addWidget(m_domainView);
    for (QComboBox *combo : {m_comboDomainColumn, m_comboIndextypeSchema, m_comboIndextypeName})
        connect(combo, &QComboBox::editTextChanged, this, [this] { domainTextDidChange(); });
    connect(m_txtIndextypeParameters, &QLineEdit::textChanged, this, [this] { domainTextDidChange(); });
    // A change of the indextype schema is already written by domainTextDidChange; this connection
    // adds the reading of that schema's indextypes once the entry is finished.
    connectEndEditing(m_comboIndextypeSchema, &TAdmIndex_oracle::setIndextypeSchema,
                      &IndexDesign::setupIndextypeList);
    m_innerTabView->addTab(m_columnsPage, Localized(QStringLiteral("columns")));

    m_tabViewItemBitmapJoin = new QWidget;
    m_tabViewItemBitmapJoin->setObjectName(QStringLiteral("tabViewItemBitmapJoin"));
    auto *join = new QVBoxLayout(m_tabViewItemBitmapJoin);
    m_tblBitmapJoin = makeGrid(m_tabViewItemBitmapJoin, "tblBitmapJoin", m_conditionModel);
    join->addWidget(m_tblBitmapJoin);
}

// Creates the option controls and connects each to the working copy. Simple options go through the
// tables of setters below; compression, parallelism and the build options have handlers of their
// own, because their value comes from several controls.
void IndexDesign::buildOptions(QGridLayout *grid, QWidget *page)
{
    const auto check = [page](const char *name, const char *key) {
        auto *box = new QCheckBox(Localized(QString::fromLatin1(key)), page);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto popup = [page](const char *name) {
        auto *combo = new QComboBox(page);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setMinimumWidth(160);
        return combo;
    };
    const auto number = [page](const char *name) {
        auto *field = new QLineEdit(page);
        field->setObjectName(QString::fromLatin1(name));
        // The validator limits typing to whole numbers from 0 to 999999, but a field being edited
        // may also be empty. The functions that turn the text into a value therefore have to
        // accept an empty string.
        field->setValidator(new QIntValidator(0, 999999, field));
        field->setMaximumWidth(80);
        return field;
    };
    const auto caption = [page](const char *key) {
        return new QLabel(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key))), page);
    };
    m_popTablespace = popup("popTablespace");
    m_popLogging = popup("popLogging");
    m_popVisibility = popup("popVisibility");
    m_lblVisibility = caption("visibility");
    m_btnUnusable = check("btnUnusable", "unusable");
    m_btnCompress = check("btnCompress", "compress");
    m_txtCompress = number("txtCompress");
    m_btnParallel = check("btnParallel", "parallel");
    m_txtParallel = number("txtParallel");
    m_btnReverse = check("btnReverse", "reverse");
    grid->addWidget(caption("tablespace"), 0, 0);
    grid->addWidget(m_popTablespace, 0, 1);
    grid->addWidget(caption("logging"), 1, 0);
    grid->addWidget(m_popLogging, 1, 1);
    grid->addWidget(m_lblVisibility, 2, 0);
    grid->addWidget(m_popVisibility, 2, 1);
    grid->addWidget(m_btnUnusable, 0, 2);
    grid->addWidget(m_btnReverse, 1, 2);
    auto *compress = new QHBoxLayout;
    compress->addWidget(m_btnCompress);
    compress->addWidget(m_txtCompress);
    grid->addLayout(compress, 0, 3);
    auto *parallel = new QHBoxLayout;
    parallel->addWidget(m_btnParallel);
    parallel->addWidget(m_txtParallel);
    grid->addLayout(parallel, 1, 3);
    m_btnPhysicalAttributes = new QPushButton(Localized(QStringLiteral("physicalattributes")), page);
    m_btnPhysicalAttributes->setObjectName(QStringLiteral("btnPhysicalAttributes"));
    grid->addWidget(m_btnPhysicalAttributes, 2, 3);
    connect(m_btnPhysicalAttributes, &QPushButton::clicked, this, &IndexDesign::PhysicalAttributesButton);
    m_physicalAttributes = new PhysicalAttributes(nullptr, page);
    m_physicalAttributes->setUIOptions(version() < 100000 ? 1 : 3);
    // The dialog writes through its pointer into the working copy, so only the edited mark is left
    // to set. The result 1 is QDialog::Accepted; a dialog that was cancelled or accepted without
    // changes leaves the mark alone.
    connect(m_physicalAttributes, &QDialog::finished, this, [this](int result) {
        if (result == 1 && m_physicalAttributes->changed())
            setModifiedFlag(true);
    });

    m_boxCreateBuildOptions = new QGroupBox(Localized(QStringLiteral("createbuildoptions")), page);
    m_boxCreateBuildOptions->setObjectName(QStringLiteral("boxCreateBuildOptions"));
    auto *build = new QHBoxLayout(m_boxCreateBuildOptions);
    m_btnOnline = check("btnOnline", "online");
    m_btnNoSort = check("btnNoSort", "nosort");
    m_btnComputeStatistics = check("btnComputeStatistics", "computestatistics");
    for (QCheckBox *box : {m_btnOnline, m_btnNoSort, m_btnComputeStatistics}) {
        build->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { buildOptionsChanged(); });
    }
    build->addStretch(1);
    grid->addWidget(m_boxCreateBuildOptions, 3, 0, 1, 5);
    grid->setColumnStretch(4, 1);

    // Every option marks the tab edited: an option written without the mark would be lost on close.
    const std::pair<QComboBox *, void (TAdmIndex_oracle::*)(const QString &)> popups[] = {
        {m_popTablespace, &TAdmIndex_oracle::setTablespace},
        {m_popLogging, &TAdmIndex_oracle::setLogging},
        {m_popVisibility, &TAdmIndex_oracle::setVisibility}};
    // The popup and setter are captured with initialisers because C++17 does not let a lambda
    // capture structured bindings directly. Each lambda holds its own copies, which outlive the
    // local array.
    for (const auto &[popup, write] : popups)
        connect(popup, &QComboBox::activated, this, [this, popup = popup, write = write] {
            if (m_modifiedIndex)
                ((*m_modifiedIndex).*write)(popup->currentText());
            controlChanged();
        });
    const std::pair<QCheckBox *, void (TAdmIndex_oracle::*)(const bool &)> boxes[] = {
        {m_btnUnusable, &TAdmIndex_oracle::setUnusable}, {m_btnReverse, &TAdmIndex_oracle::setReverse}};
    // The clicked signal passes the new state of the box, so the setter gets it without asking the
    // control again.
    for (const auto &[box, write] : boxes)
        connect(box, &QCheckBox::clicked, this, [this, write = write](bool on) {
            if (m_modifiedIndex)
                ((*m_modifiedIndex).*write)(on);
            controlChanged();
        });
    // The box and the number field lead to the same handler, since the value stored depends on
    // both.
    connect(m_btnCompress, &QCheckBox::clicked, this, [this] { compressChanged(); });
    connect(m_txtCompress, &QLineEdit::textChanged, this, [this] { compressChanged(); });
    connect(m_btnParallel, &QCheckBox::clicked, this, [this] { parallelChanged(); });
    connect(m_txtParallel, &QLineEdit::textChanged, this, [this] { parallelChanged(); });
}

// Control actions

void IndexDesign::connectEndEditing(QComboBox *combo, void (TAdmIndex_oracle::*write)(const QString &),
                                    void (IndexDesign::*reload)())
{
    // Leaving the box or choosing an item writes the name and reads the list that depends on it.
    const auto ended = [this, combo, write, reload] {
        if (m_filling || !m_modifiedIndex)
            return;
        ((*m_modifiedIndex).*write)(combo->currentText());
        (this->*reload)();
    };
    // Leaving the box or pressing Enter gives editingFinished, and picking an item gives
    // activated. A user who picks an item and then leaves triggers both, so writing the name and
    // reading the list must be harmless to repeat. The edited mark is not set here, as the
    // editTextChanged handlers set it.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, ended);
    connect(combo, &QComboBox::activated, this, ended);
}

// Marks the tab edited after an option was written, except while code is filling the form.
void IndexDesign::controlChanged()
{
    if (!m_filling)
        setModifiedFlag(true);
}

// Carries a new type into the working copy and redraws the form. The type and the join state are
// taken from the controls first, since the choice between cluster and table boxes depends on them.
void IndexDesign::typeChanged()
{
    if (m_filling || !m_modifiedIndex)
        return;
    m_modifiedIndex->type = shownType();
    m_modifiedIndex->setIsJoin(isBitmapJoin());
    // The boxes the type shows are what the working copy names: a cluster, or the table.
    const bool cluster = m_modifiedIndex->type == kIndexTypeCluster;
    // A cluster schema still blank starts from the table's schema: with HR in the table box,
    // choosing the cluster type puts HR in the cluster box. The filling flag keeps this from being
    // handled as typing; the value is written just below.
    if (cluster && m_comboClusterSchema->currentText().isEmpty()) {
        m_filling = true;
        m_comboClusterSchema->setCurrentText(m_comboTableSchema->currentText());
        m_filling = false;
    }
    m_modifiedIndex->setTableSchema((cluster ? m_comboClusterSchema : m_comboTableSchema)->currentText());
    m_modifiedIndex->setTableName((cluster ? m_comboClusterName : m_comboTableName)->currentText());
    DrawTypeView();
    setModifiedFlag(true);
}

// Turns the box and its field into one value, which refreshIndexView later reads back with -1 as
// off.
void IndexDesign::compressChanged()
{
    if (m_filling || !m_modifiedIndex)
        return;
    // The field needs the box to be enabled as well as ticked, because a type that does not allow
    // compression disables the box without clearing it.
    m_txtCompress->setEnabled(m_btnCompress->isEnabled() && m_btnCompress->isChecked());
    m_modifiedIndex->setCompress(
        IndexCompressionValue(shownType(), m_btnCompress->isChecked(), m_txtCompress->text()));
    setModifiedFlag(true);
}

// Works as compressChanged does, but tests only the tick. Its counterpart when reading is the
// degree, where 1 means not parallel.
void IndexDesign::parallelChanged()
{
    if (m_filling || !m_modifiedIndex)
        return;
    m_txtParallel->setEnabled(m_btnParallel->isChecked());
    m_modifiedIndex->setDegree(IndexDegreeValue(m_btnParallel->isChecked(), m_txtParallel->text()));
    setModifiedFlag(true);
}

void IndexDesign::buildOptionsChanged()
{
    if (m_filling || !m_modifiedIndex)
        return;
    // The three boxes form a single value, so all of them are read again whichever one was
    // clicked.
    m_modifiedIndex->setBuildOptions(IndexBuildOptionsValue(
        m_btnOnline->isChecked(), m_btnNoSort->isChecked(), m_btnComputeStatistics->isChecked()));
    setModifiedFlag(true);
}

// Runs on each change to the text of the table's schema or name, not just when the entry is
// finished. The first letter typed therefore already drops the key columns.
void IndexDesign::tableTextDidChange()
{
    if (m_filling || !m_modifiedIndex)
        return;
    // Another table: the chosen key columns and the domain column belong to the old one.
    if (!m_modifiedIndex->columns.isEmpty()) {
        // The column list and its grid buffers are emptied together and the model is then
        // reloaded; clearing only one side would leave the grid showing columns the working copy
        // no longer has.
        m_modifiedIndex->columns.clear();
        m_buffers.fieldnames.clear();
        m_buffers.orders.clear();
        m_keyModel->reload();
    }
    // Emptying the domain box would otherwise call domainTextDidChange, which would put a column
    // entry back into the list just cleared.
    m_filling = true;
    m_comboDomainColumn->setCurrentText(QString());
    m_filling = false;
    m_modifiedIndex->setTableSchema(m_comboTableSchema->currentText());
    m_modifiedIndex->setTableName(m_comboTableName->currentText());
    setModifiedFlag(true);
}

// Rewrites the whole domain part whichever of its controls changed. The column list then has
// exactly one entry: choosing DOC gives the column DOC with an empty order. This is the single
// column refreshIndexView looks for when it fills the box.
void IndexDesign::domainTextDidChange()
{
    if (m_filling || !m_modifiedIndex)
        return;
    const QString column = m_comboDomainColumn->currentText();
    m_modifiedIndex->columns = {
        QVariantMap{{QStringLiteral("column"), column}, {QStringLiteral("order"), QString()}}};
    // The key grid's buffers hold what the list holds.
    m_buffers.fillFrom(*m_modifiedIndex);
    m_keyModel->reload();
    m_modifiedIndex->setIndextypeSchema(m_comboIndextypeSchema->currentText());
    m_modifiedIndex->setIndextypeName(m_comboIndextypeName->currentText());
    m_modifiedIndex->setIndextypeParameters(m_txtIndextypeParameters->text());
    setModifiedFlag(true);
}

// Judged by the controls and the server's version, not by the working copy. The type popup and the
// join box must therefore be set before anything that relies on this answer, such as DrawTypeView.
bool IndexDesign::isBitmapJoin() const
{
    return IsIndexBitmapJoin(version(), m_popType->currentText(), m_btnBitmapJoin->isChecked());
}

int32_t IndexDesign::shownType() const
{
    return TAdmIndexTypeFromOracleIndexTypeTitle(m_popType->currentText());
}

// Brings edits still open in either grid into the working copy. The save and both previews call it
// first, since otherwise they would miss the cell being typed in.
void IndexDesign::endEditing()
{
    m_tblNormalColumns->endEditing();
    m_tblBitmapJoin->endEditing();
}

// The call to open() returns at once. The outcome arrives later through the finished signal
// connected in buildOptions.
void IndexDesign::PhysicalAttributesButton()
{
    MakeSheet(m_physicalAttributes);
    m_physicalAttributes->open();
}
