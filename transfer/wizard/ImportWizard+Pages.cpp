// The pages of the import wizard: their controls, what a change of them clears, and what the step
// engine's moves take from them for the job.

#include "transfer/wizard/ImportWizard.h"

#include "Common/ServerType.h"
#include "access/ConnectOrTell.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportSourceSecrets.h"
#include "transfer/import/OneCharSetting.h"
#include "transfer/import/RecordsFileReader_Base.h"
#include "transfer/import/RecordsFileReader_XML.h"
#include "transfer/wizard/ImportWizardRules.h"
#include "ui/controls/ColumnWidths.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The button ids are the positions in titles, so the pages read a choice as an index through
// checkedId(). Several pages store that id straight into the profile, which makes the order of the
// titles part of the job's values. At least one title is needed, because button 0 is checked at
// once so that a group starts with a choice.
QButtonGroup *RadioList(QWidget *page, QVBoxLayout *layout, const QStringList &titles, const char *name)
{
    auto *group = new QButtonGroup(page);
    group->setObjectName(QString::fromLatin1(name));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *radio = new QRadioButton(titles[i], page);
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return group;
}

QLineEdit *PageField(QWidget *page, QFormLayout *form, const char *key, const char *name)
{
    auto *field = new QLineEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    form->addRow(Localized(QString::fromLatin1(key)) + QLatin1Char(':'), field);
    return field;
}

// Leaves out the editable flag, so the cell can be selected but not typed over. It has to stay
// selectable because the check menu of the field mapping works on the selected cells.
QTableWidgetItem *ReadOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// How a source is named in the table mapping grid and the field mapping chooser.
QString SourceDisplayName(const ImportObject &object, int32_t type)
{
    switch (type) {
    case kImportXLS:
    case kImportXLSX:
        return QStringLiteral("%1.%2").arg(object.getSourceFileName(), object.getSourceWorksheetName());
    case kImportAccess:
        return QStringLiteral("%1.%2").arg(object.getSourceFileName(), object.getSourceTableName());
    case kImportODBC:
        return object.getSourceTableDisplayName();
    default:
        return object.getSourceFileName();
    }
}

// Without the user-checkable flag the box is drawn but ignores clicks. The table mapping uses that
// for its new-table column, whose state follows the target name, while the field mapping passes
// true and handles the click in itemChanged.
QTableWidgetItem *CheckCell(bool on, bool editable)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   (editable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// Step 1: the four formats that have a reader.
QWidget *ImportWizard::buildFormatPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // takeFormat stores the id of the checked button as the import type, so the order of these
    // four titles has to agree with the values of the kImport constants.
    m_formats = RadioList(page, layout, {"CSV", "Text", "XML", "JSON"}, "radImportDataFormat");
    layout->addStretch();
    // idClicked comes from a user's click and not from setChecked, so a format that ApplyProfile
    // sets from a loaded profile is not reported as a change here.
    connect(m_formats, &QButtonGroup::idClicked, this, [this] { changed(ImportWizardChange::Format); });
    return page;
}

int32_t ImportWizard::importType() const
{
    return m_profile->importType;
}

// Takes the format into the profile and switches the encoding chooser off for JSON. The chooser
// belongs to the sources page, so that page must be built before this runs.
void ImportWizard::takeFormat()
{
    m_profile->importType = m_formats->checkedId();
    m_encoding->setEnabled(m_profile->importType != kImportJSON);
}

// Step 2: files and web addresses, and their encoding.
QWidget *ImportWizard::buildSourcesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_sourceList = new QListWidget(page);
    m_sourceList->setObjectName(QStringLiteral("tblImportSourceEntries"));
    m_sourceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_sourceList, 1);
    auto *buttons = new QHBoxLayout;
    auto *addFile = new QPushButton(Localized(QStringLiteral("addfile")), page);
    addFile->setObjectName(QStringLiteral("btnAddFile"));
    auto *addURL = new QPushButton(Localized(QStringLiteral("addurl")), page);
    addURL->setObjectName(QStringLiteral("btnAddURL"));
    m_removeSelected = new QPushButton(Localized(QStringLiteral("removeselected")), page);
    m_removeSelected->setObjectName(QStringLiteral("btnRemoveSelectedEntries"));
    m_removeAll = new QPushButton(Localized(QStringLiteral("removeall")), page);
    m_removeAll->setObjectName(QStringLiteral("btnRemoveAllEntries"));
    for (QPushButton *button : {addFile, addURL, m_removeSelected, m_removeAll})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    m_downloading = new QLabel(Localized(QStringLiteral("downloading")), page);
    m_downloading->hide();
    layout->addWidget(m_downloading);
    auto *form = new QFormLayout;
    m_encoding = new QComboBox(page);
    m_encoding->setObjectName(QStringLiteral("popEncoding"));
    form->addRow(Localized(QStringLiteral("encoding")) + QLatin1Char(':'), m_encoding);
    layout->addLayout(form);

    connect(addFile, &QPushButton::clicked, this, [this] {
        addSourceFiles(QFileDialog::getOpenFileNames(this, Localized(QStringLiteral("addfile"))));
    });
    connect(addURL, &QPushButton::clicked, this, &ImportWizard::AddURLBtn);
    connect(m_removeSelected, &QPushButton::clicked, this, [this] {
        QList<int> rows;
        for (const QModelIndex &index : m_sourceList->selectionModel()->selectedRows())
            rows << index.row();
        // Sorting through reverse iterators puts the highest row first, so a removal does not
        // shift the rows still to go. With rows 1 and 3 selected, 3 is removed and then 1; the
        // other way round, the old row 3 would have moved to 2. List rows can serve as indexes of
        // m_sources because showSources adds one item per entry in order.
        std::sort(rows.rbegin(), rows.rend());
        for (int row : rows)
            m_sources.removeAt(row);
        reloadSources();
    });
    connect(m_removeAll, &QPushButton::clicked, this, [this] {
        m_sources.clear();
        reloadSources();
    });
    connect(m_sourceList, &QListWidget::itemSelectionChanged, this,
            [this] { m_removeSelected->setEnabled(!m_sourceList->selectedItems().isEmpty()); });
    connect(m_encoding, &QComboBox::activated, this, [this] { changed(ImportWizardChange::Encoding); });
    // The Remove buttons start as the list is: nothing to remove from an empty one.
    showSources();
    return page;
}

// Redraws the list from m_sources without reporting a change, which is why ApplyProfile calls it
// directly while edits go through reloadSources. Web addresses are shown without their password.
// Clearing the list drops the selection too, so Remove Selected is switched off until something is
// selected again.
void ImportWizard::showSources()
{
    m_sourceList->clear();
    for (const ImportSourceEntry &entry : m_sources) {
        if (const auto *url = std::get_if<QUrl>(&entry))
            m_sourceList->addItem(AddressWithoutPassword(*url));
        else if (const auto *bookmark = std::get_if<SecurityScopedBookmark>(&entry))
            m_sourceList->addItem(bookmark->url().toLocalFile());
        else
            m_sourceList->addItem(std::get<QString>(entry));
    }
    m_removeSelected->setEnabled(false);
    m_removeAll->setEnabled(!m_sources.isEmpty());
}

// The way out of each edit of the sources: the list is redrawn first, then the change is reported
// so that what was derived from the old sources can be cleared.
void ImportWizard::reloadSources()
{
    showSources();
    changed(ImportWizardChange::Sources);
}

void ImportWizard::addSourceFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        SecurityScopedBookmark bookmark(QUrl::fromLocalFile(path));
        // A path for which no valid bookmark can be made is left out, and the others are still
        // added. The list is redrawn and the change reported once, after the last path.
        if (bookmark.isValid())
            m_sources.append(bookmark);
    }
    reloadSources();
}

void ImportWizard::AddURLBtn()
{
    const std::optional<QString> text =
        InputBox(Localized(QStringLiteral("importfromurl")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("inputurl"))), QStringLiteral("http://"));
    // A cancelled box gives no value and leaves the sources untouched; an entered text is checked
    // by addSourceURL.
    if (text)
        addSourceURL(*text);
}

// Adds a web address if getURL accepts the text. Otherwise m_sources stays as it is, no change is
// reported, and a warning sheet is opened on the wizard; open() returns at once, so the method
// does not wait for the answer.
void ImportWizard::addSourceURL(const QString &text)
{
    const std::optional<QUrl> url = getURL(text);
    if (!url) {
        QMessageBox *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                                    Localized(QStringLiteral("warning")),
                                    Localized(QStringLiteral("urlinvalid")), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("urlinvalid"));
        box->open();
        return;
    }
    m_sources.append(*url);
    reloadSources();
}

// The chooser's row is used as an index into the list of encodings, so the chooser must hold them
// in that same order; setLocaleDefaults hands it to the same function for this. An empty chooser
// has index -1, and the range check then keeps the encoding the profile already has.
void ImportWizard::takeEncoding()
{
    const QList<MySQLEncoding> &all = Preferences::getAllEncodings(nullptr, QString());
    const int index = m_encoding->currentIndex();
    if (index >= 0 && index < all.size())
        m_profile->setEncoding(all[index].encoding);
}

bool ImportWizard::prepareSources()
{
    return m_profile->importFromPathArray(m_sources);
}

// Step 3a: delimiter, qualifier and record separator of CSV and text files.
QWidget *ImportWizard::buildDelimitedPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(Localized(QStringLiteral("fielddelimiter")) + QLatin1Char(':'), page));
    // Ids 0 to 3 are tab, semicolon, comma and space, and 4 is the free text field.
    // fieldDelimiter, setFieldDelimiter and showFormatOptions repeat this order by number, so a
    // new or moved row has to be changed in those places as well.
    m_delimiters = RadioList(page, layout,
                             {Localized(QStringLiteral("tab")), ";", ",", Localized(QStringLiteral("space")),
                              Localized(QStringLiteral("other"))},
                             "radFieldDelimiter");
    m_otherDelimiter = new QLineEdit(page);
    m_otherDelimiter->setObjectName(QStringLiteral("txtOtherDelimiter"));
    m_otherDelimiter->setEnabled(false);
    layout->addWidget(m_otherDelimiter);
    auto *form = new QFormLayout;
    m_qualifier = new QComboBox(page);
    m_qualifier->setObjectName(QStringLiteral("comboTextQualifier"));
    m_qualifier->setEditable(true);
    m_qualifier->addItems({"\"", "'", ""});
    form->addRow(Localized(QStringLiteral("textqualifier")) + QLatin1Char(':'), m_qualifier);
    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("popRecordSeparator"));
    // The number beside each title is the value the profile stores. recordSeparator reads it and
    // setRecordSeparator searches for it, so the items could be reordered without changing what a
    // profile means.
    m_separator->addItem("LF", 0);
    m_separator->addItem("CR", 1);
    m_separator->addItem("CRLF", 2);
    form->addRow(Localized(QStringLiteral("recordseparator")) + QLatin1Char(':'), m_separator);
    layout->addLayout(form);
    layout->addStretch();
    connect(m_delimiters, &QButtonGroup::idClicked, this, [this](int row) {
        m_otherDelimiter->setEnabled(row == 4);
        changed(ImportWizardChange::FormatOption);
    });
    connect(m_otherDelimiter, &QLineEdit::textEdited, this,
            [this] { changed(ImportWizardChange::FormatOption); });
    connect(m_qualifier, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // Keeps the qualifier to one character. Setting the shortened text emits this signal
        // again, and the nested call finds a size of 1 and does not cut further, so a pasted "abc"
        // ends as "a".
        if (text.size() > 1)
            m_qualifier->setEditText(text.left(1));
        changed(ImportWizardChange::FormatOption);
    });
    connect(m_separator, &QComboBox::activated, this, [this] { changed(ImportWizardChange::FormatOption); });
    return page;
}

// Rows 0 to 3 map to their character; row 4, and also -1 when no button is checked, fall through
// to the first branch's alternative and take the character from the free field. With row 1 checked
// the result is ';' whatever the free field holds.
char ImportWizard::fieldDelimiter() const
{
    static const char rows[] = {'\t', ';', ',', ' '};
    const int row = m_delimiters->checkedId();
    return row >= 0 && row < 4 ? rows[row] : OneCharSetting(m_otherDelimiter->text());
}

// The reverse of fieldDelimiter: finds the row of a character in the same order. ';' is found at 1
// and checks that button. '|' is not found, so button 4 is checked and the character goes into the
// free field. A zero character is handled like one that is not found.
void ImportWizard::setFieldDelimiter(char delimiter)
{
    const QString rows = QStringLiteral("\t;, ");
    const qsizetype row = rows.indexOf(QLatin1Char(delimiter));
    m_delimiters->button(row >= 0 && delimiter ? static_cast<int>(row) : 4)->setChecked(true);
    if (row < 0 || !delimiter)
        m_otherDelimiter->setText(OneCharText(delimiter));
    // setChecked does not emit idClicked, so the handler that enables the free field does not run
    // and its state has to be set here.
    m_otherDelimiter->setEnabled(row < 0 || !delimiter);
}

// A tag above 2 is read as 0, which is LF, and so is a chooser without a current item, since its
// empty data converts to 0.
int ImportWizard::recordSeparator() const
{
    const int tag = m_separator->currentData().toInt();
    return tag > 2 ? 0 : tag;
}

// Values outside 0 to 2 select LF: 2 shows CRLF, while 7 and -1 both show LF. The bounds are
// checked before the search because findData would return -1 for an unknown value and leave the
// chooser without a selection.
void ImportWizard::setRecordSeparator(int separator)
{
    m_separator->setCurrentIndex(m_separator->findData(separator > 2 || separator < 0 ? 0 : separator));
}

// Step 3b: the row tag of each XML or JSON source.
QWidget *ImportWizard::buildTaggedPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_taggedSource = new QComboBox(page);
    m_taggedSource->setObjectName(QStringLiteral("comboSourceFileName_2b"));
    form->addRow(Localized(QStringLiteral("sourcefile")) + QLatin1Char(':'), m_taggedSource);
    m_rowTag = new QComboBox(page);
    m_rowTag->setObjectName(QStringLiteral("comboTagNameForRow"));
    m_rowTag->setEditable(true);
    m_rowTag->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(Localized(QStringLiteral("tagnameforrow")) + QLatin1Char(':'), m_rowTag);
    m_includeTagAttributes = new QCheckBox(Localized(QStringLiteral("includetagattributes")), page);
    m_includeTagAttributes->setObjectName(QStringLiteral("chkIncludeTagAttr"));
    form->addRow(m_includeTagAttributes);
    connect(m_taggedSource, &QComboBox::activated, this, &ImportWizard::chooseTaggedSource);
    connect(m_rowTag, &QComboBox::activated, this, [this](int index) {
        const QList<std::shared_ptr<ImportObject>> &objects = m_profile->importObjects();
        // The chooser lists the import objects in their own order, so its row is the object's
        // index. For formats other than XML and JSON the chooser is empty and the index is -1,
        // which ends the handler here.
        const int source = m_taggedSource->currentIndex();
        if (m_filling || source < 0 || source >= objects.size())
            return;
        ImportObject &object = *objects[source];
        // The first item is a hint and not a tag, so picking it stores an empty row delimiter.
        // Picking the blank second item that JSON offers stores an empty one too, because its text
        // is empty.
        const QString chosen = index <= 0 ? QString() : m_rowTag->itemText(index);
        // Choosing the tag that is already stored is not a change, so the steps after this one are
        // not told to start over.
        if (chosen == object.getRowDelimiter())
            return;
        object.setRowDelimiter(chosen);
        changed(ImportWizardChange::RowTag);
    });
    // Stores the tag with each edit of the text, so a typed tag is in the object before the field
    // loses focus. The signal is also emitted when code sets the text, which is why m_filling is
    // tested. Text equal to the first item, the hint, is stored as an empty tag.
    connect(m_rowTag, &QComboBox::editTextChanged, this, [this](const QString &text) {
        const QList<std::shared_ptr<ImportObject>> &objects = m_profile->importObjects();
        const int source = m_taggedSource->currentIndex();
        if (m_filling || source < 0 || source >= objects.size())
            return;
        objects[source]->setRowDelimiter(m_rowTag->findText(text) == 0 ? QString() : text);
        changed(ImportWizardChange::RowTag);
    });
    // A typed tag that names no scanned tag would find no records: the nearest item stands for it.
    connect(m_rowTag->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_filling)
            return;
        QStringList items;
        for (int i = 0; i < m_rowTag->count(); ++i)
            items << m_rowTag->itemText(i);
        bool exact = false;
        // A negative result leaves the typed text alone. Otherwise the field takes the item found,
        // with a beep when it is not exactly what was typed. The tag is not stored here: the new
        // text passes through editTextChanged above, which stores it.
        const int nearest = NearestChooserItem(items, m_rowTag->currentText(), &exact);
        if (nearest < 0)
            return;
        if (!exact)
            QApplication::beep();
        m_rowTag->setCurrentIndex(nearest);
        m_rowTag->setEditText(items[nearest]);
    });
    connect(m_includeTagAttributes, &QCheckBox::clicked, this, [this](bool on) {
        const QList<std::shared_ptr<ImportObject>> &objects = m_profile->importObjects();
        const int source = m_taggedSource->currentIndex();
        if (source < 0 || source >= objects.size() || objects[source]->getIncludeTagAttributes() == on)
            return;
        objects[source]->setIncludeTagAttributes(on);
        changed(ImportWizardChange::FormatOption);
    });
    return page;
}

// Fills the chooser for XML and JSON and leaves it empty for the other formats, so that the
// handlers of the page find no source. Setting the current index from code does not emit
// activated, so the first source has to be loaded by calling chooseTaggedSource directly.
void ImportWizard::reloadTaggedChooser()
{
    m_taggedSource->clear();
    if (m_profile->importType == kImportXML || m_profile->importType == kImportJSON)
        for (const auto &object : m_profile->importObjects())
            m_taggedSource->addItem(object->getSourceFileName());
    if (m_taggedSource->count() > 0) {
        m_taggedSource->setCurrentIndex(0);
        chooseTaggedSource(0);
    }
}

// Shows the tag choices of one source: the hint, the blank item for JSON, then the tags found in
// the source, with the stored tag selected. The stored tag is read from the object after the list
// has been filled, so nothing before that may write to the object.
void ImportWizard::chooseTaggedSource(int index)
{
    const QList<std::shared_ptr<ImportObject>> &objects = m_profile->importObjects();
    if (index < 0 || index >= objects.size())
        return;
    ImportObject &object = *objects[index];
    const bool json = m_profile->importType == kImportJSON;
    // Clearing and filling the chooser emits editTextChanged. Without this flag its handler would
    // store those passing texts as the source's row tag, and the tag the user had chosen would be
    // lost before it is read further down.
    m_filling = true;
    m_rowTag->clear();
    m_rowTag->addItem(Localized(json ? QStringLiteral("chooseJsonTag") : QStringLiteral("tagAt2ndLevel")));
    // JSON offers an empty tag too: the records are the file's own array.
    if (json)
        m_rowTag->addItem(QString());
    QStringList tags;
    // The file is read between startAccessing and stopAccessing, and the two calls have to stay
    // paired: a return added between them would leave the access open. Sources without a bookmark
    // skip both.
    if (object.getSourceSSB())
        const_cast<SecurityScopedBookmark &>(*object.getSourceSSB()).startAccessing();
    if (json) {
        // The reader lists the tags while it looks for the one asked: none yet.
        m_profile->jsonTag = m_rowTag->itemText(0);
        tags = object.loadJSONTags();
    } else if (object.getSourceSSB()) {
        // XML tags are scanned in the local file with the encoding chosen on the sources page, so
        // a change of encoding can change the list. An XML source without a bookmark is not
        // scanned and offers the hint alone.
        tags = RecordsFileReader_XML::GetSomeTagNamesByQuickScanFromFile(
            object.getSourceSSB()->url().toLocalFile(), m_profile->encoding());
    }
    if (object.getSourceSSB())
        const_cast<SecurityScopedBookmark &>(*object.getSourceSSB()).stopAccessing();
    m_rowTag->addItems(tags);
    // A stored tag is set as text and not searched for, so it is shown even when the scan did not
    // list it. With no stored tag the hint is selected.
    if (!object.getRowDelimiter().isEmpty())
        m_rowTag->setEditText(object.getRowDelimiter());
    else
        m_rowTag->setCurrentIndex(0);
    m_includeTagAttributes->setChecked(object.getIncludeTagAttributes());
    m_filling = false;
}

// Adapts the option controls to the chosen format, on this page and on the value format page, so
// both have to be built before it runs. It also fills the tag chooser, which reads the profile's
// import objects, so the sources must be prepared first.
void ImportWizard::showFormatOptions()
{
    const int32_t type = m_profile->importType;
    // CSV is fixed to the comma, row 2, and the loop below then disables the buttons for it. Text
    // files keep the delimiter checked before and are the one format whose delimiter can be
    // changed.
    if (type == kImportCSV)
        m_delimiters->button(2)->setChecked(true);
    for (QAbstractButton *button : m_delimiters->buttons())
        button->setEnabled(type == kImportText);
    m_otherDelimiter->setEnabled(type == kImportText && m_delimiters->checkedId() == 4);
    m_fieldNameRow->setEnabled(type == kImportCSV || type == kImportText);
    m_firstRow->setEnabled(type != kImportJSON);
    m_lastRow->setEnabled(type != kImportJSON);
    // The default rows of the format are filled in until the user types a row number or a profile
    // is applied. After that the numbers are kept, even when another format is chosen.
    if (!m_rowsChosen) {
        const ImportRowDefaults rows = ImportRowDefaultsOfType(type);
        m_fieldNameRow->setText(rows.fieldNameRow);
        m_firstRow->setText(rows.firstRow);
    }
    m_filling = true;
    setRecordSeparator(m_profile->separator);
    m_filling = false;
    reloadTaggedChooser();
    m_includeTagAttributes->setVisible(type != kImportJSON);
}

// Reads the controls through the same helpers that ApplyProfile's setters mirror, so a choice
// survives the way into a profile and back. No choice on the page is refused, so the result is
// true in each case.
bool ImportWizard::takeFormatOptions()
{
    m_profile->delimiter = fieldDelimiter();
    m_profile->qualifier = OneCharSetting(m_qualifier->currentText());
    m_profile->separator = recordSeparator();
    return true;
}

// Step 4: the rows to read and how values are written.
QWidget *ImportWizard::buildValueFormatPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_fieldNameRow = PageField(page, form, "fieldnamerow", "txtFieldNameRow");
    m_firstRow = PageField(page, form, "firstdatarow", "txtFirstRow");
    m_lastRow = PageField(page, form, "lastdatarow", "txtLastRow");
    m_dateOrder = new QComboBox(page);
    m_dateOrder->setObjectName(QStringLiteral("txtDateFormat"));
    // setupParameters stores the position in this list as the profile's date format, and
    // ApplyProfile selects by it again, accepting 0 to 5. Reordering the keys would change what an
    // existing profile means.
    for (const QString &key : ImportDateOrderKeys())
        m_dateOrder->addItem(Localized(key));
    form->addRow(Localized(QStringLiteral("dateorder")) + QLatin1Char(':'), m_dateOrder);
    m_dateDelimiter = PageField(page, form, "datedelimiter", "txtDateDelimiter");
    m_timeDelimiter = PageField(page, form, "timedelimiter", "txtTimeDelimiter");
    m_fourDigitYears = new QCheckBox(Localized(QStringLiteral("fourdigityears")), page);
    m_fourDigitYears->setObjectName(QStringLiteral("btnFourDigitYears"));
    form->addRow(m_fourDigitYears);
    m_decimal = PageField(page, form, "decimalsymbol", "txtDecimalSymbol");
    m_thousands = PageField(page, form, "thousandseparator", "txtThousandSeparator");
    // textEdited is emitted for the user's typing and not for setText. The locale defaults, the
    // corrections in setupParameters and the values of a profile can therefore be written into
    // these fields without being reported as changes.
    for (QLineEdit *field :
         {m_firstRow, m_lastRow, m_fieldNameRow, m_dateDelimiter, m_timeDelimiter, m_decimal, m_thousands})
        connect(field, &QLineEdit::textEdited, this, [this] { changed(ImportWizardChange::ValueFormat); });
    // Marks the row numbers as the user's own, so that showFormatOptions does not put a format's
    // default rows over them.
    for (QLineEdit *field : {m_firstRow, m_lastRow, m_fieldNameRow})
        connect(field, &QLineEdit::textEdited, this, [this] { m_rowsChosen = true; });
    connect(m_dateOrder, &QComboBox::activated, this, [this] { changed(ImportWizardChange::ValueFormat); });
    connect(m_fourDigitYears, &QCheckBox::clicked, this,
            [this] { changed(ImportWizardChange::ValueFormat); });
    return page;
}

// Fills the value format fields from the system's locale, and the encoding chooser with the
// profile's encoding. It writes to controls of the value format page and of the sources page, so
// both must exist by then.
void ImportWizard::setLocaleDefaults()
{
    const QLocale locale;
    m_decimal->setText(locale.decimalPoint());
    m_thousands->setText(locale.groupSeparator());
    const ImportDateFormatScan date = ScanShortDateFormat(locale.dateFormat(QLocale::ShortFormat));
    const int order = m_dateOrder->findText(Localized(date.order.toLower()));
    // The scanned order is matched by its localized title, the same text the chooser was filled
    // with. An order that is empty or not in the list selects the item at index 2.
    m_dateOrder->setCurrentIndex(!date.order.isEmpty() && order >= 0 ? order : 2);
    m_dateDelimiter->setText(date.delimiter);
    m_timeDelimiter->setText(ScanShortTimeFormat(locale.timeFormat(QLocale::ShortFormat)));
    Preferences::getAllEncodings(m_encoding, QString::number(m_profile->encoding()));
}

// Corrects the fields first and then copies them into the profile, so what the page shows
// afterwards is what the job uses. The copying has to stay after the corrections, or the job would
// take the unchecked text.
bool ImportWizard::setupParameters()
{
    // toInt gives 0 for an empty field and for text that is not a number, so "", "abc" and "0" are
    // treated alike: the first row becomes 1, the last row is emptied and the field name row
    // becomes 0.
    if (m_firstRow->text().toInt() == 0)
        m_firstRow->setText(QStringLiteral("1"));
    if (m_lastRow->text().toInt() == 0)
        m_lastRow->clear();
    if (m_fieldNameRow->text().toInt() == 0)
        m_fieldNameRow->setText(QStringLiteral("0"));
    if (m_decimal->text().isEmpty())
        m_decimal->setText(QStringLiteral("."));
    // Blanks around a typed separator are not seen in the field; the separator is what was typed.
    m_dateDelimiter->setText(m_dateDelimiter->text().trimmed());
    m_timeDelimiter->setText(m_timeDelimiter->text().trimmed());
    // Has to follow the trimming: a field holding a single blank is empty by now and gets "/", and
    // the time field gets ":" in the same way. The thousand separator has no such default and may
    // stay empty.
    if (m_dateDelimiter->text().isEmpty())
        m_dateDelimiter->setText(QStringLiteral("/"));
    if (m_timeDelimiter->text().isEmpty())
        m_timeDelimiter->setText(QStringLiteral(":"));
    TAdmImportProfile &job = *m_profile;
    job.firstRow = m_firstRow->text().toInt();
    // An emptied last row is stored as 0, and ApplyProfile shows a stored 0 as an empty field
    // again.
    job.lastRow = m_lastRow->text().toInt();
    job.fieldNameRow = m_fieldNameRow->text().toInt();
    job.strDecimalSeparator = OneCharSetting(m_decimal->text());
    job.strThousandSeparator = OneCharSetting(m_thousands->text());
    job.strDateSeparator = OneCharSetting(m_dateDelimiter->text());
    job.strTimeSeparator = OneCharSetting(m_timeDelimiter->text());
    job.fourDigitYear = m_fourDigitYears->isChecked();
    // A chooser without a selection has index -1, which is raised to 0.
    job.dateFormat = std::max(0, m_dateOrder->currentIndex());
    // For JSON the profile takes the text the tag chooser shows, which is the hint itself when no
    // tag was picked. This replaces the value chooseTaggedSource set for listing the tags. Other
    // formats get an empty tag.
    job.jsonTag = job.importType == kImportJSON ? m_rowTag->currentText() : QString();
    return job.setupCommonParameters();
}

bool ImportWizard::reachServer()
{
    const std::shared_ptr<SQLConnectionBase> connection =
        m_database ? m_database->sharedConnection() : nullptr;
    // Without a database or a connection there is nothing to reach, so the step may go on.
    if (!connection)
        return true;
    // A session that ended and cannot be opened again is told by the main window's box, shown over this
    // window; a connection closed before says so here.
    const auto tell = [this](const QString &message) {
        showErrorSheet(QStringLiteral("serverNotReached"), message);
    };
    const std::shared_ptr<TAdmServer> server = m_database->sharedServer();
    // The state of the server is read before connecting, and a missing server counts as not
    // active. The database is activated only if the connection succeeded, and both have to succeed
    // for the result to be true.
    return ConnectOrTell(*connection, server && server->Active(), tell) && m_database->Activate();
}

void ImportWizard::setReferenceTables()
{
    QStringList names;
    for (const auto &table : m_referenceTables)
        names << table->name();
    // The names go into the profile before the grid is rebuilt, because the rebuild reads the
    // target names and the new-table states back from the profile's objects.
    m_profile->setReferenceTables(names);
    reloadTableMapping();
}

void ImportWizard::showTargetTables()
{
    reloadTableMapping();
}

// Step 5: the target table of each source.
QWidget *ImportWizard::buildTableMappingPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_tableMapping = new QTableWidget(0, 3, page);
    m_tableMapping->setObjectName(QStringLiteral("tblTableMapping"));
    m_tableMapping->setHorizontalHeaderLabels({Localized(QStringLiteral("sourcefile")),
                                               Localized(QStringLiteral("targettable")),
                                               Localized(QStringLiteral("newtable"))});
    SetColumnWidthShowingTitle(m_tableMapping->horizontalHeader(), 0, 180);
    SetColumnWidthShowingTitle(m_tableMapping->horizontalHeader(), 1, 180);
    SetColumnWidthShowingTitle(m_tableMapping->horizontalHeader(), 2, 60);
    m_tableMapping->verticalHeader()->hide();
    layout->addWidget(m_tableMapping);
    return page;
}

// The table mapping, the field mapping, the key check and the modes all go by this list, so a row
// of the grid and an index of the mapped source chooser mean the same object. They hold only while
// the set of enabled objects stays the same.
QList<std::shared_ptr<ImportObject>> ImportWizard::shownObjects() const
{
    return m_profile->enabledImportObjects();
}

// Rebuilds the grid with one row per enabled source. Tables and views are both offered as targets,
// and they are requested again before being listed. The target chooser is editable, so a name that
// is not in the list can be typed.
void ImportWizard::reloadTableMapping()
{
    QStringList targets;
    m_database->GetTables();
    for (const auto &table : m_database->tables())
        targets << table->name();
    m_database->GetViews();
    for (const auto &view : m_database->views())
        targets << view->name();
    const QList<std::shared_ptr<ImportObject>> objects = shownObjects();
    m_tableMapping->setRowCount(static_cast<int>(objects.size()));
    for (int row = 0; row < objects.size(); ++row) {
        const std::shared_ptr<ImportObject> object = objects[row];
        m_tableMapping->setItem(row, 0, ReadOnlyCell(SourceDisplayName(*object, m_profile->importType)));
        auto *target = new QComboBox(m_tableMapping);
        target->setEditable(true);
        target->setInsertPolicy(QComboBox::NoInsert);
        target->addItems(targets);
        target->setEditText(object->getTargetTableName());
        m_tableMapping->setCellWidget(row, 1, target);
        m_tableMapping->setItem(row, 2, CheckCell(object->isNewTable(), false));
        // Connected after the text is set, so filling the row reports no change. The handler keeps
        // a shared pointer to the object, which therefore lives as long as the chooser does, even
        // if the profile drops it.
        connect(target, &QComboBox::editTextChanged, this, [this, row, object](const QString &text) {
            object->setTargetTableName(text);
            // Whether the table is new depends on the name just stored, so the check is refreshed
            // with each edit: the box follows the text and cannot be set by hand.
            m_tableMapping->item(row, 2)->setCheckState(object->isNewTable() ? Qt::Checked : Qt::Unchecked);
            changed(ImportWizardChange::TargetTable);
        });
    }
}

// Moving the focus to the grid takes it away from the target chooser being edited, so that editing
// ends before the step is left.
void ImportWizard::endTableEditing()
{
    m_tableMapping->setFocus();
}

void ImportWizard::setupFieldMappings()
{
    m_profile->setupFieldMappings();
}

// Step 6: the field mapping of the chosen source.
QWidget *ImportWizard::buildFieldMappingPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    m_mappedSource = new QComboBox(page);
    m_mappedSource->setObjectName(QStringLiteral("comboSourceFileName"));
    form->addRow(Localized(QStringLiteral("sourcefile")) + QLatin1Char(':'), m_mappedSource);
    m_targetTableName = new QLineEdit(page);
    m_targetTableName->setObjectName(QStringLiteral("txtTargetTableName"));
    m_targetTableName->setReadOnly(true);
    form->addRow(Localized(QStringLiteral("targettable")) + QLatin1Char(':'), m_targetTableName);
    layout->addLayout(form);
    m_fieldMapping = new QTableWidget(page);
    m_fieldMapping->setObjectName(QStringLiteral("tblFieldMapping"));
    m_fieldMapping->verticalHeader()->hide();
    m_fieldMapping->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_fieldMapping, 1);
    connect(m_mappedSource, &QComboBox::activated, this, &ImportWizard::chooseMappedSource);
    connect(m_fieldMapping, &QWidget::customContextMenuRequested, this, &ImportWizard::fieldMappingMenu);
    connect(m_fieldMapping, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // One handler serves both layouts of the grid. The m_filling test matters because setItem
        // emits this signal as well, and the rebuild would otherwise write its own values back
        // into the mapping.
        ImportObject *object = mappedObject();
        if (m_filling || !object)
            return;
        ImportFieldMapping &mapping = object->getImportFieldMapping();
        // The column is recognized by the key kept in the header's user data, since its position
        // differs between the two layouts and its title is translated.
        const QString column =
            m_fieldMapping->horizontalHeaderItem(item->column())->data(Qt::UserRole).toString();
        const int row = item->row();
        if (object->isNewTable()) {
            // For a new table the rows are source fields and the target is reached through them;
            // for an existing table the rows are target fields. value() gives a null pointer for a
            // row out of range. An empty name and a negative length are ignored, and the reload
            // then shows the old value again. A length of "abc" reads as 0, which is stored and
            // shown as an empty cell.
            ImportSourceField *source = mapping.getSourceFields().value(row).get();
            ImportTargetField *target = source ? source->getTargetField() : nullptr;
            if (column == "usedfield" && source)
                source->setUsed(item->checkState() == Qt::Checked);
            else if (column == "key" && target)
                target->setKey(item->checkState() == Qt::Checked);
            else if (column == "targetfield" && target && !item->text().isEmpty())
                target->setName(item->text());
            else if (column == "length" && target && item->text().toLongLong() >= 0)
                target->setLength(static_cast<uint64_t>(item->text().toLongLong()));
        } else if (column == "key") {
            if (ImportTargetField *target = mapping.getTargetFields().value(row).get())
                target->setKey(item->checkState() == Qt::Checked);
        }
        // Queued because the rebuild clears the grid and deletes the item whose change is being
        // handled. It runs once control is back in the event loop.
        QMetaObject::invokeMethod(this, &ImportWizard::reloadFieldMapping, Qt::QueuedConnection);
        changed(ImportWizardChange::FieldMappingText);
    });
    return page;
}

// Returns the object behind the chosen source, or null when the chooser is empty. The pointer does
// not keep the object alive; the profile's list does, so it should not be held across a change of
// the sources.
ImportObject *ImportWizard::mappedObject() const
{
    const QList<std::shared_ptr<ImportObject>> objects = shownObjects();
    const int index = m_mappedSource->currentIndex();
    return index >= 0 && index < objects.size() ? objects[index].get() : nullptr;
}

// The chooser is filled in the order of shownObjects, on which mappedObject relies. As
// setCurrentIndex does not emit activated, the first source is loaded by a direct call.
void ImportWizard::showFieldMappings()
{
    m_mappedSource->clear();
    for (const auto &object : shownObjects())
        m_mappedSource->addItem(SourceDisplayName(*object, m_profile->importType));
    if (m_mappedSource->count() > 0) {
        m_mappedSource->setCurrentIndex(0);
        chooseMappedSource(0);
    }
}

void ImportWizard::chooseMappedSource(int index)
{
    if (index < 0)
        return;
    if (ImportObject *object = mappedObject())
        m_targetTableName->setText(object->getTargetTableName());
    reloadFieldMapping();
}

// Builds the grid anew from the mapping of the chosen source. A new table gets six columns with
// one row per source field; an existing table gets three columns with one row per target field.
// The grid holds no state of its own: edits go to the mapping first and are shown by the next
// rebuild.
void ImportWizard::reloadFieldMapping()
{
    ImportObject *object = mappedObject();
    // Silences the item and chooser handlers while cells are created. Each way out has to reset
    // the flag, including the early return for a missing object, or later edits would be ignored.
    m_filling = true;
    m_fieldMapping->clear();
    m_fieldMapping->setRowCount(0);
    if (!object) {
        m_filling = false;
        return;
    }
    ImportFieldMapping &mapping = object->getImportFieldMapping();
    const bool fresh = object->isNewTable();
    const QStringList columns =
        fresh ? QStringList{"usedfield", "sourcefield", "targetfield", "type", "length", "key"}
              : QStringList{"targetfield", "sourcefield", "key"};
    m_fieldMapping->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        // The column for the used mark has no title, but its key still goes into the user data,
        // from which the itemChanged handler tells the columns apart.
        auto *header = new QTableWidgetItem(columns[c] == "usedfield" ? QString() : Localized(columns[c]));
        header->setData(Qt::UserRole, columns[c]);
        m_fieldMapping->setHorizontalHeaderItem(c, header);
    }
    const int32_t serverType = m_profile->getConnection()->serverType();
    const QStringList types = ImportFieldTypeList(m_database->getAvailableFieldTypes(), serverType);
    if (fresh) {
        const auto &sources = mapping.getSourceFields();
        m_fieldMapping->setRowCount(static_cast<int>(sources.size()));
        for (int row = 0; row < sources.size(); ++row) {
            ImportSourceField *source = sources[row].get();
            // A source field may have no target; its name, type and length cells are then empty,
            // and edits of them are dropped by the null tests in the handlers.
            ImportTargetField *target = source->getTargetField();
            m_fieldMapping->setItem(row, 0, CheckCell(source->getUsed(), true));
            m_fieldMapping->setItem(row, 1, ReadOnlyCell(source->getName()));
            m_fieldMapping->setItem(row, 2, new QTableWidgetItem(target ? target->getName() : QString()));
            auto *type = new QComboBox(m_fieldMapping);
            type->setEditable(true);
            type->setMaxVisibleItems(11);
            type->addItems(types);
            type->setEditText(target ? target->getType() : QString());
            // The handler holds a plain pointer to the target field, so the grid has to be rebuilt
            // whenever the fields of the mapping are replaced.
            connect(type, &QComboBox::currentTextChanged, this, [this, target](const QString &text) {
                if (m_filling || !target)
                    return;
                target->setType(text);
                // Queued for the same reason as in the item handler: the rebuild deletes this
                // chooser, which is still emitting its signal.
                QMetaObject::invokeMethod(this, &ImportWizard::reloadFieldMapping, Qt::QueuedConnection);
                changed(ImportWizardChange::FieldMappingText);
            });
            m_fieldMapping->setCellWidget(row, 3, type);
            // A length of 0 is shown as an empty cell, and a cell that is emptied reads back as 0.
            m_fieldMapping->setItem(row, 4,
                                    new QTableWidgetItem(target && target->getLength()
                                                             ? QString::number(target->getLength())
                                                             : QString()));
            m_fieldMapping->setItem(row, 5, CheckCell(target && target->getKey(), true));
        }
    } else {
        const auto &targets = mapping.getTargetFields();
        // The blank first entry goes with targets that have no source, whose chooser shows an
        // empty text too.
        QStringList names{QString()};
        for (const auto &source : mapping.getSourceFields())
            names << source->getName();
        m_fieldMapping->setRowCount(static_cast<int>(targets.size()));
        for (int row = 0; row < targets.size(); ++row) {
            ImportTargetField *target = targets[row].get();
            m_fieldMapping->setItem(row, 0, ReadOnlyCell(target->getName()));
            auto *source = new QComboBox(m_fieldMapping);
            source->setEditable(true);
            source->addItems(names);
            source->setEditText(target->getSourceField() ? target->getSourceField()->getName() : QString());
            connect(source, &QComboBox::currentTextChanged, this,
                    [this, target, object](const QString &text) {
                        if (m_filling)
                            return;
                        // The source is looked up by name when the text changes and not by the
                        // chooser's row, so a typed name works like a picked one. The grid is not
                        // rebuilt here, because no other cell of the row depends on the source.
                        target->setSourceField(object->getImportFieldMapping().findSourceFieldWithName(text));
                        changed(ImportWizardChange::FieldMappingText);
                    });
            m_fieldMapping->setCellWidget(row, 1, source);
            m_fieldMapping->setItem(row, 2, CheckCell(target->getKey(), true));
        }
    }
    // The widths follow the two column lists above, six for a new table and three for an existing
    // one, and have to be changed together with them.
    const QList<int> widths = fresh ? QList<int>{28, 140, 140, 130, 60, 40} : QList<int>{160, 160, 40};
    for (int c = 0; c < widths.size(); ++c)
        SetColumnWidthShowingTitle(m_fieldMapping->horizontalHeader(), c, widths[c]);
    m_filling = false;
}

void ImportWizard::fieldMappingMenu(const QPoint &at)
{
    ImportObject *object = mappedObject();
    if (!object)
        return;
    QMenu menu(this);
    ImportFieldMapping &mapping = object->getImportFieldMapping();
    if (object->isNewTable()) {
        menu.setObjectName(QStringLiteral("menuCheckOption"));
        // The low values 0 to 2 name the action and the added flag limits it to the selected rows.
        // The match tags 10 to 12 are tested before the check options, so a check tag must not
        // take one of those values.
        const QList<std::pair<const char *, int>> items = {
            {"checkall", 0},
            {"uncheckall", 1},
            {"invertall", 2},
            {"checkselected", kCheckOptionSelectedOnly | 0},
            {"uncheckselected", kCheckOptionSelectedOnly | 1},
            {"invertselected", kCheckOptionSelectedOnly | 2},
        };
        for (const auto &[key, tag] : items)
            menu.addAction(Localized(QString::fromLatin1(key)))->setData(tag);
    } else {
        menu.setObjectName(QStringLiteral("menuMatchOption"));
        menu.addAction(Localized(QStringLiteral("smartmatchall")))->setData(10);
        menu.addAction(Localized(QStringLiteral("directmatchall")))->setData(11);
        menu.addAction(Localized(QStringLiteral("unmatchall")))->setData(12);
    }
    QAction *chosen = menu.exec(m_fieldMapping->viewport()->mapToGlobal(at));
    // A menu closed without a choice gives no action, and the mapping stays as it was.
    if (!chosen)
        return;
    const int tag = chosen->data().toInt();
    if (tag == 10)
        SmartMatchAll(mapping);
    else if (tag == 11)
        DirectMatchAll(mapping);
    else if (tag == 12)
        UnmatchAll(mapping);
    else {
        QList<ImportSourceField *> fields;
        for (const auto &source : mapping.getSourceFields())
            fields << source.get();
        QList<int> rows;
        // selectedRows lists rows whose cells are all selected; the second loop adds the rows
        // where just some cells are. The contains test keeps a row from entering twice, which
        // matters for inverting: a row handled twice could end up as it began.
        for (const QModelIndex &index : m_fieldMapping->selectionModel()->selectedRows())
            rows << index.row();
        for (const QModelIndex &index : m_fieldMapping->selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
        ApplyImportCheckOption(tag, fields, rows);
    }
    // Called directly and not queued, because the menu has closed and no cell is in the middle of
    // its own signal.
    reloadFieldMapping();
}

// An open cell editor that loses the focus writes its text into the item, which runs the
// itemChanged handler. This has to happen before the mapping is checked or used, or the last typed
// name or length would be missing from it.
void ImportWizard::endFieldEditing()
{
    m_fieldMapping->setFocus();
}

// Stops at the first enabled source without a mapped field and names that source in the refusal,
// so the user sees one problem at a time. With no enabled sources there is nothing to refuse and
// the result is true.
bool ImportWizard::checkFieldsMapped()
{
    for (const auto &object : shownObjects()) {
        if (!object->isHasFieldMapped()) {
            refuse(QStringLiteral("nofieldsaremapped"), object->getSourceFileName());
            return false;
        }
    }
    return true;
}

// Step 7: the mode and the advanced options.
QWidget *ImportWizard::buildModePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(Localized(QStringLiteral("importmode")) + QLatin1Char(':'), page));
    // setupImportMode stores the id of the checked button as the import mode, and enableModes
    // indexes its five results by the same ids. The order of the titles therefore has to agree
    // with the kImport mode constants.
    m_modes = RadioList(page, layout,
                        {Localized(QStringLiteral("importappend")), Localized(QStringLiteral("importupdate")),
                         Localized(QStringLiteral("importupdateappend")),
                         Localized(QStringLiteral("importdelete")), Localized(QStringLiteral("importcopy"))},
                        "radImportMode");
    auto *advanced = new QPushButton(Localized(QStringLiteral("advanced")), page);
    advanced->setObjectName(QStringLiteral("btnAdvanced"));
    connect(advanced, &QPushButton::clicked, this, &ImportWizard::advancedOptions);
    layout->addWidget(advanced, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Offers the modes that fit the targets, judged by whether each target table is new and whether it
// has a key. Both depend on the mapping pages, so this has to run again after a change there.
void ImportWizard::enableModes()
{
    QList<ImportTargetState> targets;
    for (const auto &object : shownObjects())
        targets.append({object->isNewTable(), object->isHasKey()});
    const std::array<bool, 5> enabled = EnabledImportModes(targets);
    for (int mode = 0; mode < 5; ++mode)
        m_modes->button(mode)->setEnabled(enabled[mode]);
    // A disabled button stays checked, so a mode picked earlier could still be taken by
    // setupImportMode. Append is checked in its place; a mode that is still enabled is kept.
    if (!m_modes->checkedButton() || !m_modes->checkedButton()->isEnabled())
        m_modes->button(kImportAppend)->setChecked(true);
}

bool ImportWizard::setupImportMode()
{
    m_profile->importMode = m_modes->checkedId();
    return m_profile->setupImportMode();
}

// On Oracle only the empty-string-as-null and continue-on-error options apply.
void ImportWizard::advancedOptions()
{
    QDialog sheet(this);
    sheet.setObjectName(QStringLiteral("panelAdvanced"));
    sheet.setWindowTitle(Localized(QStringLiteral("advanced")));
    auto *layout = new QVBoxLayout(&sheet);
    auto *emptyAsNull = new QCheckBox(Localized(QStringLiteral("emptystringasnull")), &sheet);
    emptyAsNull->setObjectName(QStringLiteral("chkEmptyStringAsNull"));
    auto *continueOnError = new QCheckBox(Localized(QStringLiteral("continueonerror")), &sheet);
    continueOnError->setObjectName(QStringLiteral("chkContinueOnErr"));
    // The empty-string option does not apply to JSON: it is shown unchecked and disabled, and
    // accepting the sheet stores it as false whatever the profile held before.
    const bool json = m_profile->importType == kImportJSON;
    emptyAsNull->setEnabled(!json);
    emptyAsNull->setChecked(!json && m_profile->fUseEmptyStringAsNull);
    continueOnError->setChecked(m_profile->fContinueOnErr);
    layout->addWidget(emptyAsNull);
    layout->addWidget(continueOnError);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
    connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    // The controls are copied to the profile only after OK, so Cancel leaves the options as they
    // were.
    if (RunModal(&sheet) != QDialog::Accepted)
        return;
    // These two options have no control on the sheet, so accepting it sets them to false, even if
    // the profile carried them as true.
    m_profile->fUseExtendedInsert = false;
    m_profile->fUseForeignKeyConstraint = false;
    m_profile->fUseEmptyStringAsNull = !json && emptyAsNull->isChecked();
    m_profile->fContinueOnErr = continueOnError->isChecked();
}

QWidget *ImportWizard::buildReadyPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(Localized(QStringLiteral("importready")), page));
    layout->addStretch();
    return page;
}

// The run's counters, progress bar and log.
QWidget *ImportWizard::buildProgressPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_progressLabel = new QLabel(page);
    m_progressLabel->setObjectName(QStringLiteral("labelStepProgress"));
    layout->addWidget(m_progressLabel);
    auto *form = new QFormLayout;
    // The labels go into m_counters in this order, so code that updates a counter by its index
    // depends on it. The key serves as object name and as the title to translate.
    for (const char *key : {"importtables", "importprocessed", "importadded", "importupdated",
                            "importdeleted", "importerrors", "importtime"}) {
        auto *value = new QLabel(QStringLiteral("0"), page);
        value->setObjectName(QString::fromLatin1(key));
        form->addRow(Localized(QString::fromLatin1(key)) + QLatin1Char(':'), value);
        m_counters << value;
    }
    layout->addLayout(form);
    m_progress = new QProgressBar(page);
    layout->addWidget(m_progress);
    m_log = new QPlainTextEdit(page);
    m_log->setObjectName(QStringLiteral("logView"));
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 1);
    return page;
}

// Shows a loaded profile in the wizard. The controls are filled first, then the profile loads the
// rest, and the source list is rebuilt from the resulting import objects before the step and the
// view are set. The answer of the load is returned to the caller.
int ImportWizard::ApplyProfile()
{
    const TAdmImportProfile &job = *m_profile;
    m_filling = true;
    // button() gives null for an import type that has no radio button here, and the format shown
    // before then stays checked. The mode below is handled in the same way.
    if (QAbstractButton *format = m_formats->button(job.importType))
        format->setChecked(true);
    setFieldDelimiter(job.delimiter);
    m_qualifier->setEditText(OneCharText(job.qualifier));
    setRecordSeparator(job.separator);
    m_firstRow->setText(QString::number(job.firstRow));
    m_lastRow->setText(job.lastRow ? QString::number(job.lastRow) : QString());
    m_fieldNameRow->setText(QString::number(job.fieldNameRow));
    // The row numbers come from the profile, so showFormatOptions must not replace them with the
    // defaults of the format.
    m_rowsChosen = true;
    m_dateOrder->setCurrentIndex(job.dateFormat >= 0 && job.dateFormat <= 5 ? job.dateFormat : 0);
    // A profile without separators keeps the defaults shown, as a new job would use them.
    if (job.strDateSeparator)
        m_dateDelimiter->setText(OneCharText(job.strDateSeparator));
    if (job.strTimeSeparator)
        m_timeDelimiter->setText(OneCharText(job.strTimeSeparator));
    m_decimal->setText(OneCharText(job.strDecimalSeparator));
    m_thousands->setText(OneCharText(job.strThousandSeparator));
    m_fourDigitYears->setChecked(job.fourDigitYear);
    if (QAbstractButton *mode = m_modes->button(job.importMode))
        mode->setChecked(true);
    m_filling = false;
    const int answer = m_profile->loadProfileRemain();
    // Sources that could not be prepared have said why in a box of their own, and left no load error.
    if (answer != 1 && !m_profile->getLoadErrorMessage().isEmpty()) {
        QMessageBox *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                                    Localized(QStringLiteral("warning")), m_profile->getLoadErrorMessage(),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("profileWarning"));
        box->setDefaultButton(QMessageBox::Ok);
        // Queued so that the box opens after this method has rebuilt the list and set the view,
        // and not in the middle of it.
        QMetaObject::invokeMethod(
            box, [box] { box->open(); }, Qt::QueuedConnection);
    }
    // An answer of 0 or more sets the first flag and exactly 1 sets the second, so 0 sets just the
    // first and a negative answer neither.
    m_steps.setPrepared(answer >= 0, answer == 1);
    m_sources.clear();
    for (const auto &object : m_profile->importObjects()) {
        const std::optional<QUrl> address = getURL(object->getSourceOriginalPath());
        // Several import objects can come from one source, which should be listed once. Addresses
        // are compared without their password, so two that differ in nothing else count as the
        // same; files are compared by the location of their bookmark. An object with neither an
        // address nor a bookmark adds no entry.
        if (address && std::none_of(m_sources.begin(), m_sources.end(), [&](const ImportSourceEntry &e) {
                return std::holds_alternative<QUrl>(e) &&
                       AddressWithoutPassword(std::get<QUrl>(e)) == AddressWithoutPassword(*address);
            })) {
            m_sources.append(AddressWithKeptPassword(*address));
        } else if (!address && object->getSourceSSB() &&
                   std::none_of(m_sources.begin(), m_sources.end(), [&](const ImportSourceEntry &e) {
                       return std::holds_alternative<SecurityScopedBookmark>(e) &&
                              std::get<SecurityScopedBookmark>(e).url() == object->getSourceSSB()->url();
                   })) {
            m_sources.append(*object->getSourceSSB());
        }
    }
    // Sources the profile could not prepare (a download declined) stay listed as the file names them.
    if (m_sources.isEmpty())
        m_sources = m_profile->paths();
    // Redraws the list without reporting changed sources, since they belong to the profile just
    // loaded and what was prepared from them has to stay.
    showSources();
    m_steps.resetStepMatrixTo(1);
    setView();
    return answer;
}
