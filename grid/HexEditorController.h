#pragma once

// The hex viewer of the cell value pane: the current cell's bytes in three columns (offsets, bytes
// in hexadecimal, bytes as text), edited by typing hexadecimal digits or text, deleting, pasting and
// dropping. Every edit goes to the pane's synchronisation, which writes it into the grid's row.
// Main thread only.

#include "grid/Editor.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QUndoStack>

class QLabel;
class HexEditorController;

// The column texts, the position conversions and the half-typed byte of the hex and text columns.
class HexEditorDelegate
{
public:
    static constexpr qint64 kBytesPerRow = 16;

    // "%08lX:" per line of 16 bytes, lines joined by line ends; nothing for no bytes.
    static QString offsetRepresentation(const QByteArray &bytes);
    // Three characters per byte: two digits and a blank, "|" after every 4th byte of a line but the
    // last, a line end after the last byte of every line but the last.
    static QString hexRepresentation(const QByteArray &bytes);
    // Hex column text back to bytes: every three characters give the byte of their digit pair.
    static QByteArray hexToAscii(const QString &hex);

    static CellRange byteRangeFromHexRange(const CellRange &range);
    static CellRange hexRangeFromByteRange(const CellRange &range);
    // A proposed selection of the hex column moved onto whole bytes.
    static CellRange adjustedHexSelection(const CellRange &proposed);
    // The selection of the other column that mirrors a new one.
    static CellRange asciiSelectionForHex(const CellRange &hex);
    static CellRange hexSelectionForAscii(const CellRange &ascii);

    bool editedLow = false;
    qint64 editedLowLoc = 0;
};

// One of the three columns; only the hex and text columns take edits.
class HexTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit HexTextView(QWidget *parent = nullptr);
    void registerController(HexEditorController *controller) { m_controller = controller; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent *event) override;
    // A press on the selection starts a drag of it once the mouse moves; the column runs the drag so
    // that a move out of the viewer takes the bytes away through the controller, never from the text.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    HexEditorController *m_controller = nullptr;
    bool m_dragPending = false;
    QPoint m_dragStart;
};

class HexEditorController : public QObject, public EditorControllerProtocol
{
    Q_OBJECT
public:
    HexEditorController(Editor *editor, uint64_t encoding);
    ~HexEditorController() override;

    QWidget *getMainView() override;
    void setResource(const QVariant &value) override;
    void setResource(const QVariant &value, const DatasetFieldRef &field, const CellRange &range) override;
    void displayMessageForInvalidInput() override;
    void setEditable(bool editable) override;

    const QByteArray &data() const { return m_resource; }
    qint64 bytesPerRow() const { return HexEditorDelegate::kBytesPerRow; }
    // The bytes decoded in the viewer's encoding (ISO Latin-1 when they do not decode).
    QString stringWithRange(const CellRange &bytes) const;
    void modifyResource(const QByteArray &bytes, bool needNotification);

    HexTextView *offsetView() const { return m_offset; }
    HexTextView *hexView() const { return m_hex; }
    HexTextView *asciiView() const { return m_ascii; }
    QLabel *alertField() const { return m_alert; }
    HexEditorDelegate &delegate() { return m_delegate; }
    bool isEditable() const { return m_editable; }

    // The selection of a column as a byte range; null for the offset column.
    CellRange byteSelection(const HexTextView *view) const;
    // The byte offset of a position in the text column (its characters stand for their bytes).
    qint64 byteOfAsciiPosition(qint64 position) const;
    void selectBytes(const CellRange &bytes);

    // Edits of a column, each one undo step (the commands of HexTextView).
    void insertText(HexTextView *view, const QString &text);
    void deleteBackward(HexTextView *view);
    void deleteForward(HexTextView *view);
    void clear(HexTextView *view);
    void copy(HexTextView *view);
    void cut(HexTextView *view);
    enum class PasteForm { Text, Hex, Unicode };
    void paste(HexTextView *view, PasteForm form);
    // A drop at a byte position; the text is hex column text when fromHex.
    void dropText(HexTextView *view, const QString &text, bool fromHex, bool fromThisViewer,
                  qint64 bytePosition);
    // Undo and redo of the edits of the shown value; successive edits are one step.
    void undo();
    void redo();
    bool canUndo() const;
    QUndoStack *undoManager() const { return m_undoManager; }
    // The range a drag from one of the columns started with (none outside a drag).
    CellRange draggedBytes;
    // A drag from the column has ended with the action its target took: a move out of the viewer
    // removes the dragged bytes (a drop on this viewer has moved them already).
    void dragEnded(HexTextView *view, Qt::DropAction action);

    // Bytes R of the shown bytes replaced by E: display, synchronisation, caret, undo.
    void editData(const CellRange &range, const QByteArray &bytes);

private:
    friend class HexEditCommand;
    bool acceptsEdit(HexTextView *view) const;
    void refreshData();
    void applySelectionFrom(QPlainTextEdit *view);
    // Positions of the text column are characters, each standing for its bytes.
    QList<qint64> asciiOffsetsOf(const QString &text) const;
    CellRange bytesOfAscii(const CellRange &chars) const;
    CellRange asciiOfBytes(const CellRange &bytes) const;
    // Bytes R replaced by E, shown and synchronised, the caret after them; answers the bytes R held.
    QByteArray replace(const CellRange &range, const QByteArray &bytes);
    void layoutColumns();
    bool eventFilter(QObject *object, QEvent *event) override;

    Editor *m_editor;
    HexEditorDelegate m_delegate;
    QPointer<QWidget> m_mainView;
    HexTextView *m_offset = nullptr;
    HexTextView *m_hex = nullptr;
    HexTextView *m_ascii = nullptr;
    QLabel *m_alert = nullptr;
    QByteArray m_resource;
    QList<qint64> m_asciiOffsets{0}; // the byte offset of each text column position
    uint64_t m_encoding;
    bool m_hasFont = true;
    bool m_editable = false;
    bool m_mirroring = false;
    QUndoStack *m_undoManager;
};
