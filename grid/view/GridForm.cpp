// The form view: the selected row as one labelled control per grid column, stacked in a scrolling
// container under the records navigation bar. Edits typed into the form take the grid's own edit path.

#include "grid/view/GridForm.h"
#include "grid/CustomTableView.h"
#include "grid/DatetimePicker.h"
#include "grid/FormControls.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/NumberTyping.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h" // the picker header's inline delegate() needs the whole grid type
#include "grid/view/GridFinder.h"
#include "grid/view/GridLargeValues.h"
#include "grid/view/GridPickers.h"

#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFirstRowTop = 5;
constexpr int kLabelLeft = 20;
constexpr int kLabelGap = 28;
constexpr int kRightMargin = 30;
constexpr int kImageWidth = 120;

QString DecodedText(const QByteArray &bytes, SQLConnection *connection)
{
    if (connection) {
        const QString text =
            connection->stringWithCString(bytes.constData(), static_cast<uint64_t>(bytes.size()));
        if (!text.isNull() && (bytes.isEmpty() || !text.isEmpty()))
            return text;
    }
    return QString::fromLatin1(bytes);
}

// Whether typing may change the field in its form control. Text views follow only the read-only flag
// and the field's own flag; text fields also refuse rows joined from several tables, binary values
// outside primitive values and server files (those are chosen with the button).
bool FormControlTakesTyping(const GridFormHost &view, const SQLDatasetField &f, bool textView)
{
    if (view.isReadOnlyGrid() || !f.iseditable)
        return false;
    if (textView)
        return true;
    return !(view.dataset() && view.dataset()->numberOfSourceTablesInDataset() >= 2) &&
           !(f.typeIsBinary() && view.editMode() != 1) && !f.typeIsFile();
}

void ApplyTypingRule(QWidget *control, const GridFormHost &view, const SQLDatasetField &f)
{
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setReadOnly(!FormControlTakesTyping(view, f, false));
        SetNumberTyping(line, f.typeIsNumeric() && view.editMode() != 1);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        text->setReadOnly(!FormControlTakesTyping(view, f, true));
}

} // namespace

void GridForm::ensureFormView()
{
    if (m_formView || !m_view.splitview())
        return;
    m_recordsNavigationView = new QWidget;
    auto *bar = new QHBoxLayout(m_recordsNavigationView);
    bar->setContentsMargins(4, 0, 4, 0);
    const char *names[] = {"firstrow", "previousrow", "nextrow", "lastrow"};
    const char *texts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(m_recordsNavigationView);
        b->setObjectName(QLatin1String(names[i]));
        b->setText(QLatin1String(texts[i]));
        bar->addWidget(b);
        m_rowButtons[i] = b;
    }
    bar->addStretch(1);
    QObject::connect(m_rowButtons[0], &QToolButton::clicked, m_view.gridObject(),
                     [this] { m_view.FirstRow(); });
    QObject::connect(m_rowButtons[1], &QToolButton::clicked, m_view.gridObject(),
                     [this] { m_view.PreviousRow(); });
    QObject::connect(m_rowButtons[2], &QToolButton::clicked, m_view.gridObject(),
                     [this] { m_view.NextRow(); });
    QObject::connect(m_rowButtons[3], &QToolButton::clicked, m_view.gridObject(),
                     [this] { m_view.LastRow(); });
    m_formView = new DBFormView(m_recordsNavigationView);
    m_formView->setObjectName(QStringLiteral("dbformView"));
    // The form takes the grid's place in one pane: the value pane stays the split view's second.
    QWidget *grid = gridPane();
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("gridAndForm"));
    auto *stack = new QVBoxLayout(pane);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const int at = grid ? m_view.splitview()->indexOf(grid) : -1;
    if (at >= 0)
        m_view.splitview()->replaceWidget(at, pane);
    else
        m_view.splitview()->insertWidget(0, pane);
    if (grid)
        stack->addWidget(grid);
    stack->addWidget(m_formView);
    m_gridAndForm = pane;
    m_formView->hide();
    if (grid)
        grid->show();
}

void GridForm::SwitchToFormViewWithAnimation(bool)
{
    ensureFormView();
    if (!m_formView)
        return;
    m_view.endEditing();
    m_view.setGridView(false);
    gridPane()->hide();
    m_formView->show();
    initToForm();
    updateGridAndFormViewButton();
}

void GridForm::SwitchToGridViewWithAnimation(bool)
{
    if (m_formView)
        m_formView->hide();
    m_view.setGridView(true);
    if (m_view.dbgrid()) {
        gridPane()->show();
        m_view.dbgrid()->show();
        m_view.dbgrid()->setFocus();
    }
    updateGridAndFormViewButton();
}

// The grid's part of the split view: the grid, or the row header's container holding it.
QWidget *GridForm::gridPane() const
{
    QWidget *pane = m_view.dbgrid();
    QWidget *top = m_gridAndForm ? m_gridAndForm : m_view.splitview();
    while (pane && pane->parentWidget() && pane->parentWidget() != top)
        pane = pane->parentWidget();
    return pane && pane->parentWidget() == top ? pane : m_view.dbgrid();
}

void GridForm::updateGridAndFormViewButton()
{
    if (m_view.gridViewButton())
        m_view.gridViewButton()->setChecked(m_view.isGridView());
    if (m_view.formViewButton())
        m_view.formViewButton()->setChecked(!m_view.isGridView());
}

void GridForm::setRecordButtonsEnabled(bool first, bool previous, bool next, bool last)
{
    const bool on[] = {first, previous, next, last};
    for (int i = 0; i < 4; ++i)
        if (m_rowButtons[i])
            m_rowButtons[i]->setEnabled(on[i]);
}

void GridForm::initToForm()
{
    ensureFormView();
    if (!m_formView)
        return;
    QScrollArea *container = m_formView->dbFormContainer();
    m_formControls.clear();
    m_dbform = new CustomView;
    m_dbform->setObjectName(QStringLiteral("dbform"));
    m_dbform->setDataSource(m_view.formControlDelegate());
    const QSize content = container->viewport()->size();
    if (m_view.shownColumns().isEmpty()) {
        m_dbform->resize(content);
        container->setWidget(m_dbform); // the old form goes with it
        return;
    }
    const int64_t rows = m_view.numberOfRows();
    if (m_view.selectedRow() < 0 && rows > 0) {
        m_view.tableModel()->reloadData();
        m_view.dbgrid()->selectionModel()->setCurrentIndex(m_view.tableModel()->index(0, 0),
                                                           QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    }
    const int64_t row = m_view.selectedRow();
    setRecordButtonsEnabled(row > 0, row > 0, row >= 0 && row + 1 < rows, row >= 0 && row + 1 < rows);

    const QFont font = Preferences::getSyntaxGridFont(GetPreferencesDictionary());
    m_dbform->setFont(font);
    const int lineHeight = static_cast<int>(DefaultLineHeightForFont(font));
    const QFontMetrics metrics(font);
    // A field is labelled as the grid's header names it (the hidden ROWID column by its own name).
    const auto labelOf = [](const CustomTableColumn &column) {
        return column.title.isEmpty() ? column.identifier : column.title;
    };
    int labelWidth = 0;
    for (int c : m_view.shownColumns())
        labelWidth =
            std::max(labelWidth, metrics.horizontalAdvance(labelOf(m_view.allTableColumns()[c])) + 4);
    const int labelHeight = metrics.height();
    const int controlLeft = labelWidth + kLabelGap;
    const int controlWidth = std::max(40, content.width() - kLabelGap - labelWidth - kRightMargin);
    int y = kFirstRowTop;
    const bool editableGrid = !m_view.isReadOnlyGrid();
    for (int i = 0; i < m_view.shownColumns().size(); ++i) {
        const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[i]];
        const SQLDatasetField &f = *column.field;
        auto *label = new QLabel(labelOf(column), m_dbform);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(kLabelLeft, y, labelWidth, labelHeight);
        FormControlLayout layout = FormControlLayoutForField(
            f, editableGrid && f.iseditable, DatetimePicker::DatetimePickerAvailable(), lineHeight);
        if (editableGrid && f.iseditable && m_view.foreignKeyPickerForColumn(column.identifier))
            layout = FormControlLayoutWithForeignKeyPicker(layout);
        QWidget *control = nullptr;
        QWidget *placed = nullptr;
        switch (layout.kind) {
        case FormControlLayout::Kind::ImageView: {
            auto *image = new SelectableImageView(m_dbform);
            image->setDelegate(m_view.formControlDelegate());
            control = placed = image;
            placed->setGeometry(controlLeft, y, kImageWidth, layout.height);
            break;
        }
        case FormControlLayout::Kind::TextView: {
            auto *text = new SelectableTextView(m_dbform);
            text->setDelegate(m_view.formControlDelegate());
            QObject::connect(text, &QPlainTextEdit::textChanged, m_view.gridObject(), [this, i, text] {
                if (m_fillingForm)
                    return;
                m_view.controlTextDidChange(i);
                m_view.setObjectValue(text->toPlainText(), i, m_view.selectedRow());
                m_view.NotifyEditorToChangeWithData(text->toPlainText());
            });
            control = placed = text;
            break;
        }
        case FormControlLayout::Kind::ComboBox: {
            auto *combo = new SelectableComboBox(m_dbform);
            combo->setDelegate(m_view.formControlDelegate());
            combo->setEditable(true);
            combo->addItems(f.enumValues());
            QObject::connect(combo, &QComboBox::currentTextChanged, m_view.gridObject(),
                             [this, i](const QString &text) {
                                 if (m_fillingForm)
                                     return;
                                 m_view.controlTextDidChange(i);
                                 m_view.setObjectValue(text, i, m_view.selectedRow());
                             });
            control = placed = combo;
            break;
        }
        case FormControlLayout::Kind::TextFieldWithButton: {
            auto *cell = new TextFieldAndButtonCell_formView(QString(), m_dbform);
            cell->setObjectName(column.identifier);
            QObject::connect(cell, &TextFieldAndButtonCell_formView::buttonClicked, m_view.gridObject(),
                             [this, i, picker = layout.button == FormControlLayout::Button::ForeignKey] {
                                 if (picker)
                                     m_view.pickers().chooseForeignValue(i, m_view.selectedRow());
                                 else
                                     m_view.pickers().formButtonClicked(i);
                             });
            control = cell->textField();
            placed = cell;
            break;
        }
        case FormControlLayout::Kind::TextField: {
            auto *field = new SelectableTextField(m_dbform);
            field->setDelegate(m_view.formControlDelegate());
            control = placed = field;
            break;
        }
        }
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            QObject::connect(line, &QLineEdit::textEdited, m_view.gridObject(),
                             [this, i](const QString &text) {
                                 m_view.controlTextDidChange(i);
                                 m_view.NotifyEditorToChangeWithData(text);
                             });
            QObject::connect(line, &QLineEdit::editingFinished, m_view.gridObject(), [this, i, line] {
                if (m_fillingForm || !line->isModified())
                    return;
                line->setModified(false); // handed over once
                m_view.setObjectValue(line->text(), i, m_view.selectedRow());
            });
        }
        ApplyTypingRule(control, m_view, f);
        if (layout.kind != FormControlLayout::Kind::ImageView)
            placed->setGeometry(controlLeft, y, controlWidth, layout.height);
        control->setEnabled(rows > 0);
        m_formControls.append(control);
        y += layout.step;
    }
    m_dbform->resize(content.width(), std::max(y, content.height()));
    container->setWidget(m_dbform);
    // The key view ring: Tab from the last control comes back to the first.
    for (qsizetype i = 0; i + 1 < m_formControls.size(); ++i)
        QWidget::setTabOrder(m_formControls[i], m_formControls[i + 1]);
    if (m_formControls.size() > 1)
        QWidget::setTabOrder(m_formControls.last(), m_formControls.first());
    updateForm();
    makeFormControlAsFirstResponder();
}

// A field hands its value over when it loses the focus; the grid's buttons take none, so a save or a
// move to another row would otherwise go without the value typed last.
void GridForm::commitFormEditing()
{
    if (m_view.isGridView() || m_fillingForm)
        return;
    for (qsizetype i = 0; i < m_formControls.size(); ++i) {
        auto *line = qobject_cast<QLineEdit *>(m_formControls[i]);
        if (!line || !line->isModified() || HoldsUnreadNumber(line))
            continue;
        line->setModified(false);
        m_view.setObjectValue(line->text(), static_cast<int>(i), m_view.selectedRow());
    }
}

void GridForm::updateForm()
{
    if (m_formControls.isEmpty() || m_formControls.size() != m_view.shownColumns().size() ||
        m_view.selectedRow() < 0)
        return;
    m_fillingForm = true;
    const int64_t row = m_view.selectedRow();
    SQLConnection *connection = m_view.dataset() ? m_view.dataset()->connection() : nullptr;
    for (int i = 0; i < m_view.shownColumns().size(); ++i) {
        const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[i]];
        const SQLDatasetField &f = *column.field;
        ApplyTypingRule(m_formControls[i], m_view, f); // primitive values change the rule
        if (m_view.leavesLargeValuesOut() && (f.typeIsBLOB() || f.typeIsOracleCLOB()))
            m_view.largeValues().RetrieveBLOBValueFromDBAtRow(row, f);
        else if (m_view.previewBFile() && f.typeIsFile())
            m_view.RetrieveBFLIEValueFromDBAtRow(row, f);
        else if (IsPartialText(m_view.getRowAtIndex(row).value(column.identifier)))
            m_view.RetrieveValueFromDBAtRow(row, f, false); // a form control holds the whole text
        const QVariantMap values = m_view.getRowAtIndex(row);
        if (!values.contains(column.identifier))
            continue;
        QVariant value = values.value(column.identifier);
        const bool isNull = IsNullValue(value);
        // In primitive mode NULL is a literal the user edits; otherwise the mark is a placeholder, no text.
        const QString nullText = m_view.editMode() == 1 ? QStringLiteral("NULL") : QString();
        const QString placeholder = isNull && m_view.editMode() != 1 ? kGridNullMark : QString();
        QString text;
        if (isNull)
            text = nullText;
        else if (value.userType() == qMetaTypeId<FileObject>())
            text = FileObjectFormatter().stringForObjectValue(value);
        else if (value.userType() == QMetaType::QByteArray)
            text = DecodedText(value.toByteArray(), connection);
        else if (column.numberFormatter && m_view.editMode() != 1) {
            const QString number = CustomNumberFormatter::formattedNumber(value.toString());
            text = number.isNull() ? value.toString() : number;
        } else
            text = value.toString();
        QWidget *control = m_formControls[i];
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            line->setText(text);
            line->setPlaceholderText(placeholder);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            if (combo->lineEdit())
                combo->lineEdit()->setPlaceholderText(placeholder);
            const int at = isNull || m_view.editMode() == 1 ? -1 : combo->findText(text);
            if (at >= 0)
                combo->setCurrentIndex(at);
            else
                combo->setEditText(text);
        } else if (auto *view = qobject_cast<QPlainTextEdit *>(control)) {
            const bool textual =
                value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray;
            // NULL shows its mark as in every other control; other values that are no text show empty.
            view->setPlainText(textual || isNull ? text : QString());
            view->setPlaceholderText(placeholder);
        } else if (auto *image = qobject_cast<QLabel *>(control)) {
            QPixmap pixmap;
            if (value.userType() == QMetaType::QByteArray)
                pixmap.loadFromData(value.toByteArray());
            image->setPixmap(pixmap);
        }
    }
    m_fillingForm = false;
}

void GridForm::makeFormControlAsFirstResponder()
{
    if (m_formControls.isEmpty() || !m_formView || !m_formView->isVisible())
        return;
    if (m_view.finder().focusHitInForm() || m_view.isReadOnlyGrid())
        return;
    m_formControls.first()->setFocus();
    m_view.didClickControl(m_formControls.first());
}

bool GridForm::focusFormControl(int shownColumn, qint64 start, qint64 length)
{
    QWidget *control = m_formControls.value(shownColumn);
    if (!control || !m_formView || !m_formView->isVisible())
        return false;
    control->setFocus();
    m_view.didClickControl(control);
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        const int from = static_cast<int>(std::clamp<qint64>(start, 0, line->text().size()));
        line->setSelection(from, static_cast<int>(std::clamp<qint64>(length, 0, line->text().size() - from)));
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(control)) {
        QTextCursor cursor = text->textCursor();
        const int size = text->document()->characterCount() - 1;
        const int from = static_cast<int>(std::clamp<qint64>(start, 0, size));
        cursor.setPosition(from);
        cursor.setPosition(static_cast<int>(std::clamp<qint64>(from + length, from, size)),
                           QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }
    return true;
}

QWidget *GridForm::searchFormControlFromFirstResponder() const
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *control : m_formControls)
        if (control == focus)
            return control;
    return nullptr;
}

int GridForm::searchTableColumnFromControl(const QWidget *control) const
{
    if (m_formControls.size() != m_view.shownColumns().size())
        return -1;
    return static_cast<int>(m_formControls.indexOf(const_cast<QWidget *>(control)));
}

void GridForm::moveFocusInForm(QWidget *control, bool forward)
{
    auto step = [forward](QWidget *w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    QWidget *to = step(control);
    while (to && to != control && !m_formControls.contains(to))
        to = step(to);
    if (to && m_formControls.contains(to)) {
        to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        m_view.didClickControl(to);
    }
}
