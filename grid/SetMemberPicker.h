#pragma once

// Value lists of enumeration and set columns ('a','it''s','c': values in single quotes, inner quotes
// doubled, separated by commas) and the set member picker's rules: which members of a set value are
// ticked, in which order they are listed, the value the ticked members give, and moving a member.

#include "grid/DatetimePicker.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class SQLDatasetView;

// it's -> it''s, and back.
QString addEscapeCharacter(const QString &text);
QString removeEscapeCharacter(const QString &text);
// The quoted items of a value list (quotes kept); an empty list for an empty text. A value holding
// commas is rejoined; an unterminated last value is dropped.
QStringList stringToEnumList(const QString &text);
// The values of quoted items, and a value list of values.
QStringList convertToListFromNames(const QStringList &items);
QString getListString(const QStringList &values);

struct SetMembers
{
    QStringList members; // display order: the members of the value first, in its order
    QList<bool> ticked;
};
// The picker's list for a set value (b,a or 'a') among the allowed members.
SetMembers SetMembersForValue(const QString &value, const QStringList &allowed);
// The ticked members joined by commas; empty when none is ticked.
QString SetMembersResult(const SetMembers &members);
// A dragged member dropped above the row `to` (0 .. count); false when nothing moves.
bool MoveSetMember(SetMembers &members, int from, int to);

// The set member picker: a floating window listing the members with a check box each, rows that
// can be dragged into another order, Select All, Deselect All, OK and Cancel. OK writes the ticked
// members into the grid's row; Cancel or a click elsewhere writes nothing.
class QTableWidget;

class SetSelectionController : public GridPickerWindow
{
    Q_OBJECT
public:
    // choices: the value list of the allowed members; value: the cell's text.
    SetSelectionController(SQLDatasetView *grid, QWidget *view, const QString &choices, const QString &value,
                           int column, int64_t row);

    void SelectAll();
    void DeselectAll();
    // Inverts the mark of the row; false (and a beep) without one.
    bool OptionButton(int row);
    void OKButton();
    void CancelButton();
    // Moves a member as a drop above the row `to` does.
    void moveRow(int from, int to);

    const SetMembers &members() const { return m_members; }
    QString getListString() const { return SetMembersResult(m_members); }
    QTableWidget *tableView() const { return m_tableview; }
    int column() const { return m_col; }
    int64_t row() const { return m_row; }

private:
    void reload();

    QPointer<SQLDatasetView> m_datasetView;
    QTableWidget *m_tableview = nullptr;
    SetMembers m_members;
    int m_col;
    int64_t m_row;
};
