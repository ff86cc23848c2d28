#pragma once

// The table designer's tab opened from the main window on the demo schema, with the helpers that
// type into its grid as the user does.
#include "DesignersOnDemo.h"
#include "designers/table/TableDesign.h"

#include "designers/table/FieldsGridModel.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "support/RunEventsUntil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class TableDesignerOnDemo : public DesignersOnDemo
{
protected:
    TableDesign_oracle *newTable(const char *action = "NewTable:")
    {
        listKind(1);
        if (!main->PerformNamedAction(action, nullptr))
            return nullptr;
        const QList<TableDesign_oracle *> tabs = openTabs<TableDesign_oracle>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    // A new table with fields A_ID, B_ID and C_ID typed in, and the fourth row Tab added selected.
    TableDesign_oracle *newTableWithThreeFields()
    {
        TableDesign_oracle *designer = newTable();
        if (!designer)
            return nullptr;
        for (const char *name : {"A_ID", "B_ID", "C_ID"}) {
            typeAndTab(designer, name);
            tab(designer, 5);
        }
        dismissAlerts();
        designer->fieldsgrid()->endEditing();
        selectRow(designer, 3);
        return designer;
    }
    // The editor open in the grid: the line edit of a text cell or of the type combo.
    static QWidget *cellEditor(TableDesign *designer)
    {
        QWidget *editor = designer->fieldsgrid()->cellEditor();
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return combo->lineEdit();
        return editor;
    }
    // Types text into the cell in edit and presses Tab, as the user does.
    static void typeAndTab(TableDesign *designer, const QString &text)
    {
        QWidget *editor = cellEditor(designer);
        ASSERT_TRUE(editor) << "no cell in edit";
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void tab(TableDesign *designer, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QWidget *target = cellEditor(designer);
            QTest::keyClick(target ? target : designer->fieldsgrid(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
    }
    static QModelIndex at(TableDesign *designer) { return designer->fieldsgrid()->currentIndex(); }
    static bool editing(TableDesign *designer) { return designer->fieldsgrid()->isEditing(); }
    QMessageBox *fieldCheckAlert() const
    {
        return main->window()->findChild<QMessageBox *>("fieldCheckAlert");
    }
    void dismissAlerts()
    {
        for (const char *name : {"fieldCheckAlert", "deleteFieldAlert"})
            while (auto *alert = main->window()->findChild<QMessageBox *>(name)) {
                // Answered once it is on screen with the keys, as a user answers it.
                RunEventsUntil([alert] { return alert->isActiveWindow(); }, 2000);
                alert->done(0);
                delete alert;
            }
        QCoreApplication::processEvents();
    }
    static QStringList names(const QList<TAdmFieldDefPtr> &fields)
    {
        QStringList out;
        for (const TAdmFieldDefPtr &f : fields)
            out << f->name();
        return out;
    }
    static QStringList types(const QList<TAdmFieldDefPtr> &fields)
    {
        QStringList out;
        for (const TAdmFieldDefPtr &f : fields)
            out << f->type();
        return out;
    }
    static void selectRow(TableDesign *designer, int row)
    {
        designer->fieldsgrid()->selectionModel()->setCurrentIndex(designer->fieldsModel()->index(row, 0),
                                                                  QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
    }
};
