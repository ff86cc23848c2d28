/*
 * Shows the selected cell's value in a pane under the grid and carries edits back into the grid's
 * row. A value enters through EditorRefreshWithData, is converted by ModifyEditingData to the form
 * its column needs, and goes to the viewer now in the split view. An edit made in a viewer returns
 * through EditorDidChangeWithData and reaches the row in storeInRow, provided that row is still
 * selected. Editor owns the viewers and swaps them as the split view's second widget, while a
 * resize rule attached to the split view keeps the pane's height. Factories have to be set before
 * an Editor is constructed, because its constructor asks for them once.
 */
#include "grid/Editor.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "grid/GridRules.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "platform/Alert.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NullValue.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QResizeEvent>
#include <QSplitter>
#include <algorithm>

namespace {

Hook<EditorViewerFactory> g_imageViewer("EditorImageViewer");
Hook<EditorViewerFactory> g_textViewer("EditorTextViewer");
Hook<EditorViewerFactory> g_hexViewer("EditorHexViewer");

// Returns null for a kind outside the three viewers, including kEditorNone and
// kEditorDynamicColumn, so SetEditorViewerFactory ignores such kinds.
Hook<EditorViewerFactory> *viewerFactory(int kind)
{
    switch (kind) {
    case kEditorImage:
        return &g_imageViewer;
    case kEditorText:
        return &g_textViewer;
    case kEditorHex:
        return &g_hexViewer;
    default:
        return nullptr;
    }
}

bool isBytes(const QVariant &v)
{
    return v.userType() == QMetaType::QByteArray;
}

bool isFile(const QVariant &v)
{
    return v.userType() == qMetaTypeId<FileObject>();
}

// Null has two forms here: an invalid QVariant, which the pane holds and gives its viewers for an
// empty cell, and the grid's null marker, which storeInRow puts into the row. Both have to count
// as null wherever a value crosses between the two.
bool isNull(const QVariant &v)
{
    return !v.isValid() || IsNullValue(v);
}

} // namespace

// The height is kept as a dynamic property on the view itself, so it lasts while the view is
// outside the split view.
constexpr char kPaneHeightProperty[] = "korvanePaneHeight";

// Sizes the pane once the split view is laid out, then shares each change of the split view's height
// between the grid and the pane as the grid's rule says.
class EditorSplitResizeRule : public QObject
{
public:
    // The split view is the QObject parent, so the rule is destroyed with it and the event filter
    // never outlives what it watches.
    explicit EditorSplitResizeRule(QSplitter *split) : QObject(split)
    {
        split->installEventFilter(this);
        // A drag of the divider stops at the pane's smallest height; the grid above may shrink to nothing.
        connect(split, &QSplitter::splitterMoved, this, [split] {
            const QList<int> sizes = split->sizes();
            if (sizes.size() != 2 || sizes[1] >= kEditorPaneMinHeight ||
                sizes[0] + sizes[1] < kEditorPaneMinHeight)
                return;
            // The sum of the two heights stays the same; what the pane gains comes from the grid.
            // setSizes does not emit splitterMoved, so this handler does not call itself again.
            split->setSizes({sizes[0] + sizes[1] - kEditorPaneMinHeight, kEditorPaneMinHeight});
        });
    }
    // A height waiting to be applied once the split view is shown; a negative value means none is
    // waiting.
    int pendingPaneHeight = -1;

protected:
    // Returns false on every path, so the split view still handles the event itself. Nothing is
    // shared out unless both the grid and a pane are present.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *split = static_cast<QSplitter *>(object);
        if ((event->type() != QEvent::Resize && event->type() != QEvent::Show) || split->count() != 2)
            return false;
        const int total = split->height() - split->handleWidth();
        if (pendingPaneHeight >= 0) {
            if (event->type() == QEvent::Show || split->isVisible()) {
                // The pane gets its wanted height as far as there is room. With a height of 505
                // and a 5 pixel handle, total is 500, and a pending 200 gives 300 and 200; with a
                // total of 150 the pane takes all 150 and the grid 0.
                const int pane = std::min(pendingPaneHeight, std::max(total, 0));
                split->setSizes({std::max(total - pane, 0), pane});
                pendingPaneHeight = -1;
            }
            return false;
        }
        // A filter runs before the split view lays itself out for the new height, so these are
        // still the sizes from before the resize, which matches the old height passed on below.
        const QList<int> old = split->sizes();
        if (event->type() != QEvent::Resize || !split->isVisible() || old.size() != 2)
            return false;
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A first resize has no earlier height to share the change from.
        if (resize->oldSize().height() <= 0)
            return false;
        const PaneHeights panes = ResizeGridAndEditorPanes(old[0], old[1], resize->oldSize().height(),
                                                           resize->size().height(), split->handleWidth());
        split->setSizes({std::max(panes.upper, 0), std::max(panes.lower, 0)});
        return false;
    }
};

void SetEditorViewerFactory(int kind, EditorViewerFactory factory)
{
    if (Hook<EditorViewerFactory> *hook = viewerFactory(kind))
        hook->set(std::move(factory));
}

// The column's kind picks the branch, and the value's own type then decides whether it is kept,
// converted or dropped. A number meant for a binary column, for instance, comes back invalid,
// while a column of none of the listed kinds gets its value back unchanged.
QVariant ModifyEditingData(const QVariant &value, const SQLDatasetField &field, uint64_t encoding)
{
    if (isNull(value))
        return QVariant();
    if (field.typeIsBinary() || field.typeIsBLOB()) {
        if (isBytes(value))
            return value;
        if (value.userType() == QMetaType::QString) {
            uint64_t length = 0;
            // The reported length decides how many bytes are taken, so zero bytes inside the text
            // do not cut the result short.
            const QByteArray bytes = cStringFromString(value.toString(), encoding, &length);
            return QByteArray(bytes.constData(), static_cast<qsizetype>(length));
        }
        return QVariant();
    }
    if (field.typeIsCharacters() || field.typeIsNTY()) {
        if (value.userType() == QMetaType::QString)
            return value;
        if (isBytes(value)) {
            const QByteArray bytes = value.toByteArray();
            return stringFromCString(bytes.constData(), static_cast<uint64_t>(bytes.size()), encoding);
        }
        return QVariant();
    }
    if (field.typeIsFile())
        return isBytes(value) || isFile(value) ? value : QVariant();
    return value;
}

// The encoding is read once here and used for every later conversion. Without a grid it falls back
// to 4.
EditorSynchronization::EditorSynchronization(Editor *editor, SQLDatasetView *grid)
    : m_editor(editor), m_datasetView(grid), m_encoding(grid ? grid->encoding() : 4)
{
}

bool EditorSynchronization::isBinaryFamily() const
{
    return m_editingField &&
           (m_editingField->typeIsBinary() || m_editingField->typeIsBLOB() || m_editingField->typeIsFile());
}

// Guards the writes into the row and the file actions: the grid's setter works on its current row,
// so an edit arriving after the selection moved would otherwise land in another row.
bool EditorSynchronization::rowStillSelected() const
{
    return m_datasetView && m_editingRow >= 0 && m_datasetView->selectedRow() == m_editingRow;
}

void EditorSynchronization::showInCurrentViewer()
{
    if (EditorControllerProtocol *viewer = m_editor->getCurrentEditor())
        viewer->setResource(m_editingData, m_editingField, m_editingRange);
}

// The field has to be set before the conversion, which depends on it. With no field the value is
// held as it came.
void EditorSynchronization::EditorRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                                  const QString &columnIdentifier, int64_t row, qint64 start,
                                                  qint64 length)
{
    m_editingData = isNull(value) ? QVariant() : value;
    m_editingField = field;
    m_editingColumn = columnIdentifier;
    m_editingRow = row;
    m_editingRange = CellRange{start, length};
    if (m_editingField)
        m_editingData = ModifyEditingData(m_editingData, *m_editingField, m_encoding);
    showInCurrentViewer();
}

// File columns are left out here, since they do not change through typed edits. The grid's state
// moves from browsing to editing before the value is stored.
void EditorSynchronization::EditorDidChangeWithData(const QVariant &value, EditorControllerProtocol *source)
{
    if (!m_editingField || !m_datasetView)
        return;
    const SQLDatasetField &f = *m_editingField;
    if (!f.typeIsCharacters() && !f.typeIsBinary() && !f.typeIsBLOB() && !f.typeIsNTY())
        return;
    // A non-null large-object value coming from the grid (no source) is not taken over, except for
    // Oracle RAW columns; a null still passes and clears the pane.
    if (!source && f.typeIsBLOB() && !isNull(value) && !f.typeIsOracleRAW())
        return;
    if (m_datasetView->state() == kGridBrowse)
        m_datasetView->UpdateState(kGridEdit);
    m_editingData = ModifyEditingData(isNull(value) ? QVariant() : value, f, m_encoding);
    SynchronizeDataFrom(source);
}

// Needs a field and a grid, which the callers have checked. The field's edited flag and new value
// are set along with the row's value, so that both tell the same story, and then whichever view is
// showing, table or form, is refreshed.
void EditorSynchronization::storeInRow(const QVariant &value)
{
    SQLDatasetField &f = *m_editingField;
    f.edited = true;
    f.newvalue = isNull(value) ? KNullValue() : value;
    f.editing = false;
    m_datasetView->dataSource().setCurrentRowValue(m_editingColumn, f.newvalue);
    if (auto *view = m_datasetView->dbgrid()) {
        view->unhighlightLastRange();
        view->viewport()->update();
        // The row header marks edited rows.
        if (RowSelectionAuxController *header = view->rowSelectionAuxController();
            header && header->rowHeader())
            header->rowHeader()->viewport()->update();
    }
    if (!m_datasetView->isGridView())
        m_datasetView->updateForm();
}

// Data flows away from where it changed: a change from the grid goes to the viewer, and a change
// from the viewer goes to the row. The viewer being typed in is not handed its own text again. A
// source that is no longer the shown viewer is ignored.
void EditorSynchronization::SynchronizeDataFrom(EditorControllerProtocol *source)
{
    if (!source) {
        showInCurrentViewer();
        return;
    }
    if (source != m_editor->getCurrentEditor() || !rowStillSelected())
        return; // the selection moved on: no row changes
    storeInRow(m_editingData);
    // The find bar's matches follow the typed text.
    if (m_editingData.isValid() && !isNull(m_editingData) && !isBytes(m_editingData))
        m_datasetView->UpdateSearchInfo(
            m_editingData, std::max(0, m_datasetView->finder().positionOfIdentifier(m_editingColumn)),
            m_editingRow);
}

// Forgets the cell as well as clearing the viewers. With the row at -1, rowStillSelected is false,
// so a late edit or file action changes nothing. EditorCancel, by contrast, clears only the
// viewers and keeps the held cell.
void EditorSynchronization::EditorEndEditing()
{
    m_editingData = QVariant();
    m_editingField.reset();
    m_editingColumn.clear();
    m_editingRow = -1;
    m_editingRange = CellRange{0, 0};
    ClearAllContent();
}

void EditorSynchronization::EditorCancel()
{
    ClearAllContent();
}

// Takes the value from the row, not from the held data. *error is set only when writing the file
// fails; the other false results leave it alone, so a caller can tell that there was simply
// nothing to write.
bool EditorSynchronization::EditorBinarySave(const QString &path, QString *error)
{
    if (!isBinaryFamily() || !rowStillSelected())
        return false;
    QVariant value = m_datasetView->getCurrentRow().value(m_editingColumn);
    if (isFile(value)) {
        FileObject file = value.value<FileObject>();
        // A file with status 0 has its contents fetched first, and the viewer is shown the result.
        // Only status 1 afterwards leads on to the write.
        if (file.status() == 0) {
            file.retieveFileDataUsingConnection(m_datasetView->dataset()->connection());
            value = QVariant::fromValue(file);
            if (EditorControllerProtocol *viewer = m_editor->getCurrentEditor())
                viewer->setResource(value, m_editingField, m_editingRange);
        }
        if (file.status() != 1)
            return false;
        value = file.fileData();
    }
    if (!isBytes(value))
        return false;
    QString failure;
    if (!GridLargeValues::saveLargeValueToFile(value.toByteArray(), path, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

// Returns as soon as the panel is open; chosen runs later, if a file is picked. The guarded
// pointer becomes null when the grid is destroyed, and the choice is then dropped.
void EditorSynchronization::openFilePanel(int acceptMode, const std::function<void(const QString &)> &chosen)
{
    auto *panel = new QFileDialog(m_datasetView->callbackViewWindow());
    panel->setAcceptMode(static_cast<QFileDialog::AcceptMode>(acceptMode));
    if (acceptMode == QFileDialog::AcceptOpen)
        panel->setFileMode(QFileDialog::ExistingFile);
    MakeSheet(panel);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SQLDatasetView> grid(m_datasetView);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [grid, chosen](const QString &path) {
        if (grid)
            chosen(path);
    });
    panel->open();
}

void EditorSynchronization::EditorBinarySave()
{
    if (!isBinaryFamily() || !rowStillSelected())
        return;
    openFilePanel(QFileDialog::AcceptSave, [this](const QString &path) {
        QString error;
        if (!EditorBinarySave(path, &error) && !error.isEmpty())
            m_datasetView->showQueryError(error);
    });
}

void EditorSynchronization::EditorBinaryLoad()
{
    if (!m_editingField || !rowStillSelected())
        return;
    if (m_editingField->typeIsFile()) {
        // The path is unused for a server file, so no panel is opened.
        EditorBinaryLoadFile(QString());
        return;
    }
    if (!m_editingField->typeIsBinary() && !m_editingField->typeIsBLOB())
        return;
    openFilePanel(QFileDialog::AcceptOpen, [this](const QString &path) { EditorBinaryLoadFile(path); });
}

bool EditorSynchronization::EditorBinaryLoadFile(const QString &path)
{
    // Checked again although EditorBinaryLoad has done so, because the selection can change
    // between opening the panel and the choice.
    if (!m_editingField || !rowStillSelected())
        return false;
    if (m_editingField->typeIsFile()) {
        QVariant value = m_datasetView->getCurrentRow().value(m_editingColumn);
        if (!isFile(value))
            return false;
        FileObject file = value.value<FileObject>();
        // Fetching the contents is not an edit: storeInRow is not called, so the field is not
        // marked as edited.
        file.retieveFileDataUsingConnection(m_datasetView->dataset()->connection());
        value = QVariant::fromValue(file);
        if (EditorControllerProtocol *viewer = m_editor->getCurrentEditor())
            viewer->setResource(value, m_editingField, m_editingRange);
        return true;
    }
    if (!m_editingField->typeIsBinary() && !m_editingField->typeIsBLOB())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        auto *box =
            NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                     Localized(QStringLiteral("error")), QStringLiteral("Failed to read the specified file"),
                     QMessageBox::NoButton, m_datasetView->callbackViewWindow());
        box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        box->open();
        return false;
    }
    const QByteArray bytes = file.readAll();
    storeInRow(bytes);
    if (EditorControllerProtocol *viewer = m_editor->getCurrentEditor())
        viewer->setResource(bytes, m_editingField, m_editingRange);
    // The bytes are held without ModifyEditingData, as a binary or large-object column takes them
    // unchanged.
    m_editingData = bytes;
    if (m_datasetView->state() == kGridBrowse)
        m_datasetView->UpdateState(kGridEdit);
    return true;
}

void EditorSynchronization::EditorBinaryClear()
{
    if (!isBinaryFamily() || !rowStillSelected())
        return;
    storeInRow(KNullValue());
    if (EditorControllerProtocol *viewer = m_editor->getCurrentEditor())
        viewer->setResource(KNullValue(), m_editingField, m_editingRange);
    if (m_datasetView->state() == kGridBrowse)
        m_datasetView->UpdateState(kGridEdit);
}

void EditorSynchronization::ClearAllContent()
{
    // Goes through all kinds and not just the shown one, so that no hidden viewer keeps the
    // previous cell's value.
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind) {
        if (EditorControllerProtocol *viewer = m_editor->viewer(kind)) {
            viewer->setResource(QVariant());
            viewer->displayMessageForInvalidInput();
        }
    }
}

// Needed after each swap, because refreshes reach only the viewer on show; one just brought in has
// not been given the current value.
void EditorSynchronization::EditorButtonViewDidChange()
{
    ClearAllContent();
    showInCurrentViewer();
}

Editor::Editor(QSplitter *splitView, SQLDatasetView *grid, bool withEmptyTextEditor)
    : m_splitView(splitView), m_datasetView(grid), m_syn(this, grid)
{
    const uint64_t encoding = grid ? grid->encoding() : 4;
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind) {
        const EditorViewerFactory factory = viewerFactory(kind)->get();
        if (factory)
            m_viewers[kind] = factory(this, encoding, withEmptyTextEditor);
    }
    // Works this early because the viewers were created above and m_syn needs only the Editor
    // pointer it was constructed with.
    m_syn.ClearAllContent();
    if (splitView)
        m_resizeRule = new EditorSplitResizeRule(splitView); // owned by the split view
}

Editor::~Editor()
{
    // The pane's view belongs to its viewer, not to the split view.
    for (auto &viewer : m_viewers)
        if (viewer && viewer->getMainView())
            viewer->getMainView()->setParent(nullptr);
}

EditorControllerProtocol *Editor::viewer(int kind) const
{
    return kind >= kEditorImage && kind <= kEditorHex ? m_viewers[kind].get() : nullptr;
}

void Editor::swapViewer(int kind)
{
    if (EditorControllerProtocol *v = viewer(kind))
        swapViewerWithViewer(v->getMainView());
}

void Editor::swapViewerWithViewer(QWidget *view)
{
    QSplitter *split = m_splitView;
    // Widget 0 is the grid and widget 1 the pane; any other arrangement is left untouched.
    if (!split || !view || split->count() < 1 || split->count() > 2)
        return;
    // A view leaving the pane keeps the height it had there: out of the split view Qt lays it out
    // anew (down to nothing), and the next showing is to give it its old height back.
    const auto leave = [split](QWidget *leaving) {
        // Read before hide(), since a hidden widget's size in a splitter is reported as 0.
        if (const int height = split->sizes().value(1); height > 0)
            leaving->setProperty(kPaneHeightProperty, height);
        leaving->hide();
        leaving->setParent(nullptr);
    };
    if (split->count() == 2 && split->widget(1) == view) {
        leave(view);
        return;
    }
    if (split->count() == 2)
        leave(split->widget(1));
    const int kept = view->property(kPaneHeightProperty).toInt();
    const int height = kept > 0 ? kept : view->height();
    if (split->count() == 2)
        split->replaceWidget(1, view);
    else
        split->addWidget(view);
    view->show();
    // Has to follow the insertion: the current viewer is found by looking at the split view's
    // second widget.
    m_syn.EditorButtonViewDidChange();
    const int total = split->height() - split->handleWidth();
    const int paneHeight = std::min(height, std::max(total, 0));
    split->setSizes({std::max(total - paneHeight, 0), paneHeight});
    // A split view not laid out yet gets its sizes when it shows.
    if (m_resizeRule)
        m_resizeRule->pendingPaneHeight = split->isVisible() ? -1 : height;
}

EditorControllerProtocol *Editor::getCurrentEditor() const
{
    const int kind = getCurrentEditorEnum();
    return kind >= 0 ? m_viewers[kind].get() : nullptr;
}

// The shown kind is worked out from the split view each time, so no separate record can fall out
// of step. A pane view that belongs to none of the viewers gives kEditorNone, and getCurrentEditor
// then returns null.
int Editor::getCurrentEditorEnum() const
{
    if (!m_splitView || m_splitView->count() != 2)
        return kEditorNone;
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        if (m_viewers[kind] && m_viewers[kind]->getMainView() == m_splitView->widget(1))
            return kind;
    return kEditorNone;
}

bool Editor::isReadOnly(const SQLDatasetField *field) const
{
    if (!m_datasetView || !field)
        return true;
    // Rows drawn from two or more source tables are read-only, whatever the field itself allows.
    if (m_datasetView->dataset() && m_datasetView->dataset()->numberOfSourceTablesInDataset() >= 2)
        return true;
    return m_datasetView->isReadOnlyGrid() || !field->iseditable;
}
