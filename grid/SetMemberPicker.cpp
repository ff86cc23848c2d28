/*
 * Reads and writes lists of quoted values, works out which members of a set value are ticked, and
 * runs the picker window on top of those rules. The choices pass through stringToEnumList() and
 * convertToListFromNames(), and SetMembersForValue() merges them with the cell's text into
 * m_members. That pair of parallel lists is the window's state. The table only mirrors it:
 * reload() draws it again after a change made in code, while a click on a check box writes
 * straight into the marks. The grid gets the joined members through OKButton().
 */
#include "grid/SetMemberPicker.h"

#include "grid/ReorderingTable.h"

QString addEscapeCharacter(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

// Expects text whose quotes are doubled, since the character after a quote is skipped without
// being looked at. In it''s the quote at index 2 is kept and index 3 skipped, which gives it's.
QString removeEscapeCharacter(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == QLatin1Char('\''))
            ++i; // a doubled quote becomes one
    }
    return out;
}

// Splits at every comma first, then mends the values that held one. 'a','b,c' falls into 'a' and
// 'b and c'; the first part is complete, the other two are joined again to 'b,c'.
QStringList stringToEnumList(const QString &text)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    const QStringList parts = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString t = parts[i].trimmed();
        if (t.isEmpty() || !t.startsWith(QLatin1Char('\'')))
            continue;
        if (t.endsWith(QLatin1Char('\''))) {
            if (t.size() > 1)
                items.append(t);
            continue;
        }
        if (i == parts.size() - 1)
            break;
        // The following parts are added untrimmed, together with the comma that split() took out,
        // so blanks inside a value survive: 'a, b' comes back unchanged.
        while (i + 1 < parts.size()) {
            ++i;
            t += QLatin1Char(',') + parts[i];
            if (i == parts.size() - 1 || (!parts[i].isEmpty() && parts[i].endsWith(QLatin1Char('\''))))
                break;
        }
        items.append(t);
    }
    return items;
}

QStringList convertToListFromNames(const QStringList &items)
{
    // The first and last characters are cut off unseen, so the items must still carry both quotes,
    // as stringToEnumList() leaves them.
    QStringList values;
    for (const QString &item : items)
        values.append(removeEscapeCharacter(item.mid(1, item.size() - 2)));
    return values;
}

QString getListString(const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted.append(QStringLiteral("'%1'").arg(addEscapeCharacter(v)));
    return quoted.join(QLatin1Char(','));
}

// For the value b,a with a, b and c allowed, the members become b, a, c and the marks true, true,
// false. Names that are not allowed and repeated names are dropped.
SetMembers SetMembersForValue(const QString &value, const QStringList &allowed)
{
    SetMembers out;
    for (QString part : value.split(QLatin1Char(','))) {
        part = part.trimmed();
        // Each end is tested by itself because one pair of quotes may enclose the whole value:
        // 'b,a' is split into 'b and a', which lose one quote each. A quote after a backslash does
        // not count as closing.
        const bool opens = part.startsWith(QLatin1Char('\''));
        const bool closes = part.endsWith(QLatin1Char('\'')) && !part.endsWith(QStringLiteral("\\'"));
        if (opens && closes && part.size() > 1)
            part = part.mid(1, part.size() - 2);
        else if (opens)
            part = part.mid(1);
        else if (closes)
            part.chop(1);
        if (allowed.contains(part) && !out.members.contains(part)) {
            out.members.append(part);
            out.ticked.append(true);
        }
    }
    for (const QString &member : allowed)
        if (!out.members.contains(member)) {
            out.members.append(member);
            out.ticked.append(false);
        }
    return out;
}

QString SetMembersResult(const SetMembers &members)
{
    QStringList ticked;
    // value() answers false beyond the end of the list, so a member without a mark counts as
    // unticked.
    for (qsizetype i = 0; i < members.members.size(); ++i)
        if (members.ticked.value(i))
            ticked.append(members.members[i]);
    return ticked.join(QLatin1Char(','));
}

bool MoveSetMember(SetMembers &members, int from, int to)
{
    // Members and marks belong together by index. Lists of unequal length are refused before
    // either is touched, and the marks follow only once the member has moved.
    if (members.ticked.size() != members.members.size() || !MoveListItem(members.members, from, to))
        return false;
    MoveListItem(members.ticked, from, to);
    return true;
}

// ---------------------------------------------------------------------------------------------------

#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SetSelectionController::SetSelectionController(SQLDatasetView *grid, QWidget *view, const QString &choices,
                                               const QString &value, int column, int64_t row)
    : GridPickerWindow(view ? view->window() : nullptr), m_datasetView(grid), m_col(column), m_row(row)
{
    setWindowTitle(Localized(QStringLiteral("setlistselection")));
    m_members = SetMembersForValue(value, convertToListFromNames(stringToEnumList(choices)));
    auto *layout = new QVBoxLayout(this);
    m_tableview = new ReorderingTable([this](int from, int to) { moveRow(from, to); }, this);
    m_tableview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableview->setObjectName(QStringLiteral("m_tableview"));
    m_tableview->setColumnCount(2);
    m_tableview->setHorizontalHeaderLabels({QString(), Localized(QStringLiteral("setlistobjects"))});
    m_tableview->setColumnWidth(0, 25);
    m_tableview->setColumnWidth(1, 205);
    m_tableview->verticalHeader()->hide();
    m_tableview->setToolTip(QStringLiteral("Drag rows into the order you prefer."));
    m_tableview->setMinimumSize(250, 150);
    layout->addWidget(m_tableview);
    auto *row2 = new QHBoxLayout;
    auto *selectAll = new QPushButton(Localized(QStringLiteral("selectAll")), this);
    auto *deselectAll = new QPushButton(Localized(QStringLiteral("deselectAll")), this);
    row2->addWidget(selectAll);
    row2->addWidget(deselectAll);
    row2->addStretch();
    QDialogButtonBox *buttons = okAndCancel();
    row2->addWidget(buttons);
    layout->addLayout(row2);
    connect(selectAll, &QPushButton::clicked, this, &SetSelectionController::SelectAll);
    connect(deselectAll, &QPushButton::clicked, this, &SetSelectionController::DeselectAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetSelectionController::OKButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetSelectionController::CancelButton);
    // Only column 0 carries marks. The click is stored without a reload(), as the table already
    // shows it.
    connect(m_tableview, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0 || item->row() >= m_members.ticked.size())
            return;
        const bool checked = item->checkState() == Qt::Checked;
        if (checked != m_members.ticked[item->row()])
            m_members.ticked[item->row()] = checked;
    });
    // Runs for OK and Cancel alike, as both end in close(). The pointer is tested because it turns
    // null if the grid is destroyed first.
    connect(this, &GridPickerWindow::closing, this, [this] {
        if (m_datasetView)
            m_datasetView->removeSelectionPane();
    });
    reload();
}

void SetSelectionController::reload()
{
    // Refilling would otherwise run the itemChanged handler for the new items. The table's own
    // signals are blocked, not its model's, so the view still follows the new rows.
    const QSignalBlocker block(m_tableview);
    m_tableview->setRowCount(static_cast<int>(m_members.members.size()));
    for (int i = 0; i < m_members.members.size(); ++i) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable |
                        Qt::ItemIsDragEnabled);
        check->setCheckState(m_members.ticked[i] ? Qt::Checked : Qt::Unchecked);
        m_tableview->setItem(i, 0, check);
        auto *name = new QTableWidgetItem(m_members.members[i]);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_tableview->setItem(i, 1, name);
    }
}

void SetSelectionController::SelectAll()
{
    for (bool &mark : m_members.ticked)
        mark = true;
    reload();
}

void SetSelectionController::DeselectAll()
{
    for (bool &mark : m_members.ticked)
        mark = false;
    reload();
}

bool SetSelectionController::OptionButton(int row)
{
    if (row < 0 || row >= m_members.ticked.size()) {
        QApplication::beep();
        return false;
    }
    m_members.ticked[row] = !m_members.ticked[row];
    reload();
    return true;
}

void SetSelectionController::moveRow(int from, int to)
{
    if (MoveSetMember(m_members, from, to))
        reload();
}

void SetSelectionController::OKButton()
{
    // This is the member getListString(), which joins the ticked names without quotes, not the
    // free function that quotes and escapes them. The value is handed over before close(), because
    // closing tells the grid to remove the pane.
    if (m_datasetView)
        m_datasetView->pickers().setSelectionChose(m_col, m_row, getListString());
    close();
}

void SetSelectionController::CancelButton()
{
    close();
}
