// The form view: the selected row as one labelled control per grid column, stacked in a scrolling
// container under the records navigation bar. Edits typed into the form take the grid's own edit path.

#include "grid/FormControls.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLDatasetView.h"

#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStringDecoder>

namespace {

// Builds one control per shown column, fills the controls from the selected row and sends edits
// back through setObjectValue. Switching to the form creates the pane once, shows it, then has
// initToForm rebuild the controls and updateForm fill them. Entry i of formControls belongs to
// entry i of m_shownColumns, and filling, editing and lookup all rest on that match. The
// fillingForm flag separates text set by the code from text typed by the user.
constexpr int kFirstRowTop = 5;
constexpr int kLabelLeft = 20;
// Counted from the form's left edge together with the label width, so it includes kLabelLeft: a
// label 80 wide spans 20 to 100 and its control starts at 108, leaving 8 pixels between them.
constexpr int kLabelGap = 28;
constexpr int kRightMargin = 30;
constexpr int kImageWidth = 120;

QString DecodedText(const QByteArray &bytes, SQLConnection *connection)
{
    if (connection) {
        const QString text =
            connection->stringWithCString(bytes.constData(), static_cast<uint64_t>(bytes.size()));
        // An empty result for non-empty bytes counts as a failed decoding, just like a null
        // string. Latin-1 then takes over, since it maps each byte to one character and cannot
        // fail: three undecodable bytes still show as three characters.
        if (!text.isNull() && (bytes.isEmpty() || !text.isEmpty()))
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

void SQLDatasetView::ensureFormView()
{
    // The pane is created once and kept. Without a split view nothing is created, which is why
    // callers test formView again after this call.
    if (m_outlets.formView || !m_outlets.splitview)
        return;
    m_outlets.recordsNavigationView = new QWidget;
    auto *bar = new QHBoxLayout(m_outlets.recordsNavigationView);
    bar->setContentsMargins(4, 0, 4, 0);
    const char *names[] = {"firstrow", "previousrow", "nextrow", "lastrow"};
    const char *texts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(m_outlets.recordsNavigationView);
        b->setObjectName(QLatin1String(names[i]));
        b->setText(QLatin1String(texts[i]));
        bar->addWidget(b);
        m_outlets.rowButtons[i] = b;
    }
    bar->addStretch(1);
    // The index of each button is fixed by the names array, and setRecordButtonsEnabled relies on
    // the same order: first, previous, next, last.
    QObject::connect(m_outlets.rowButtons[0], &QToolButton::clicked, this, [this] { FirstRow(); });
    QObject::connect(m_outlets.rowButtons[1], &QToolButton::clicked, this, [this] { PreviousRow(); });
    QObject::connect(m_outlets.rowButtons[2], &QToolButton::clicked, this, [this] { NextRow(); });
    QObject::connect(m_outlets.rowButtons[3], &QToolButton::clicked, this, [this] { LastRow(); });
    m_outlets.formView = new DBFormView(m_outlets.recordsNavigationView);
    m_outlets.formView->setObjectName(QStringLiteral("dbformView"));
    m_outlets.splitview->insertWidget(0, m_outlets.formView);
    m_outlets.formView->hide();
}

void SQLDatasetView::SwitchToFormViewWithAnimation(bool)
{
    ensureFormView();
    if (!m_outlets.formView)
        return;
    // Cell editing ends before the grid is hidden and before the form reads the row.
    endEditing();
    m_isGridView = false;
    gridPane()->hide();
    // The pane must be shown before initToForm runs: the layout is computed from the viewport
    // size, and makeFormControlAsFirstResponder gives no focus while the pane is not visible.
    m_outlets.formView->show();
    initToForm();
    updateGridAndFormViewButton();
}

void SQLDatasetView::SwitchToGridViewWithAnimation(bool)
{
    if (m_outlets.formView)
        m_outlets.formView->hide();
    m_isGridView = true;
    if (m_outlets.dbgrid) {
        gridPane()->show();
        m_outlets.dbgrid->show();
        m_outlets.dbgrid->setFocus();
    }
    updateGridAndFormViewButton();
}

// The grid's part of the split view: the grid, or the row header's container holding it.
QWidget *SQLDatasetView::gridPane() const
{
    QWidget *pane = m_outlets.dbgrid;
    // Climbs from the grid to the ancestor that is a direct child of the splitter, because hiding
    // the grid alone would leave its container taking up space. If no ancestor sits in the
    // splitter, the grid itself is returned.
    while (pane && pane->parentWidget() && pane->parentWidget() != m_outlets.splitview)
        pane = pane->parentWidget();
    return pane && pane->parentWidget() == m_outlets.splitview ? pane : m_outlets.dbgrid;
}

void SQLDatasetView::updateGridAndFormViewButton()
{
    if (m_outlets.gridViewButton)
        m_outlets.gridViewButton->setChecked(m_isGridView);
    if (m_outlets.formViewButton)
        m_outlets.formViewButton->setChecked(!m_isGridView);
}

void SQLDatasetView::setRecordButtonsEnabled(bool first, bool previous, bool next, bool last)
{
    const bool on[] = {first, previous, next, last};
    for (int i = 0; i < 4; ++i)
        if (m_outlets.rowButtons[i])
            m_outlets.rowButtons[i]->setEnabled(on[i]);
}

void SQLDatasetView::initToForm()
{
    ensureFormView();
    if (!m_outlets.formView)
        return;
    QScrollArea *container = m_outlets.formView->dbFormContainer();
    // The list holds plain pointers to children of the old form, which setWidget deletes later on.
    // Emptying it first keeps it from pointing at deleted controls, and makes updateForm return at
    // once if it is reached during the rebuild.
    m_outlets.formControls.clear();
    m_outlets.dbform = new CustomView;
    m_outlets.dbform->setObjectName(QStringLiteral("dbform"));
    m_outlets.dbform->setDataSource(this);
    const QSize content = container->viewport()->size();
    if (m_shownColumns.isEmpty()) {
        m_outlets.dbform->resize(content);
        container->setWidget(m_outlets.dbform); // the old form goes with it
        return;
    }
    const int64_t rows = numberOfRows();
    // The form needs a current row to show, so the first one is selected when there is none. With
    // no rows at all the controls are still built, but disabled further down.
    if (selectedRow() < 0 && rows > 0) {
        m_outlets.model->reloadData();
        m_outlets.dbgrid->selectionModel()->setCurrentIndex(
            m_outlets.model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int64_t row = selectedRow();
    // With 3 rows, row 0 enables next and last only, row 1 enables all four, and row 2 enables
    // first and previous only, since 2 + 1 is not below 3. A negative row disables all of them.
    setRecordButtonsEnabled(row > 0, row > 0, row >= 0 && row + 1 < rows, row >= 0 && row + 1 < rows);

    const QFont font = m_outlets.dbgrid->font();
    const QFontMetrics metrics(font);
    int labelWidth = 0;
    for (int c : m_shownColumns)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(m_allTableColumns[c].identifier) + 4);
    const int labelHeight = metrics.height();
    const int controlLeft = labelWidth + kLabelGap;
    // In a viewport 400 wide with labels of 80, the controls get 400 - 28 - 80 - 30 = 262 pixels.
    // The floor of 40 keeps them usable in a very narrow pane, where the form then becomes wider
    // than the space left for it.
    const int controlWidth = std::max(40, content.width() - kLabelGap - labelWidth - kRightMargin);
    int y = kFirstRowTop;
    const bool editableGrid = !isReadOnlyGrid();
    for (int i = 0; i < m_shownColumns.size(); ++i) {
        const CustomTableColumn &column = m_allTableColumns[m_shownColumns[i]];
        const SQLDatasetField &f = *column.field;
        auto *label = new QLabel(column.identifier, m_outlets.dbform);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(kLabelLeft, y, labelWidth, labelHeight);
        FormControlLayout layout = FormControlLayoutForField(f, editableGrid && f.iseditable, false, 0);
        if (editableGrid && f.iseditable && foreignKeyPickerForColumn(column.identifier))
            layout = FormControlLayoutWithForeignKeyPicker(layout);
        // The control is what gets filled, focused and listed in formControls, while placed is
        // what gets the geometry. They differ for a field with a button, where the text field
        // inside the cell is the control and the whole cell is placed.
        QWidget *control = nullptr;
        QWidget *placed = nullptr;
        switch (layout.kind) {
        case FormControlLayout::Kind::ImageView: {
            auto *image = new SelectableImageView(m_outlets.dbform);
            image->setDelegate(this);
            control = placed = image;
            placed->setGeometry(controlLeft, y, kImageWidth, layout.height);
            break;
        }
        case FormControlLayout::Kind::TextView: {
            auto *text = new SelectableTextView(m_outlets.dbform);
            text->setDelegate(this);
            // textChanged is also emitted by setPlainText, so the flag must be tested or filling
            // the form would write the shown text back to the row. Each change made by the user is
            // stored at once, unlike in the line edits, which store when editing finishes.
            QObject::connect(text, &QPlainTextEdit::textChanged, this, [this, i, text] {
                if (m_outlets.fillingForm)
                    return;
                controlTextDidChange(i);
                setObjectValue(text->toPlainText(), i, selectedRow());
                NotifyEditorToChangeWithData(text->toPlainText());
            });
            control = placed = text;
            break;
        }
        case FormControlLayout::Kind::ComboBox: {
            auto *combo = new SelectableComboBox(m_outlets.dbform);
            combo->setDelegate(this);
            combo->setEditable(true);
            // The items go in before the signal is connected: adding to an empty combo box selects
            // its first item, which would otherwise reach the handler as a change of text.
            combo->addItems(f.enumValues());
            QObject::connect(combo, &QComboBox::currentTextChanged, this, [this, i](const QString &text) {
                if (m_outlets.fillingForm)
                    return;
                controlTextDidChange(i);
                setObjectValue(text, i, selectedRow());
            });
            control = placed = combo;
            break;
        }
        case FormControlLayout::Kind::TextFieldWithButton: {
            auto *cell = new TextFieldAndButtonCell_formView(QString(), m_outlets.dbform);
            cell->setObjectName(column.identifier);
            // The picker choice is copied into the handler because layout is local to this pass of
            // the loop and is gone by the time the button is clicked.
            QObject::connect(cell, &TextFieldAndButtonCell_formView::buttonClicked, this,
                             [this, i, picker = layout.button == FormControlLayout::Button::ForeignKey] {
                                 if (picker)
                                     m_pickers.chooseForeignValue(i, selectedRow());
                                 else
                                     m_pickers.formButtonClicked(i);
                             });
            control = cell->textField();
            placed = cell;
            break;
        }
        case FormControlLayout::Kind::TextField: {
            auto *field = new SelectableTextField(m_outlets.dbform);
            field->setDelegate(this);
            control = placed = field;
            break;
        }
        }
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            // textEdited is emitted for typing but not for setText, so this handler needs no test
            // of fillingForm.
            QObject::connect(line, &QLineEdit::textEdited, this, [this, i](const QString &text) {
                controlTextDidChange(i);
                NotifyEditorToChangeWithData(text);
            });
            QObject::connect(line, &QLineEdit::editingFinished, this, [this, i, line] {
                // editingFinished also comes when the focus merely leaves the field. setText
                // clears the modified state, so tabbing through an untouched field stores nothing,
                // and a placeholder such as "[Null]" is not written as a value.
                if (!m_outlets.fillingForm && line->isModified())
                    setObjectValue(line->text(), i, selectedRow());
            });
        }
        if (layout.kind != FormControlLayout::Kind::ImageView)
            placed->setGeometry(controlLeft, y, controlWidth, layout.height);
        control->setEnabled(rows > 0);
        // One control is appended per column, in column order; skipping a column here would shift
        // the later ones against m_shownColumns.
        m_outlets.formControls.append(control);
        y += layout.step;
    }
    // The form is at least as tall as the viewport: rows ending at 155 in a viewport of 400 give
    // 400, while rows ending at 900 give 900 and the container scrolls.
    m_outlets.dbform->resize(content.width(), std::max(y, content.height()));
    container->setWidget(m_outlets.dbform);
    // The key view ring: Tab from the last control comes back to the first.
    for (qsizetype i = 0; i + 1 < m_outlets.formControls.size(); ++i)
        QWidget::setTabOrder(m_outlets.formControls[i], m_outlets.formControls[i + 1]);
    if (m_outlets.formControls.size() > 1)
        QWidget::setTabOrder(m_outlets.formControls.last(), m_outlets.formControls.first());
    updateForm();
    makeFormControlAsFirstResponder();
}

void SQLDatasetView::updateForm()
{
    // A count that differs from the shown columns means the controls were built for another set of
    // columns, so nothing is filled until initToForm has run again. Without a selected row the
    // controls keep what they show.
    if (m_outlets.formControls.isEmpty() || m_outlets.formControls.size() != m_shownColumns.size() ||
        selectedRow() < 0)
        return;
    // Stays set for the whole loop, whose body has no early return. One added there would leave
    // the flag set, and later edits in text views and combo boxes would be dropped silently.
    m_outlets.fillingForm = true;
    const int64_t row = selectedRow();
    SQLConnection *connection = m_dataset ? m_dataset->connection() : nullptr;
    for (int i = 0; i < m_shownColumns.size(); ++i) {
        const CustomTableColumn &column = m_allTableColumns[m_shownColumns[i]];
        const SQLDatasetField &f = *column.field;
        // Values that the grid holds back or holds in part are fetched before the row is read. The
        // row is therefore read inside the loop, after the fetch, and not once ahead of it.
        if (leavesLargeValuesOut() && (f.typeIsBLOB() || f.typeIsOracleCLOB()))
            RetrieveBLOBValueFromDBAtRow(row, f);
        else if (m_display.previewbfile && f.typeIsFile())
            RetrieveBFLIEValueFromDBAtRow(row, f);
        else if (IsPartialText(getRowAtIndex(row).value(column.identifier)))
            RetrieveValueFromDBAtRow(row, f); // a form control holds the whole text
        const QVariantMap values = getRowAtIndex(row);
        // A column missing from the row is not the same as a null value: its control is left as it
        // was.
        if (!values.contains(column.identifier))
            continue;
        QVariant value = values.value(column.identifier);
        const bool isNull = IsNullValue(value);
        const QString nullText = m_editMode == 1 ? QStringLiteral("NULL") : QStringLiteral("[Null]");
        QString text;
        if (isNull)
            text = nullText;
        else if (value.userType() == qMetaTypeId<FileObject>())
            text = FileObjectFormatter().stringForObjectValue(value);
        else if (value.userType() == QMetaType::QByteArray)
            text = DecodedText(value.toByteArray(), connection);
        else if (column.numberFormatter && m_editMode != 1) {
            // A null result means the value could not be formatted, and the plain text is shown
            // instead. Edit mode 1 skips this formatting altogether.
            const QString number = CustomNumberFormatter::formattedNumber(value.toString());
            text = number.isNull() ? value.toString() : number;
        } else
            text = value.toString();
        QWidget *control = m_outlets.formControls[i];
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            line->setText(text);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A null skips the lookup, so its placeholder cannot match a list entry of the same
            // spelling. With the items "a" and "b", the value "b" selects index 1, while "c" is
            // not found and goes in as edit text.
            const int at = isNull || m_editMode == 1 ? -1 : combo->findText(text);
            if (at >= 0)
                combo->setCurrentIndex(at);
            else
                combo->setEditText(text);
        } else if (auto *view = qobject_cast<QPlainTextEdit *>(control)) {
            const bool textual =
                value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray;
            // Nulls and values other than strings and byte arrays leave the text view empty,
            // without the null placeholder that the other text controls show.
            view->setPlainText(textual && !isNull ? text : QString());
        } else if (auto *image = qobject_cast<QLabel *>(control)) {
            QPixmap pixmap;
            if (value.userType() == QMetaType::QByteArray)
                pixmap.loadFromData(value.toByteArray());
            // When the value is no byte array or cannot be loaded as an image, the pixmap stays
            // null, and setting it clears the picture of the row shown before.
            image->setPixmap(pixmap);
        }
    }
    m_outlets.fillingForm = false;
}

void SQLDatasetView::makeFormControlAsFirstResponder()
{
    if (m_outlets.formControls.isEmpty() || isReadOnlyGrid() || !m_outlets.formView ||
        !m_outlets.formView->isVisible())
        return;
    m_outlets.formControls.first()->setFocus();
    didClickControl(m_outlets.formControls.first());
}

QWidget *SQLDatasetView::searchFormControlFromFirstResponder() const
{
    QWidget *focus = QApplication::focusWidget();
    // For a field with a button the list holds the inner text field, so focus there is found, but
    // focus on the button gives null.
    for (QWidget *control : m_outlets.formControls)
        if (control == focus)
            return control;
    return nullptr;
}

int SQLDatasetView::searchTableColumnFromControl(const QWidget *control) const
{
    // The result is a position among the shown columns, not in m_allTableColumns. It is -1 for an
    // unknown control, and also while the form does not match the columns.
    if (m_outlets.formControls.size() != m_shownColumns.size())
        return -1;
    return static_cast<int>(m_outlets.formControls.indexOf(const_cast<QWidget *>(control)));
}

// Besides clicks, this serves focus moves made by the code, so that scrolling the control into
// view and refreshing the editor pane go together with each of them.
bool SQLDatasetView::didClickControl(QWidget *control)
{
    if (m_outlets.dbform && m_outlets.formView)
        m_outlets.formView->dbFormContainer()->ensureWidgetVisible(control);
    m_editorPane.refreshEditorForFormControl(control);
    return true;
}

// Tab and Shift-Tab from a multi-line text or image control follow the form's key view ring.
void SQLDatasetView::moveFocusInForm(QWidget *control, bool forward)
{
    auto step = [forward](QWidget *w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    QWidget *to = step(control);
    // The window's focus chain also runs through labels, buttons and widgets outside the form, so
    // the walk skips to the next listed control. It stops on coming back to the start, so a form
    // with a single control gives the focus to that control again.
    while (to && to != control && !m_outlets.formControls.contains(to))
        to = step(to);
    if (to && m_outlets.formControls.contains(to)) {
        to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        didClickControl(to);
    }
}

bool SQLDatasetView::pressTabForControl(QWidget *control)
{
    moveFocusInForm(control, true);
    return true;
}

bool SQLDatasetView::pressShiftAndTabForControl(QWidget *control)
{
    moveFocusInForm(control, false);
    return true;
}
