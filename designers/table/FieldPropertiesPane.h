#pragma once

// The pane below the fields grid: the selected field's default value and comment, and the row its
// type adds (the size unit of a character type, the precisions of interval and timestamp types,
// the schema and name of a user-defined type). Each edit writes into the field at once and tells
// the designer, which marks the field and the tab.

#include "model/TAdmFieldDef.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class ExtEditTextField;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class FieldPropertiesPane : public QWidget
{
    Q_OBJECT
public:
    struct Sources
    {
        int serverVersion = 0;
        // The schema names the user-defined type row offers, and the type names of one schema.
        std::function<QStringList()> schemaNames;
        std::function<QStringList(const QString &schema)> typeNames;
    };
    explicit FieldPropertiesPane(QWidget *parent = nullptr);
    void setSources(Sources sources) { m_sources = std::move(sources); }
    // Called after every edit of the shown field, with its status as it was before.
    void setEditedHandler(std::function<void(TAdmFieldDef &field, int statusBefore)> handler)
    {
        m_edited = std::move(handler);
    }
    // Shows the field's properties; null hides every row. The pane keeps the field while it shows it.
    void showField(const TAdmFieldDefPtr &field);
    TAdmFieldDefPtr field() const { return m_field; }

    QComboBox *defaultValue() const { return m_defaultValue; }
    ExtEditTextField *comment() const { return m_comment; }
    QToolButton *commentButton() const { return m_commentButton; }
    QComboBox *sizeUnit() const { return m_sizeUnit; }
    QLineEdit *intervalPrecision() const { return m_intervalPrecision; }
    QLabel *intervalLabel() const { return m_intervalLabel; }
    QLineEdit *fractionalSecond() const { return m_fractionalSecond; }
    QComboBox *typeSchema() const { return m_typeSchema; }
    QComboBox *userDefinedType() const { return m_userDefinedType; }
    // The names of the rows shown, in order ("default", "comment", "sizeunit", "interval",
    // "fractional", "usertype").
    QStringList shownRows() const;

private:
    void showDefaultValue();
    void defaultTyped(const QString &text);
    void defaultChosen(int index);
    void setDefaultEditable(bool editable);
    void fillTypes(const QString &schema);
    void edited(const std::function<void(TAdmFieldDef &)> &write);

    Sources m_sources;
    std::function<void(TAdmFieldDef &, int)> m_edited;
    TAdmFieldDefPtr m_field;
    bool m_filling = false;
    QList<QWidget *> m_rows[6];
    QComboBox *m_defaultValue = nullptr;
    ExtEditTextField *m_comment = nullptr;
    QToolButton *m_commentButton = nullptr;
    QComboBox *m_sizeUnit = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QLineEdit *m_intervalPrecision = nullptr;
    QLineEdit *m_fractionalSecond = nullptr;
    QComboBox *m_typeSchema = nullptr;
    QComboBox *m_userDefinedType = nullptr;
};
