/*
 * Builds and runs the filter editor: a scrolling column of criterion rows, with apply, clear and
 * profile controls below. Rows form a flat list in which grouping is expressed by indent level
 * alone: the members of a group are the deeper rows that directly follow it. A row reports user
 * actions to the list controller, which inserts, removes, indents, enables or disables rows. The
 * list hands its contents out as variant maps, rebuilds itself from such maps, and leaves applying
 * filters and storing profiles to its delegate.
 */
#include "grid/FilterView.h"

#include "grid/GridFilter.h"
#include "platform/Localized.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Width of one indent level in pixels.
constexpr int kIndentWidth = 15;

// One pop-up item: the criterion code kept as item data, and the localization key of its title.
struct CriterionItem
{
    int64_t code;
    const char *key;
};

// The criterion pop-up's items in menu order; the codes are what the filter reads.
const CriterionItem kCriterionItems[] = {
    {1, "filterBeginsWith"},
    {-1, "filterDoesntBeginWith"},
    {2, "contains"},
    {-2, "doesntContain"},
    {3, "filterEndsWith"},
    {-3, "filterDoesntEndWith"},
    {4, "filterIsBetween"},
    {-4, "filterIsNotBetween"},
    {5, "filterIsEmptyString"},
    {-5, "filterIsNotEmptyString"},
    {6, "equals"},
    {-6, "notEqualTo"},
    {7, "moreThan"},
    {-7, "filterNotMoreThan"},
    {8, "lessThan"},
    {-8, "filterNotLessThan"},
    {9, "filterIsNull"},
    {-9, "filterIsNotNull"},
    {kFilterGroup, "filterGroup"},
    {kFilterCustomSQL, "filterCustomSQL"},
};

// Finds the item by its stored number, not by its title, so the lookup does not depend on the
// language; -1 when no item has it.
int indexOfData(const QComboBox *box, qlonglong value)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toLongLong() == value)
            return i;
    return -1;
}

} // namespace

// The row widget is created without a parent; the list's layout adopts it when the row is
// inserted. All value editors are created up front, and criteriaPopUp() later shows the one that
// fits the criterion.
FilterEntryViewController::FilterEntryViewController(FilterViewController *list) : m_list(list)
{
    m_view = new QWidget;
    auto *row = new QHBoxLayout(m_view);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(8);
    m_indent = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(m_indent);

    m_activeChk = new QCheckBox(m_view);
    m_activeChk->setChecked(true);
    m_columnPopUp = new QComboBox(m_view);
    m_columnPopUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_criteriaPopUp = new QComboBox(m_view);
    for (const CriterionItem &item : kCriterionItems)
        m_criteriaPopUp->addItem(Localized(QString::fromLatin1(item.key)),
                                 QVariant::fromValue<qlonglong>(item.code));
    m_valueTxt = new QLineEdit(m_view);

    m_betweenInputView = new QWidget(m_view);
    auto *between = new QHBoxLayout(m_betweenInputView);
    between->setContentsMargins(0, 0, 0, 0);
    between->setSpacing(0);
    m_betweenFrontTxt = new QLineEdit(m_betweenInputView);
    m_betweenAndLbl = new QLabel(Localized(QStringLiteral("filterAnd")), m_betweenInputView);
    m_betweenAndLbl->setAlignment(Qt::AlignCenter);
    m_betweenAndLbl->setContentsMargins(6, 0, 6, 0);
    m_betweenEndTxt = new QLineEdit(m_betweenInputView);
    between->addWidget(m_betweenFrontTxt, 1);
    between->addWidget(m_betweenAndLbl);
    between->addWidget(m_betweenEndTxt, 1);

    m_customTxt = new QLineEdit(m_view);
    m_multipleView = new QWidget(m_view);
    auto *group = new QHBoxLayout(m_multipleView);
    group->setContentsMargins(0, 0, 0, 0);
    m_multipleTrueFalsePopUp = new QComboBox(m_multipleView);
    // The item data, 1 or 0, is what filterEntryInfo() stores as value1 of a group.
    m_multipleTrueFalsePopUp->addItem(Localized(QStringLiteral("filterGroupAllTrue")), 1);
    m_multipleTrueFalsePopUp->addItem(Localized(QStringLiteral("filterGroupNotAllTrue")), 0);
    group->addWidget(m_multipleTrueFalsePopUp);
    group->addStretch();

    m_andOrPopUp = new QComboBox(m_view);
    // Here item index and item data are the same, 0 for and, 1 for or; loadFromProfileEntry() sets
    // the index directly and relies on this order.
    m_andOrPopUp->addItem(Localized(QStringLiteral("filterAnd")), 0);
    m_andOrPopUp->addItem(Localized(QStringLiteral("filterOr")), 1);
    m_addBtn = new QToolButton(m_view);
    m_addBtn->setText(QStringLiteral("+"));
    m_removeBtn = new QToolButton(m_view);
    m_removeBtn->setText(QStringLiteral("\u2212"));

    // Pop-ups keep their width; the value editors take what is left, and a row without one keeps its
    // controls where the others have them.
    for (QComboBox *box : {m_columnPopUp, m_criteriaPopUp, m_andOrPopUp})
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_activeChk);
    row->addWidget(m_columnPopUp);
    row->addWidget(m_criteriaPopUp);
    row->addWidget(m_valueTxt, 1);
    row->addWidget(m_betweenInputView, 1);
    row->addWidget(m_customTxt, 1);
    row->addWidget(m_multipleView, 1);
    row->addStretch(0);
    row->addWidget(m_andOrPopUp);
    row->addWidget(m_removeBtn);
    row->addWidget(m_addBtn);

    // The text editors are watched for focus, so that the list can scroll to the row being edited.
    for (QWidget *w : {static_cast<QWidget *>(m_valueTxt), static_cast<QWidget *>(m_betweenFrontTxt),
                       static_cast<QWidget *>(m_betweenEndTxt), static_cast<QWidget *>(m_customTxt)})
        w->installEventFilter(this);

    // clicked is sent for user clicks, not for setChecked(), so setting the state from code does
    // not touch the members of a group.
    connect(m_activeChk, &QCheckBox::clicked, this, [this] {
        if (isMultiple())
            m_list->multipleEntryDidChangeActiveState(this);
    });
    // activated is likewise sent only for a choice by the user. Code that calls selectCriterion()
    // must call criteriaPopUp() itself, or the old value editor stays visible.
    connect(m_criteriaPopUp, &QComboBox::activated, this, [this] { criteriaPopUp(); });
    connect(m_addBtn, &QToolButton::clicked, this, [this] { m_list->addBtnClickedBy(this); });
    connect(m_removeBtn, &QToolButton::clicked, this, [this] { m_list->removeBtnClickedBy(this); });
    selectCriterion(kFilterContains);
    criteriaPopUp();
}

// Deleting the row widget also takes it out of its parent and layout. The entry must therefore go
// before the widget that holds its row, or the row would be deleted twice.
FilterEntryViewController::~FilterEntryViewController()
{
    delete m_view;
}

// The event is only observed; the base class result lets it continue to the editor.
bool FilterEntryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_list->entryDidBecomeFirstResponder(this);
    return QObject::eventFilter(watched, event);
}

// Combines the blank state with the flags that criteriaPopUp() computed. The add button is not
// touched, so it is what remains of a blank row. The flags are kept while the row is blank, and
// the same editors return afterwards.
void FilterEntryViewController::applyVisibility()
{
    const bool shown = !m_isBlank;
    m_activeChk->setVisible(shown);
    m_criteriaPopUp->setVisible(shown);
    m_andOrPopUp->setVisible(shown);
    m_removeBtn->setVisible(shown);
    m_columnPopUp->setVisible(shown && m_showField);
    m_valueTxt->setVisible(shown && m_showValue);
    m_betweenInputView->setVisible(shown && m_showBetween);
    m_customTxt->setVisible(shown && m_showCustom);
    m_multipleView->setVisible(shown && m_showGroup);
}

// Going blank also unchecks the row and coming back checks it again. The early return keeps a
// repeated call from overwriting the user's check mark.
void FilterEntryViewController::setBlank(bool blank)
{
    if (blank == m_isBlank)
        return;
    m_isBlank = blank;
    m_activeChk->setChecked(!blank);
    applyVisibility();
}

// Greys out the whole row, its add and remove buttons included, when it lies in a group that is
// switched off. The check mark keeps its state, so the row's own setting survives while the group
// is off.
void FilterEntryViewController::setEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_activeChk), static_cast<QWidget *>(m_columnPopUp),
                       static_cast<QWidget *>(m_criteriaPopUp), static_cast<QWidget *>(m_valueTxt),
                       static_cast<QWidget *>(m_andOrPopUp), static_cast<QWidget *>(m_removeBtn),
                       static_cast<QWidget *>(m_addBtn), static_cast<QWidget *>(m_betweenFrontTxt),
                       static_cast<QWidget *>(m_betweenEndTxt), static_cast<QWidget *>(m_customTxt),
                       static_cast<QWidget *>(m_multipleTrueFalsePopUp)})
        w->setEnabled(enabled);
}

bool FilterEntryViewController::isMultiple() const
{
    return criterion() == kFilterGroup;
}

bool FilterEntryViewController::isActive() const
{
    return m_activeChk->isChecked();
}

void FilterEntryViewController::setActive(bool active)
{
    m_activeChk->setChecked(active);
}

// With nothing selected in the pop-up, the cached code answers instead.
int64_t FilterEntryViewController::criterion() const
{
    const int index = m_criteriaPopUp->currentIndex();
    return index < 0 ? m_criteriaIndexCache : m_criteriaPopUp->itemData(index).toLongLong();
}

// An unknown code leaves the selection alone. The editors are not refreshed here; that takes a
// call of criteriaPopUp().
void FilterEntryViewController::selectCriterion(int64_t code)
{
    const int index = indexOfData(m_criteriaPopUp, code);
    if (index >= 0)
        m_criteriaPopUp->setCurrentIndex(index);
}

// A name not in the list clears the selection, after which selectedField() answers with the cached
// name.
void FilterEntryViewController::selectField(const QString &name)
{
    m_columnPopUp->setCurrentIndex(m_columnPopUp->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString FilterEntryViewController::selectedField() const
{
    return m_columnPopUp->currentIndex() < 0 ? m_columnNameCache : m_columnPopUp->currentText();
}

int FilterEntryViewController::selectedFieldIndex() const
{
    return m_columnPopUp->currentIndex();
}

// Filling the emptied pop-up selects its first item, so an earlier choice is lost and the caller
// has to select it again.
void FilterEntryViewController::fillFields(const QStringList &names)
{
    m_columnPopUp->clear();
    m_columnPopUp->addItems(names);
}

// Brings the row in line with its criterion: exactly which editor and whether the column pop-up is
// shown. It also notices when a row stops being a group and has the list release its members.
void FilterEntryViewController::criteriaPopUp()
{
    const int64_t code = criterion();
    // Relies on the codes of groups and custom SQL lying above those of all ordinary criteria,
    // with the group code the lower of the two.
    const bool special = code >= kFilterGroup;
    m_showGroup = code == kFilterGroup;
    m_showCustom = code >= kFilterCustomSQL;
    m_showField = !special;
    m_showBetween = !special && FilterCriterionTakesTwoValues(code);
    m_showValue = !special && !m_showBetween && !FilterCriterionTakesNoValue(code);
    applyVisibility();
    // The flag remembers that the row was a group, since the pop-up already holds the new
    // criterion. It is cleared before the list is told, so one change releases the members only
    // once.
    if (m_wasMultiple && code != kFilterGroup) {
        m_wasMultiple = false;
        m_list->multipleEntryChangedBy(this);
    }
    if (code == kFilterGroup)
        m_wasMultiple = true;
}

// The level is turned into spacer width, 30 pixels for level 2. A layout does not notice a resized
// spacer by itself, hence the invalidate.
void FilterEntryViewController::setIndentLevel(unsigned level)
{
    m_indentLevel = level;
    m_indent->changeSize(static_cast<int>(level) * kIndentWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_view->layout()->invalidate();
}

// The map's keys depend on the criterion. Custom SQL and groups have no fieldname, value2 appears
// only for criteria with two values, and a criterion without a value stores neither. value1 is
// text, except for a group, where it is the number 1 or 0. loadFromProfileEntry() reads the same
// keys.
QVariantMap FilterEntryViewController::filterEntryInfo() const
{
    QVariantMap info;
    const int64_t code = criterion();
    info.insert(QStringLiteral("active"), isActive());
    info.insert(QStringLiteral("criteria"), StoredFilterCriterion(code));
    if (code == kFilterCustomSQL) {
        info.insert(QStringLiteral("value1"), m_customTxt->text());
    } else if (code == kFilterGroup) {
        info.insert(QStringLiteral("value1"), m_multipleTrueFalsePopUp->currentData().toLongLong());
    } else {
        info.insert(QStringLiteral("fieldname"), selectedField());
        if (FilterCriterionTakesTwoValues(code)) {
            info.insert(QStringLiteral("value1"), m_betweenFrontTxt->text());
            info.insert(QStringLiteral("value2"), m_betweenEndTxt->text());
        } else if (!FilterCriterionTakesNoValue(code)) {
            info.insert(QStringLiteral("value1"), m_valueTxt->text());
        }
    }
    info.insert(QStringLiteral("indent"), QVariant::fromValue<qulonglong>(m_indentLevel));
    info.insert(QStringLiteral("conjunctive"),
                QVariant::fromValue<qulonglong>(m_andOrPopUp->currentData().toULongLong()));
    return info;
}

// Reverse of filterEntryInfo(). An entry without a criterion takes over only its check mark and
// field; value, conjunction and indent are left as they are.
void FilterEntryViewController::loadFromProfileEntry(const QVariantMap &entry)
{
    m_activeChk->setChecked(entry.value(QStringLiteral("active")).toBool());
    // A field not (yet) among the grid's keeps its stored name: it is selected once the list holds it.
    m_columnNameCache = entry.value(QStringLiteral("fieldname")).toString();
    selectField(m_columnNameCache);
    if (!entry.contains(QStringLiteral("criteria")))
        return;
    const int64_t code = FilterCriterionFromStored(entry.value(QStringLiteral("criteria")));
    if (code != 0)
        selectCriterion(code);
    // Called by hand because selecting from code sends no activated signal.
    criteriaPopUp();
    const QVariant value1 = entry.value(QStringLiteral("value1"));
    if (!FilterCriterionTakesNoValue(code) && value1.isValid()) {
        if (FilterCriterionTakesTwoValues(code)) {
            m_betweenFrontTxt->setText(value1.toString());
            if (entry.contains(QStringLiteral("value2")))
                m_betweenEndTxt->setText(entry.value(QStringLiteral("value2")).toString());
        } else if (code == kFilterGroup) {
            // Item 0 carries the number 1, so the stored number has to be translated into an
            // index.
            m_multipleTrueFalsePopUp->setCurrentIndex(value1.toLongLong() == 1 ? 0 : 1);
        } else if (code == kFilterCustomSQL) {
            m_customTxt->setText(value1.toString());
        } else {
            m_valueTxt->setText(value1.toString());
        }
    }
    if (entry.contains(QStringLiteral("conjunctive")))
        m_andOrPopUp->setCurrentIndex(entry.value(QStringLiteral("conjunctive")).toULongLong() != 0 ? 1 : 0);
    if (entry.contains(QStringLiteral("indent")))
        setIndentLevel(entry.value(QStringLiteral("indent")).toUInt());
}

// ---------------------------------------------------------------------------------------------------

FilterViewController::FilterViewController() = default;

// The order matters: entries delete their row widgets, which are children of the document inside
// the scroll area, so they go before it. The profile menu was created without a parent and needs
// its own delete.
FilterViewController::~FilterViewController()
{
    qDeleteAll(m_entries);
    delete m_profileMenu;
    delete m_view;
}

// Builds the widgets on the first call and returns the same ones afterwards. Entries may exist
// before that, for example from a loaded profile; they get their place in the layout here.
QScrollArea *FilterViewController::view()
{
    if (m_view)
        return m_view;
    m_view = new QScrollArea;
    m_view->setWidgetResizable(true);
    m_view->setMinimumHeight(80);
    m_view->resize(700, 170);
    m_document = new QWidget;
    auto *outer = new QVBoxLayout(m_document);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    outer->addLayout(m_rows);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 5, 8, 5);
    m_applyBtn = new QPushButton(Localized(QStringLiteral("filterApply")), m_document);
    m_clearBtn = new QPushButton(Localized(QStringLiteral("clear")), m_document);
    m_profileBtn = new QToolButton(m_document);
    m_profileBtn->setText(Localized(QStringLiteral("filterProfiles")));
    m_profileBtn->setPopupMode(QToolButton::InstantPopup);
    m_profileMenu = new QMenu;
    m_loadMenu = m_profileMenu->addMenu(Localized(QStringLiteral("filterLoadProfile")));
    m_deleteMenu = m_profileMenu->addMenu(Localized(QStringLiteral("filterDeleteProfile")));
    m_saveMenu = m_profileMenu->addMenu(Localized(QStringLiteral("filterSaveProfile")));
    m_profileMenu->addAction(Localized(QStringLiteral("saveas")) + QStringLiteral("\u2026"), this,
                             [this] { saveProfileAs(); });
    m_profileBtn->setMenu(m_profileMenu);
    // The profiles are shared by every table's filter: the names are read again each time, so one saved
    // or deleted in another window shows here too.
    connect(m_profileMenu, &QMenu::aboutToShow, this, &FilterViewController::updateProfileMenus);
    buttons->addWidget(m_applyBtn);
    buttons->addWidget(m_clearBtn);
    buttons->addStretch();
    buttons->addWidget(m_profileBtn);
    outer->addLayout(buttons);
    // The stretch takes the spare height, which keeps rows and buttons at the top.
    outer->addStretch();
    m_view->setWidget(m_document);
    connect(m_applyBtn, &QPushButton::clicked, this, [this] { applyFilterBtn(); });
    connect(m_clearBtn, &QPushButton::clicked, this, [this] { clearAllEntriesBtn(); });

    // A new editor starts with one row. It is appended to the list directly because the loop below
    // puts every row into the layout; insertEntry() would add it a second time.
    if (m_entries.isEmpty()) {
        FilterEntryViewController *first = newEntry();
        const int64_t code = defaultCriterionForColumn(0);
        first->selectCriterion(code);
        first->criteriaPopUp();
        m_entries.append(first);
    }
    for (FilterEntryViewController *e : m_entries)
        m_rows->addWidget(e->view());
    // Comes after the rows are in place, since it measures them and chains their tab order.
    updateDocumentViewSize();
    updateProfileMenus();
    return m_view;
}

// The entry is not in the list yet; the caller inserts it and thereby hands over ownership.
FilterEntryViewController *FilterViewController::newEntry()
{
    auto *entry = new FilterEntryViewController(this);
    entry->fillFields(m_columnNameList);
    return entry;
}

// The row layout holds nothing but entry rows, so the list index serves as layout index too.
// Before view() has run there is no layout and only the list grows.
void FilterViewController::insertEntry(qsizetype index, FilterEntryViewController *entry)
{
    m_entries.insert(index, entry);
    if (m_rows)
        m_rows->insertWidget(static_cast<int>(index), entry->view());
}

// Deletes the entries at once, so it must not be called from a signal of one of their own widgets.
// The buttons that lead here belong to the list, not to a row.
void FilterViewController::removeEntryViews()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    m_maxIndentLevel = 0;
}

// Refilling the column pop-ups loses their selection. A cached name, kept from a profile or from
// addEntryWithCriteriaIndex(), is selected again, which also picks up a field that was unknown
// when the entry was loaded. A cached criterion of 0 means there is none.
void FilterViewController::setColumnNameList(const QStringList &names)
{
    m_columnNameList = names;
    for (FilterEntryViewController *e : m_entries) {
        e->fillFields(names);
        if (e->criteriaIndexCache() != 0)
            e->selectCriterion(e->criteriaIndexCache());
        if (!e->columnNameCache().isEmpty())
            e->selectField(e->columnNameCache());
        e->criteriaPopUp();
    }
}

// A blank row is left out, so an editor showing only its add button yields an empty list.
QVariantList FilterViewController::filterEntriesInfo() const
{
    QVariantList list;
    for (const FilterEntryViewController *e : m_entries)
        if (!e->isBlank())
            list.append(e->filterEntryInfo());
    return list;
}

// Replaces all entries. While passing through a group that is off, deeper rows are disabled; the
// first row back at the group's level or above ends that. With levels 0 (group, off), 1, 2, 0 the
// second and third rows are disabled and the last one is not.
void FilterViewController::loadFromProfileEntries(const QVariantList &entries)
{
    removeEntryViews();
    bool passingInactiveGroup = false;
    unsigned groupLevel = 0;
    for (const QVariant &item : entries) {
        FilterEntryViewController *e = newEntry();
        insertEntry(m_entries.size(), e);
        e->loadFromProfileEntry(item.toMap());
        m_maxIndentLevel = std::max(m_maxIndentLevel, e->indentLevel());
        if (passingInactiveGroup && e->indentLevel() > groupLevel) {
            e->setEnabled(false);
            // Skips the update below, so a group nested in the disabled one does not replace the
            // outer level that ends the range.
            continue;
        }
        passingInactiveGroup = e->isMultiple() && !e->isActive();
        groupLevel = e->indentLevel();
    }
    updateDocumentViewSize();
}

// Adds a ready-made criterion and applies the filter at once through the delegate. A single row
// that is blank or has no value text is reused; otherwise the new row goes to the end.
void FilterViewController::addEntryWithCriteriaIndex(int64_t code, const QString &fieldName,
                                                     const QString &value)
{
    // Makes sure the widgets exist before rows are changed.
    view();
    FilterEntryViewController *e = nullptr;
    if (m_entries.size() == 1 &&
        (m_entries.first()->isBlank() || m_entries.first()->valueTxt()->text().isEmpty())) {
        e = m_entries.first();
        e->setBlank(false);
    } else {
        const FilterEntryViewController *last = m_entries.isEmpty() ? nullptr : m_entries.last();
        e = newEntry();
        if (last) {
            // The new row continues the level of the last one, or becomes its member: after a
            // group at level 1 it gets level 2.
            e->setIndentLevel(last->indentLevel() + (last->isMultiple() ? 1 : 0));
            m_maxIndentLevel = std::max(m_maxIndentLevel, e->indentLevel());
        }
        insertEntry(m_entries.size(), e);
    }
    e->selectCriterion(code);
    // The criterion, and below it the field name, are also cached, so that setColumnNameList() can
    // restore them when the columns arrive later.
    e->setCriteriaIndexCache(code);
    e->criteriaPopUp();
    // Codes up to 9000 work on a column and take a field and a value; custom SQL has its text in
    // an editor of its own.
    if (code <= 9000) {
        e->selectField(fieldName);
        e->setColumnNameCache(fieldName);
        e->valueTxt()->setText(value);
    } else if (code == kFilterCustomSQL) {
        e->customTxt()->setText(value);
    }
    updateDocumentViewSize();
    if (m_delegate)
        m_delegate->applyBtnDidClick();
}

void FilterViewController::applyFilterBtn()
{
    if (m_delegate)
        m_delegate->applyBtnDidClick();
}

void FilterViewController::clearAllEntriesBtn()
{
    removeEntryViews();
    FilterEntryViewController *e = newEntry();
    e->selectCriterion(defaultCriterionForColumn(0));
    e->criteriaPopUp();
    insertEntry(0, e);
    // The fresh entry is unchecked while the delegate handles the clear, so entries read during
    // that call report it as inactive. It is checked again afterwards, ready for input.
    e->setActive(false);
    updateDocumentViewSize();
    if (m_delegate)
        m_delegate->clearBtnDidClick();
    e->setActive(true);
}

// The type list is indexed like the column names. An index outside it, such as when no types are
// set, falls back to "contains".
int64_t FilterViewController::defaultCriterionForColumn(int index) const
{
    if (index < 0 || index >= m_columnTypeList.size())
        return kFilterContains;
    return DefaultFilterCriterionForType(m_columnTypeList[index]);
}

// Picks the column that the fewest rows use, the leftmost on a tie, or -1 without columns. With
// three columns used 2, 0 and 0 times the answer is 1. Groups and custom SQL, whose codes lie
// above 9000, do not count.
int FilterViewController::defaultColumnIndexForNewEntry() const
{
    if (m_columnNameList.isEmpty())
        return -1;
    QList<int> uses(m_columnNameList.size(), 0);
    for (const FilterEntryViewController *e : m_entries) {
        const int index = e->selectedFieldIndex();
        if (e->criterion() <= 9000 && index >= 0 && index < uses.size())
            ++uses[index];
    }
    int best = 0;
    for (int i = 1; i < uses.size(); ++i)
        if (uses[i] < uses[best])
            best = i;
    return best;
}

void FilterViewController::addBtnClickedBy(FilterEntryViewController *entry)
{
    // A lone blank row is brought back instead of adding a second one.
    if (m_entries.size() == 1 && m_entries.first()->isBlank()) {
        m_entries.first()->setBlank(false);
        return;
    }
    const qsizetype i = m_entries.indexOf(entry);
    if (i < 0)
        return;
    FilterEntryViewController *n = newEntry();
    // Asked before the new entry is inserted; its pop-up already has the first column selected and
    // would otherwise be counted as a use of it.
    const int field = defaultColumnIndexForNewEntry();
    n->columnPopUp()->setCurrentIndex(field);
    if (field != -1) {
        n->selectCriterion(defaultCriterionForColumn(field));
        n->criteriaPopUp();
    }
    // Next to an ordinary row the new one is a sibling; below a group it becomes the group's first
    // member.
    n->setIndentLevel(entry->indentLevel() + (entry->isMultiple() ? 1 : 0));
    m_maxIndentLevel = std::max(m_maxIndentLevel, n->indentLevel());
    insertEntry(i + 1, n);
    updateDocumentViewSize();
}

// Enables the rows from `from` up to but not including `end`. An inner group that is off is
// enabled itself, so it can be switched on again, while its members are skipped. For a row, an off
// group, its member and another row, only the member stays disabled.
void FilterViewController::enableRange(qsizetype from, qsizetype end)
{
    for (qsizetype j = from; j < end;) {
        FilterEntryViewController *member = m_entries[j];
        member->setEnabled(true);
        ++j;
        if (member->isMultiple() && !member->isActive()) {
            // An inner group that is off keeps its members disabled.
            for (; j < end && m_entries[j]->indentLevel() > member->indentLevel(); ++j)
                m_entries[j]->setEnabled(false);
        }
    }
}

// Index just after the deeper rows that follow the given one. For levels 0, 1, 2, 1, 0 the result
// is 4 for index 0 and 3 for index 1. Only levels are compared, so it also works for a row that
// has just stopped being a group.
qsizetype FilterViewController::pastMembers(qsizetype index) const
{
    qsizetype j = index + 1;
    while (j < m_entries.size() && m_entries[j]->indentLevel() > m_entries[index]->indentLevel())
        ++j;
    return j;
}

// Switching off disables members at every depth alike; switching on goes through enableRange(),
// which respects inner groups that are off.
void FilterViewController::enableMembers(qsizetype index, bool enabled)
{
    const qsizetype end = pastMembers(index);
    if (enabled) {
        enableRange(index + 1, end);
        return;
    }
    for (qsizetype j = index + 1; j < end; ++j)
        m_entries[j]->setEnabled(false);
}

// Recomputes the deepest level after rows moved up or went away. The minimum means this can lower
// the stored level but not raise it.
void FilterViewController::lowerMaxIndentLevel()
{
    unsigned deepest = 0;
    for (const FilterEntryViewController *e : m_entries)
        deepest = std::max(deepest, e->indentLevel());
    m_maxIndentLevel = std::min(m_maxIndentLevel, deepest);
}

// Members of a group that goes away (removed, or no longer a group) move up one level; when the
// group was off they are enabled again.
void FilterViewController::releaseMembers(qsizetype from, qsizetype end, bool groupWasOff)
{
    // Levels are unsigned, so each row in the range must be at level 1 or deeper. Callers pass
    // rows that were deeper than their group, which guarantees it.
    for (qsizetype j = from; j < end; ++j)
        m_entries[j]->setIndentLevel(m_entries[j]->indentLevel() - 1);
    // If the group was on, the members' enabled state is already right and is left alone.
    if (groupWasOff)
        enableRange(from, end);
    lowerMaxIndentLevel();
    updateDocumentViewSize();
}

// Removes one row but keeps its members, which move up a level. The last remaining row is blanked
// instead, so there is still an add button to start from.
void FilterViewController::removeBtnClickedBy(FilterEntryViewController *entry)
{
    if (m_entries.size() == 1) {
        m_entries.first()->setBlank(true);
        return;
    }
    const qsizetype i = m_entries.indexOf(entry);
    if (i < 0)
        return;
    // The end is taken before the removal and lowered by one, because the rows behind move up. A
    // group at index 2 with members at 3 and 4 gives 4, and the members are then at 2 and 3. For
    // an ordinary row the range is empty.
    const qsizetype end = entry->isMultiple() ? pastMembers(i) - 1 : i;
    const bool wasOff = !entry->isActive();
    m_entries.removeAt(i);
    // Hidden right away because the actual deletion waits for the event loop.
    entry->view()->hide();
    // The entry's own button may be what called: it goes once the click is over.
    entry->deleteLater();
    releaseMembers(i, end, wasOff);
}

// The row itself stays where it is, so its former members start one index below it.
void FilterViewController::multipleEntryChangedBy(FilterEntryViewController *entry)
{
    const qsizetype i = m_entries.indexOf(entry);
    if (i >= 0)
        releaseMembers(i + 1, pastMembers(i), !entry->isActive());
}

void FilterViewController::multipleEntryDidChangeActiveState(FilterEntryViewController *entry)
{
    const qsizetype i = m_entries.indexOf(entry);
    if (i >= 0)
        enableMembers(i, entry->isActive());
}

// Scrolls the row's value field into view with a horizontal margin of 100 pixels, when the row is
// visible.
void FilterViewController::entryDidBecomeFirstResponder(FilterEntryViewController *entry)
{
    if (m_view && entry->view()->isVisible())
        m_view->ensureWidgetVisible(entry->valueTxt(), 100, 0);
}

// Sets the minimum width to the widest row plus room for the deepest indent, so that narrower
// windows scroll instead of squeezing the rows. Does nothing until view() has created the
// document. Called after changes to the rows, as it also renews the tab order.
void FilterViewController::updateDocumentViewSize()
{
    if (!m_document)
        return;
    int width = 0;
    for (const FilterEntryViewController *e : m_entries)
        width = std::max(width, e->view()->sizeHint().width());
    m_document->setMinimumWidth(width + static_cast<int>(m_maxIndentLevel) * kIndentWidth);
    m_document->adjustSize();
    chainTabOrder();
}

// Tab goes through the entries in the order shown, then to the buttons: an entry added between two
// others would otherwise come last, where its widgets joined the window.
void FilterViewController::chainTabOrder()
{
    QList<QWidget *> chain;
    for (const FilterEntryViewController *e : m_entries)
        for (QWidget *w : e->view()->findChildren<QWidget *>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->window() == m_document->window())
                chain.append(w); // a pull-down's list is a window of its own
    chain << m_applyBtn << m_clearBtn << m_profileBtn;
    // Each call links one pair, so walking the list from front to back yields the complete chain.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Gives the load, delete or save submenu for tags 1 to 3, and null for other tags.
QMenu *FilterViewController::profileSubmenu(int tag) const
{
    switch (tag) {
    case 1:
        return m_loadMenu;
    case 2:
        return m_deleteMenu;
    case 3:
        return m_saveMenu;
    default:
        return nullptr;
    }
}

// Rebuilds the three submenus from the delegate's current names, one action per profile in each.
// Without a delegate or before the menu exists nothing happens.
void FilterViewController::updateProfileMenus()
{
    if (!m_delegate || !m_profileMenu)
        return;
    const QStringList names = m_delegate->LoadSettingNames();
    for (QMenu *menu : {m_loadMenu, m_deleteMenu, m_saveMenu})
        menu->clear();
    for (const QString &name : names) {
        // The name is captured by value because the list is local to this call. The delegate is
        // checked again on the click, as it may have changed since the menu was filled.
        m_loadMenu->addAction(name, this, [this, name] {
            if (m_delegate)
                m_delegate->loadProfileDidClick(name);
        });
        m_deleteMenu->addAction(name, this, [this, name] { deleteProfile(name); });
        m_saveMenu->addAction(name, this, [this, name] {
            if (m_delegate)
                m_delegate->saveProfileDidClick(name);
        });
    }
}

void FilterViewController::saveProfileAs()
{
    if (m_delegate)
        m_delegate->saveProfileAsDidClick();
    updateProfileMenus();
}

// Drops the name from all three submenus directly, without reading the stored names again.
void FilterViewController::deleteProfile(const QString &name)
{
    if (m_delegate)
        m_delegate->deleteProfileDidClick(name);
    for (QMenu *menu : {m_loadMenu, m_deleteMenu, m_saveMenu}) {
        if (!menu)
            continue;
        // The loop runs over a copy of the action list, so removing an action does not disturb it.
        for (QAction *action : menu->actions())
            if (action->text() == name) {
                menu->removeAction(action);
                delete action;
            }
    }
}
