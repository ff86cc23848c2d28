/*
 * Builds the form rows for one server version and table organization, then keeps the controls and
 * a shared working copy of the table in step. Loading goes through showTable, which binds the copy
 * first and fills the controls after. User actions go the other way: a slot stores the value in
 * the copy and calls the edited handler. The slots hang on signals Qt emits for user input only,
 * so filling a control from code writes nothing back. The two attribute sheets work on objects the
 * table owns and must be rebound with each new copy. The comment page follows the same pattern,
 * but with a flag, because its text signal also fires for changes made from code.
 */
#include "designers/table/TableOptionsPage.h"

#include "designers/common/PhysicalAttributes.h"
#include "designers/table/TablePageControls.h"
#include "model/TAdmFieldDef.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The empty entry comes first so that a freshly filled pop-up starts on it. setItems takes it out
// by value, which works because a null and an empty QString compare equal.
const QStringList kLoggingItems = {QString(), QStringLiteral("LOGGING"), QStringLiteral("NOLOGGING")};
const QStringList kCacheItems = {QString(), QStringLiteral("CACHE"), QStringLiteral("NOCACHE")};

QComboBox *popup(const char *name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setMinimumContentsLength(24);
    return combo;
}

QCheckBox *checkBox(const char *name, const QString &label, QWidget *parent)
{
    auto *box = new QCheckBox(label, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit *textField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

// Only the second widget gets a stretch factor, so the check box keeps its natural width and the
// field beside it takes the rest of the row.
QWidget *pair(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second, 1);
    return row;
}

// Items of a pop-up for the values of an existing table: without the empty item (not given).
void setItems(QComboBox *combo, QStringList items, bool withEmpty)
{
    if (!withEmpty)
        items.removeAll(QString());
    combo->clear();
    combo->addItems(items);
}

// findText gives -1 for a title that is not in the list, and the pop-up then shows no choice
// instead of a wrong one. The match is exact and case-sensitive: "users" does not select "USERS".
void selectTitle(QComboBox *combo, const QString &title)
{
    combo->setCurrentIndex(combo->findText(title));
}

// Gives the attributes of one of the table's two segments, creating and storing them in the table
// if it has none, so a sheet has something to write to. The raw pointer is owned by the table and
// lives only as long as the table keeps that object. Without a table the result is null.
TAdmPhysicalAttributes *attributesOf(TAdmTable_oracle *table, bool overflow)
{
    if (!table)
        return nullptr;
    if (overflow) {
        if (!table->overflowPhyAttrs())
            table->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        return table->overflowPhyAttrs().get();
    }
    if (!table->normalPhyAttrs())
        table->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    return table->normalPhyAttrs().get();
}

} // namespace

TableOptionsPage::TableOptionsPage(int serverVersion, bool indexOrganized, QWidget *parent)
    : QWidget(parent), m_indexOrganized(indexOrganized)
{
    const OptionsPageLayout layout = OptionsPageLayoutFor(serverVersion, indexOrganized);
    auto *outer = new QHBoxLayout(this);
    auto *column = new QWidget(this);
    column->setMaximumWidth(640);
    outer->addWidget(column, 1);
    outer->addStretch();
    auto *form = new QFormLayout(column);
    popupTablespace = popup("popupTablespace", {QString()}, this);
    popupLogging = popup("popupLogging", kLoggingItems, this);
    popupTableCompression = popup("popupTableCompression", CompressionItems(serverVersion), this);
    popupCache = popup("popupCache", kCacheItems, this);
    tableParallelButton = checkBox("tableParallelButton", Localized(QStringLiteral("parallel")), this);
    txtTableDegree = textField("txtTableDegree", this);
    AcceptDigitsOnly(txtTableDegree);
    // The field opens only while the parallel box is checked; TableParallelChanged and
    // ShowParallelDegree keep the two together.
    txtTableDegree->setEnabled(false);
    rowMovementButton = checkBox("rowMovementButton", Localized(QStringLiteral("rowmovement")), this);
    // Created here but added to the form further down, because for an index-organized table it has
    // to follow the extra rows that buildIndexOrganizedRows adds.
    btnNormalPhysicalAttributes = new QPushButton(Localized(QStringLiteral("physicalattributes")), this);
    btnNormalPhysicalAttributes->setObjectName(QStringLiteral("btnNormalPhysicalAttributes"));

    form->addRow(Localized(QStringLiteral("tablespace")) + QLatin1Char(':'), popupTablespace);
    form->addRow(Localized(QStringLiteral("logging")) + QLatin1Char(':'), popupLogging);
    form->addRow(Localized(QStringLiteral("compression")) + QLatin1Char(':'), popupTableCompression);
    form->addRow(Localized(QStringLiteral("cache")) + QLatin1Char(':'), popupCache);
    form->addRow(QString(), pair(tableParallelButton, txtTableDegree, this));
    form->addRow(QString(), rowMovementButton);
    // A row the server version lacks is hidden, label included, but its control still exists.
    // showTable and the slots can therefore use these controls without testing for null.
    form->setRowVisible(popupTableCompression, layout.compression);
    form->setRowVisible(popupCache, layout.cache);
    form->setRowVisible(rowMovementButton, layout.rowMovement);
    if (layout.indexOrganized)
        buildIndexOrganizedRows(form, layout);
    else
        form->addRow(QString(), btnNormalPhysicalAttributes);

    // activated, clicked and textEdited report user actions only. With currentIndexChanged,
    // toggled or textChanged instead, showTable would write into the table while loading it and
    // report an edit.
    connect(popupTablespace, &QComboBox::activated, this, &TableOptionsPage::tablespaceChanged);
    connect(popupLogging, &QComboBox::activated, this, &TableOptionsPage::LoggingChanged);
    connect(popupTableCompression, &QComboBox::activated, this, &TableOptionsPage::TableCompressionChanged);
    connect(popupCache, &QComboBox::activated, this, &TableOptionsPage::CacheChanged);
    connect(tableParallelButton, &QCheckBox::clicked, this, &TableOptionsPage::TableParallelChanged);
    connect(txtTableDegree, &QLineEdit::textEdited, this, &TableOptionsPage::degreeEdited);
    connect(rowMovementButton, &QCheckBox::clicked, this, &TableOptionsPage::RowMovementChanged);
    connect(btnNormalPhysicalAttributes, &QPushButton::clicked, this,
            &TableOptionsPage::NormalPhysicalAttributesButton);

    m_normalPA = new PhysicalAttributes(nullptr, this);
    // From version 100000 on the option is 3 whatever the organization; below that it is 1 for an
    // index-organized table and 0 for any other. So 92000 with a plain table gives 0, and 100000
    // with an index-organized one gives 3.
    m_normalPA->setUIOptions(serverVersion >= 100000 ? 3 : indexOrganized ? 1 : 0);
    // For other tables this sheet stays null, which is why the methods that reach for it test it
    // first.
    if (indexOrganized)
        m_overflowPA = new PhysicalAttributes(nullptr, this);
}

// Runs once, from the constructor, and only for an index-organized layout; otherwise the members
// set here stay null. showTable uses them on the strength of m_indexOrganized, so that flag and
// layout.indexOrganized have to agree.
void TableOptionsPage::buildIndexOrganizedRows(QFormLayout *form, const OptionsPageLayout &layout)
{
    keyCompressButton = checkBox("keyCompressButton", Localized(QStringLiteral("keycompression")), this);
    txtKeyCompress = textField("txtKeyCompress", this);
    AcceptDigitsOnly(txtKeyCompress);
    txtKeyCompress->setEnabled(false);
    txtPctThreshold = textField("txtPctThreshold", this);
    mappingTableButton = checkBox("mappingTableButton", Localized(QStringLiteral("mappingtable")), this);
    form->addRow(QString(), pair(keyCompressButton, txtKeyCompress, this));
    form->addRow(QStringLiteral("PCTTHRESHOLD:"), txtPctThreshold);
    form->addRow(QString(), mappingTableButton);
    form->addRow(QString(), btnNormalPhysicalAttributes);

    IOTOverflowBox = new QGroupBox(this);
    IOTOverflowBox->setObjectName(QStringLiteral("IOTOverflowBox"));
    auto *box = new QFormLayout(IOTOverflowBox);
    overflowButton = checkBox("overflowButton", Localized(QStringLiteral("overflow")), IOTOverflowBox);
    lastIndexColumnComboBox = new QComboBox(IOTOverflowBox);
    lastIndexColumnComboBox->setObjectName(QStringLiteral("lastIndexColumnComboBox"));
    // Must come before the connections below: a combo box has a line edit only once it is
    // editable, and lineEdit() returns null until then.
    lastIndexColumnComboBox->setEditable(true);
    popupIOTTablespace = popup("popupIOTTablespace", {QString()}, IOTOverflowBox);
    popupIOTLogging = popup("popupIOTLogging", kLoggingItems, IOTOverflowBox);
    btnIOTPhysicalAttributes =
        new QPushButton(Localized(QStringLiteral("physicalattributes")), IOTOverflowBox);
    btnIOTPhysicalAttributes->setObjectName(QStringLiteral("btnIOTPhysicalAttributes"));
    box->addRow(overflowButton);
    box->addRow(Localized(QStringLiteral("includingcolumn")) + QLatin1Char(':'), lastIndexColumnComboBox);
    box->addRow(Localized(QStringLiteral("tablespace")) + QLatin1Char(':'), popupIOTTablespace);
    box->addRow(Localized(QStringLiteral("logging")) + QLatin1Char(':'), popupIOTLogging);
    box->addRow(QString(), btnIOTPhysicalAttributes);
    box->setRowVisible(lastIndexColumnComboBox, layout.lastIndexColumn);
    form->addRow(IOTOverflowBox);
    // The overflow box starts unchecked, so this first call disables the controls that depend on
    // it.
    enableOverflowControls();

    connect(keyCompressButton, &QCheckBox::clicked, this, &TableOptionsPage::KeyCompressChanged);
    // An emptied field stores 0 and "2" stores 2. The value for switched off, -1, is not needed
    // here, since the field accepts typing only while its check box is on.
    connect(txtKeyCompress, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_table)
            m_table->setKeyCompress(text.isEmpty() ? 0 : LeadingInteger(text));
        edited();
    });
    // The threshold is handed over as typed, without conversion, and unlike the degree and key
    // compression fields this one has no digits-only validator.
    connect(txtPctThreshold, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_table)
            m_table->setPctThreshold(text);
        edited();
    });
    connect(mappingTableButton, &QCheckBox::clicked, this, &TableOptionsPage::MappingTableChanged);
    connect(overflowButton, &QCheckBox::clicked, this, &TableOptionsPage::OverflowChanged);
    // Shared by typing and by choosing from the list. The flag keeps a refill of the list from
    // being stored as the user's choice.
    const auto lastColumn = [this](const QString &text) {
        if (m_table && !m_refillingLastIndexColumn)
            m_table->setLastIndexColumn(text);
        edited();
    };
    // Both connections are needed: textEdited covers typing but not a pick from the list, and
    // textActivated covers the pick but not each keystroke.
    connect(lastIndexColumnComboBox->lineEdit(), &QLineEdit::textEdited, this, lastColumn);
    connect(lastIndexColumnComboBox, &QComboBox::textActivated, this, lastColumn);
    connect(popupIOTTablespace, &QComboBox::activated, this, &TableOptionsPage::OverflowTablespaceChanged);
    connect(popupIOTLogging, &QComboBox::activated, this, &TableOptionsPage::OverflowLoggingChanged);
    connect(btnIOTPhysicalAttributes, &QPushButton::clicked, this,
            &TableOptionsPage::IOTPhysicalAttributesButton);
}

// The handler is set separately after construction and may be empty, and calling an empty
// std::function would throw.
void TableOptionsPage::edited()
{
    if (m_edited)
        m_edited();
}

void TableOptionsPage::showTable(const std::shared_ptr<TAdmTable_oracle> &table,
                                 const QStringList &tablespaces, bool existing)
{
    // The binding comes first because the three refresh calls below read m_table, not the
    // parameter.
    m_table = table;
    // popupIOTTablespace is null unless the table is index-organized, hence the test inside the
    // loop.
    for (QComboBox *combo : {popupTablespace, popupIOTTablespace})
        if (combo)
            setItems(combo, QStringList{QString()} + tablespaces, true);
    setupLastIndexColumnComboBox();
    // The sheets hold raw pointers into the table's attributes. Without these two calls they would
    // go on pointing at the previous working copy's objects.
    refreshNormalPAContent();
    refreshOverflowPAContent();
    // For a new table the work ends here: the lists are filled, but the controls keep the state
    // they had. A null table stops here too, before anything below dereferences it.
    if (!existing || !table)
        return;
    // Selecting has to follow the refill above, since setItems clears the pop-up and its current
    // choice with it.
    selectTitle(popupTablespace, table->tableSpace());
    // An existing table has one of the two settings, so the empty choice goes before the current
    // value is selected. The cache list is treated the same way.
    setItems(popupLogging, kLoggingItems, false);
    selectTitle(popupLogging, table->logging());
    setItems(popupCache, kCacheItems, false);
    selectTitle(popupCache, table->cache() ? QStringLiteral("CACHE") : QStringLiteral("NOCACHE"));
    selectTitle(popupTableCompression, table->compression());
    rowMovementButton->setChecked(table->rowMovement());
    ShowParallelDegree(tableParallelButton, txtTableDegree, table->degree());
    if (!m_indexOrganized)
        return;
    selectTitle(popupIOTTablespace, table->overflowTablespace());
    setItems(popupIOTLogging, kLoggingItems, false);
    selectTitle(popupIOTLogging, table->overflowLogging());
    mappingTableButton->setChecked(table->mapping());
    // An existing overflow segment cannot be removed here.
    overflowButton->setChecked(table->overflow());
    overflowButton->setEnabled(!table->overflow());
    // setChecked emits no clicked signal, so OverflowChanged does not run here and the dependent
    // controls have to be brought in line by hand.
    enableOverflowControls();
    // Only a value above zero counts as switched on here: 2 checks the box, opens the field and
    // shows "2", while 0 or -1 leaves the box clear and the field empty and disabled.
    keyCompressButton->setChecked(table->keyCompress() > 0);
    txtKeyCompress->setEnabled(table->keyCompress() > 0);
    txtKeyCompress->setText(table->keyCompress() > 0 ? QString::number(table->keyCompress()) : QString());
    txtPctThreshold->setText(table->pctThreshold());
    lastIndexColumnComboBox->setCurrentText(table->lastIndexColumn());
}

// Does nothing for a table without the overflow rows or before a table is bound. It only renews
// the list and leaves the text in the box as it was, so it can be called again after the fields
// change.
void TableOptionsPage::setupLastIndexColumnComboBox()
{
    if (!lastIndexColumnComboBox || !m_table)
        return;
    // The two lists run in parallel: entry i of positions belongs to entry i of fields, so both
    // must be extended in the same pass.
    QStringList fields;
    QList<int> positions;
    for (const TAdmFieldDefPtr &field : m_table->GetFieldDefs()) {
        fields << field->name();
        positions << field->primaryKeyOrder();
    }
    m_refillingLastIndexColumn = true;
    RefillKeepingText(lastIndexColumnComboBox, LastIndexColumnChoices(fields, positions));
    m_refillingLastIndexColumn = false;
}

void TableOptionsPage::updateViewForSavedObject()
{
    for (PhysicalAttributes *sheet : {m_normalPA, m_overflowPA})
        if (sheet)
            sheet->updateViewForSavedObject();
}

// Needs the overflow controls to exist, so it may be called only for an index-organized table. The
// list type is spelled out because the four pointers have different classes and no common type
// could be deduced.
void TableOptionsPage::enableOverflowControls()
{
    const bool on = overflowButton->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{lastIndexColumnComboBox, popupIOTTablespace,
                                                             popupIOTLogging, btnIOTPhysicalAttributes})
        control->setEnabled(on);
}

// The actions: each writes one property of the working copy.

void TableOptionsPage::tablespaceChanged()
{
    if (m_table)
        m_table->setTableSpace(popupTablespace->currentText());
    edited();
}

void TableOptionsPage::LoggingChanged()
{
    if (m_table)
        m_table->setLogging(popupLogging->currentText());
    edited();
}

void TableOptionsPage::TableCompressionChanged()
{
    if (m_table)
        m_table->setCompression(popupTableCompression->currentText());
    edited();
}

void TableOptionsPage::CacheChanged()
{
    // Anything but CACHE is stored as false, so the empty item and NOCACHE have the same effect on
    // the table.
    if (m_table)
        m_table->setCache(popupCache->currentText() == QLatin1String("CACHE"));
    edited();
}

void TableOptionsPage::TableParallelChanged()
{
    // Only the enabled state changes and the text stays, so checking the box again brings back the
    // degree typed before. The stored value is 0 when unchecked, -1 when checked with an empty
    // field, and 8 for "8".
    txtTableDegree->setEnabled(tableParallelButton->isChecked());
    if (m_table)
        m_table->setDegree(ParallelDegreeOf(tableParallelButton, txtTableDegree));
    edited();
}

void TableOptionsPage::degreeEdited()
{
    // With the box off the degree is 0 whatever the field holds, so a change of the text is no
    // edit of the table.
    if (!tableParallelButton->isChecked())
        return;
    if (m_table)
        m_table->setDegree(ParallelDegreeOf(tableParallelButton, txtTableDegree));
    edited();
}

void TableOptionsPage::RowMovementChanged()
{
    if (m_table)
        m_table->setRowMovement(rowMovementButton->isChecked());
    edited();
}

void TableOptionsPage::KeyCompressChanged()
{
    txtKeyCompress->setEnabled(keyCompressButton->isChecked());
    // Three cases are told apart: box off stores -1, box on with an empty field stores 0, and box
    // on with "2" stores 2. The text survives switching off and counts again when the box is
    // checked anew.
    if (m_table)
        m_table->setKeyCompress(!keyCompressButton->isChecked()    ? -1
                                : txtKeyCompress->text().isEmpty() ? 0
                                                                   : LeadingInteger(txtKeyCompress->text()));
    edited();
}

void TableOptionsPage::MappingTableChanged()
{
    if (m_table)
        m_table->setMapping(mappingTableButton->isChecked());
    edited();
}

void TableOptionsPage::OverflowChanged()
{
    if (m_table)
        m_table->setOverflow(overflowButton->isChecked());
    // Follows the check box at once. The tablespace, logging and column shown in the disabled
    // controls are not cleared here, so they reappear when overflow is switched back on.
    enableOverflowControls();
    edited();
}

void TableOptionsPage::OverflowTablespaceChanged()
{
    if (m_table)
        m_table->setOverflowTablespace(popupIOTTablespace->currentText());
    edited();
}

void TableOptionsPage::OverflowLoggingChanged()
{
    if (m_table)
        m_table->setOverflowLogging(popupIOTLogging->currentText());
    edited();
}

// The sheets

void TableOptionsPage::openSheet(PhysicalAttributes *sheet)
{
    if (!sheet)
        return;
    MakeSheet(sheet);
    // The sheet is reused for each opening. Without dropping the earlier connection, the third
    // opening would have three handlers and one accepted sheet would report three edits.
    disconnect(sheet, &QDialog::finished, this, nullptr);
    connect(sheet, &QDialog::finished, this, [this, sheet](int result) {
        // A result of 1 is QDialog::Accepted. A cancelled sheet, or one accepted without a change,
        // leaves the table counted as unedited.
        if (result == 1 && sheet->changed())
            edited();
    });
    // open() returns at once and does not wait for the user, so the outcome can be handled only in
    // the finished handler connected above.
    sheet->open();
}

void TableOptionsPage::NormalPhysicalAttributesButton()
{
    openSheet(m_normalPA);
}

void TableOptionsPage::IOTPhysicalAttributesButton()
{
    openSheet(m_overflowPA);
}

// Rebinds the sheet before refreshing it, as the refresh should read the new object. Without a
// table the sheet is handed a null pointer.
void TableOptionsPage::refreshNormalPAContent()
{
    m_normalPA->setPhyAttrsPtr(attributesOf(m_table.get(), false));
    m_normalPA->refreshContent();
}

void TableOptionsPage::refreshOverflowPAContent()
{
    if (!m_overflowPA)
        return;
    m_overflowPA->setPhyAttrsPtr(attributesOf(m_table.get(), true));
    m_overflowPA->refreshContent();
}

// The comment page

TableCommentPage::TableCommentPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    txtComment = new QPlainTextEdit(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    layout->addWidget(txtComment);
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when showTable
    // sets the text. m_showing tells the two apart, so loading a comment is not reported as an
    // edit.
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing || !m_table)
            return;
        m_table->setComment(txtComment->toPlainText());
        if (m_edited)
            m_edited();
    });
}

void TableCommentPage::showTable(const std::shared_ptr<TAdmTable_oracle> &table)
{
    m_table = table;
    // The flag has to enclose setPlainText, which emits textChanged before it returns.
    m_showing = true;
    txtComment->setPlainText(table ? table->comment() : QString());
    m_showing = false;
}
