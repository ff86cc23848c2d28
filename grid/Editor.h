#pragma once

// The cell value pane below a grid: one of three viewers (image, text, hex) swapped into the grid's
// split view, showing the current cell's value at full size, and the synchronisation that brings the
// value into its column's form and writes edits made in a viewer back into the grid's row.
// Viewers are made by one factory per kind (installed by the program); a kind without a factory has
// no viewer. Main thread only.

#include "grid/CellMarks.h"
#include "grid/DatasetFieldRef.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class QSplitter;
class QWidget;
class Editor;
class EditorSplitResizeRule;
class SQLDatasetView;

// What every viewer answers. An invalid value is none (clears the viewer).
class EditorControllerProtocol
{
public:
    virtual ~EditorControllerProtocol() = default;
    virtual QWidget *getMainView() = 0;
    virtual void setResource(const QVariant &value) = 0;
    virtual void setResource(const QVariant &value, const DatasetFieldRef &field, const CellRange &range) = 0;
    virtual void displayMessageForInvalidInput() = 0;
    virtual void setEditable(bool editable) = 0;
};

enum EditorKind : int {
    kEditorNone = -1,
    kEditorImage = 0,
    kEditorText = 1,
    kEditorHex = 2,
    kEditorDynamicColumn = 3
};

using EditorViewerFactory = std::function<std::unique_ptr<EditorControllerProtocol>(
    Editor *editor, uint64_t encoding, bool emptyTextEditor)>;
void SetEditorViewerFactory(int kind, EditorViewerFactory factory);

// The held value in the form its column needs: bytes for binary and large-object columns (text
// becomes its bytes), text for character and object-type columns (bytes are decoded), bytes or a
// server file for file columns; other kinds of values are dropped (invalid). NULL is invalid.
QVariant ModifyEditingData(const QVariant &value, const SQLDatasetField &field, uint64_t encoding);

class EditorSynchronization
{
public:
    EditorSynchronization(Editor *editor, SQLDatasetView *grid);

    void EditorRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                               const QString &columnIdentifier, int64_t row, qint64 start, qint64 length);
    // source: the viewer the change came from, null for the grid.
    void EditorDidChangeWithData(const QVariant &value, EditorControllerProtocol *source);
    void EditorEndEditing();
    void EditorCancel();
    // The image viewer's Load: an open panel, then EditorBinaryLoadFile with the chosen file.
    void EditorBinaryLoad();
    // Reads the file into the cell (a failure is shown as a sheet and changes nothing); a server file
    // column reads its own file from the server instead. False when nothing changed.
    bool EditorBinaryLoadFile(const QString &path);
    // The image viewer's Save: a save panel, then the bytes are written there; a failure is shown.
    void EditorBinarySave();
    // Writes the cell's bytes to path (through a temporary file); false with *error on failure.
    bool EditorBinarySave(const QString &path, QString *error);
    void EditorBinaryClear();
    void ClearAllContent();
    void ClearData() { m_editingData = QVariant(); }
    void EditorButtonViewDidChange();

    const QVariant &editingData() const { return m_editingData; }
    int64_t editingRow() const { return m_editingRow; }
    const QString &editingColumn() const { return m_editingColumn; }

private:
    bool isBinaryFamily() const;
    bool rowStillSelected() const;
    void storeInRow(const QVariant &value);
    void showInCurrentViewer();
    void SynchronizeDataFrom(EditorControllerProtocol *source);
    // A window-modal file panel on the grid's window; chosen runs while the grid lives.
    void openFilePanel(int acceptMode, const std::function<void(const QString &)> &chosen);

    Editor *m_editor;
    SQLDatasetView *m_datasetView;
    uint64_t m_encoding;
    QVariant m_editingData;
    DatasetFieldRef m_editingField;
    QString m_editingColumn;
    int64_t m_editingRow = -1;
    CellRange m_editingRange;
};

class Editor
{
public:
    Editor(QSplitter *splitView, SQLDatasetView *grid, bool withEmptyTextEditor = false);
    ~Editor();

    // Kinds 0-2 show or hide that viewer; other kinds change nothing.
    void swapViewer(int kind);
    // Shows the view in the pane below the grid, replacing what is there, or hides it when shown.
    void swapViewerWithViewer(QWidget *view);
    EditorControllerProtocol *getCurrentEditor() const;
    int getCurrentEditorEnum() const;
    EditorControllerProtocol *viewer(int kind) const;
    EditorSynchronization *getEditorSynchronization() { return &m_syn; }
    bool isReadOnly(const SQLDatasetField *field) const;
    bool isWordWrap() const { return true; }

private:
    QPointer<QSplitter> m_splitView;
    SQLDatasetView *m_datasetView;
    std::unique_ptr<EditorControllerProtocol> m_viewers[3];
    EditorSynchronization m_syn;
    QPointer<EditorSplitResizeRule> m_resizeRule;
};
