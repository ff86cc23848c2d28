/*
 * Fills the sheet's table with combo boxes and keeps them in step with the model. Construction and
 * every later model reset run rebuildRowViews, which asks tableView_viewForTableColumn for a
 * control per cell and hangs it in the table. A change then travels from the control through
 * storeValue into the model, after which a new field or operator class schema may refill the
 * dependent control of the same row. A control knows its row by a property set when it is made,
 * and refills block its signals so that they do not come back as edits.
 */
#include "designers/table/ViewBasedFieldSelectionController.h"

#include "designers/table/TableDesign.h"
#include "designers/table/TablePageControls.h"

#include <QComboBox>
#include <QCompleter>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// Written by rowControl and read back by storeValue, which has no other way to learn the control's
// row.
const char kRowProperty[] = "row";

// A control of the row: a pop-up of fixed items or an editable, completing combo box.
QComboBox *rowControl(QWidget *parent, int row, const QStringList &items, bool editable, const QString &value)
{
    auto *combo = new QComboBox(parent);
    combo->setProperty(kRowProperty, row);
    combo->setEditable(editable);
    combo->addItems(items);
    QFont font = combo->font();
    // Two points smaller, but not below 6: 13 becomes 11 and 7 becomes 6. A font sized in pixels
    // reports -1 and also ends at 6.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2));
    combo->setFont(font);
    if (editable) {
        // Only an editable combo box has a completer; on a fixed pop-up this pointer would be
        // null.
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        combo->setEditText(value);
    } else {
        // findText gives -1 for a value that is not among the items, and the pop-up then shows its
        // first item. With the items empty, ASC and DESC, the value "DESC" selects index 2.
        combo->setCurrentIndex(std::max(0, int(combo->findText(value))));
    }
    return combo;
}

} // namespace

ViewBasedFieldSelectionController::ViewBasedFieldSelectionController(FieldSelectorCell *cell, Opening opening,
                                                                     QWidget *gridWindow)
    : FieldSelectionController(cell, std::move(opening), gridWindow)
{
    setObjectName(QStringLiteral("viewbasedfieldselection"));
    // The rows' own controls take the place of the shared cells.
    for (int column = 0; column < model()->columnCount(); ++column)
        tableView()->setItemDelegateForColumn(column, nullptr);
    tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A reset makes the view drop its index widgets, so the controls have to be made anew.
    connect(model(), &QAbstractItemModel::modelReset, this,
            &ViewBasedFieldSelectionController::rebuildRowViews);
    rebuildRowViews();
}

void ViewBasedFieldSelectionController::rebuildRowViews()
{
    // The table takes ownership of each widget it is given. A column without a control returns
    // null and its cell stays as the model draws it.
    for (int row = 0; row < model()->rowCount(); ++row)
        for (int column = 0; column < model()->columnCount(); ++column)
            if (QWidget *view = tableView_viewForTableColumn(model()->identifierAt(column), row))
                tableView()->setIndexWidget(model()->index(row, column), view);
}

QWidget *ViewBasedFieldSelectionController::tableView_viewForTableColumn(const QString &column, int row)
{
    const int at = model()->columnOf(column.toLatin1().constData());
    if (at < 0)
        return nullptr;
    const QString value = model()->index(row, at).data(Qt::EditRole).toString();
    QWidget *parent = tableView()->viewport();
    QComboBox *control = nullptr;
    if (column == QLatin1String("Fields"))
        control = rowControl(parent, row, opening().source, true, value);
    else if (column == QLatin1String("Orders"))
        control =
            rowControl(parent, row, {QString(), QStringLiteral("ASC"), QStringLiteral("DESC")}, false, value);
    else if (column == QLatin1String("Collates"))
        control = rowControl(parent, row, opening().pg.collations, true, value);
    else if (column == QLatin1String("Nulls"))
        control = rowControl(parent, row, {QString(), QStringLiteral("FIRST"), QStringLiteral("LAST")}, false,
                             value);
    else if (column == QLatin1String("Operator Class Schema"))
        control = rowControl(parent, row, opening().pg.opClassSchemaList, false, value);
    else if (column == QLatin1String("Operator Class")) {
        // A row flagged for its initial refresh gets its classes from the model. Other rows reuse
        // the list kept for them, or one empty item when there is none.
        control = rowControl(parent, row, {QString()}, false, QString());
        // Refilled for the row's schema when the row asks for it.
        if (rows().initialRefreshOpClass.value(row))
            _refreshOperatorClassNamePopupButton(control, row);
        else {
            control->clear();
            control->addItems(rows().opClassList.value(row, {QString()}));
            control->setCurrentIndex(std::max(0, int(control->findText(value))));
        }
    } else if (column == QLatin1String("Operators")) {
        control = rowControl(parent, row, {}, true, value);
        _refreshOperatorComboBox(control, row);
        control->setEditText(value);
    }
    if (!control)
        return nullptr;
    control->setObjectName(QStringLiteral("%1 %2").arg(column).arg(row));
    // Connected only after the control is filled, so the initial value is not stored back. An
    // editable control emits this at each keystroke, so the model follows the typing.
    connect(control, &QComboBox::currentTextChanged, this,
            [this, control, column] { storeValue(control, column); });
    return control;
}

QComboBox *ViewBasedFieldSelectionController::controlAt(const QString &column, int row) const
{
    const int at = model()->columnOf(column.toLatin1().constData());
    if (at < 0)
        return nullptr;
    return qobject_cast<QComboBox *>(tableView()->indexWidget(model()->index(row, at)));
}

void ViewBasedFieldSelectionController::storeValue(QComboBox *control, const QString &column)
{
    const int row = control->property(kRowProperty).toInt();
    const int at = model()->columnOf(column.toLatin1().constData());
    // Stored before the refreshes below, because they ask the model for lists that belong to the
    // row's new value.
    model()->setData(model()->index(row, at), control->currentText(), Qt::EditRole);
    if (column == QLatin1String("Fields") && opening().context.mode == kSelectExcludeFields)
        _refreshOperatorComboBoxAtRow(row);
    else if (column == QLatin1String("Operator Class Schema"))
        _refreshOperatorClassNamePopupButtonAtRow(row);
}

void ViewBasedFieldSelectionController::_refreshOperatorClassNamePopupButtonAtRow(int row)
{
    if (QComboBox *popup = controlAt(QStringLiteral("Operator Class"), row))
        _refreshOperatorClassNamePopupButton(popup, row);
}

void ViewBasedFieldSelectionController::_refreshOperatorClassNamePopupButton(QComboBox *popup, int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    const QString chosen = rows().opClasses.value(row);
    const QStringList classes = model()->operatorClassesOfRow(row);
    // Without the blocker, clear() would reach storeValue and write an empty class over the row's
    // choice.
    const QSignalBlocker quiet(popup);
    popup->clear();
    popup->addItems(classes);
    popup->setCurrentIndex(std::max(0, int(popup->findText(chosen))));
}

void ViewBasedFieldSelectionController::_refreshOperatorComboBoxAtRow(int row)
{
    if (QComboBox *comboBox = controlAt(QStringLiteral("Operators"), row))
        _refreshOperatorComboBox(comboBox, row);
}

void ViewBasedFieldSelectionController::_refreshOperatorComboBox(QComboBox *comboBox, int row)
{
    // Refilling is no choice of the user's.
    const QSignalBlocker quiet(comboBox);
    // Read before clear(), which also empties the edit line. Putting it back afterwards keeps
    // typed text even when the new list does not contain it.
    const QString text = comboBox->currentText();
    comboBox->clear();
    comboBox->addItems(model()->operatorsOfRow(row));
    comboBox->setEditText(text);
}
