#pragma once

// The value list editor: a floating window directly above the text field that holds the value list
// of an enumeration or a set column ('a','it''s','c'), one editable row per value, with Add and
// Remove, rows dragged into another order, OK and Cancel. OK writes the edited list back into the
// field; Cancel or a click elsewhere leaves the field as it was.

#include "grid/DatetimePicker.h"
#include "grid/SetMemberPicker.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

class QLineEdit;
class QPushButton;
class ReorderingTable;

// The editor's frame for a field's frame on the screen: above it, as wide as it, 200 points high.
QRect ValueListEditorFrame(const QRect &fieldOnScreen);

class EnumSetupController : public GridPickerWindow
{
    Q_OBJECT
public:
    // The value list codec.
    static QString addEscapeCharacter(const QString &text) { return ::addEscapeCharacter(text); }
    static QString removeEscapeCharacter(const QString &text) { return ::removeEscapeCharacter(text); }
    static QStringList stringToEnumList(const QString &text) { return ::stringToEnumList(text); }

    // textField: the field showing the value list; enumSetup: an enumeration's list (else a set's).
    EnumSetupController(QLineEdit *textField, QWidget *parentView, bool enumSetup);

    // Titles, the list's column and the place above the field; then the window can be shown.
    void PrepareShow();
    void OK_Button();
    void Cancel_Button();
    // Appends an empty value and edits it; with an empty value already there, edits that one and beeps.
    void AddButton();
    // Removes the selected values.
    void RemoveButton();
    // A value dragged above the row `to`.
    void moveRow(int from, int to);

    QString getListString() const { return ::getListString(enumList); }
    const QStringList &values() const { return enumList; }
    bool isEnumSetup() const { return enumSetup; }
    ReorderingTable *listTableview = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;

signals:
    // The field took the edited list.
    void controlTextDidChange();
    // The editor is going.
    void removeSetupPane();

private:
    void setupTableView();
    void reload();
    void editRow(int row);
    // Tab in a value's editor: the next row, or a new value after the last one.
    void tabFromRow(int row);
    void windowWillClose();

    QStringList enumList;
    QPointer<QLineEdit> textField;
    QString originalValue;
    bool confirm = false;
    bool enumSetup;
};
