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
#include <vector>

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

private:
    HexEditorController *m_controller = nullptr;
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
    void undo();
    void redo();
    bool canUndo() const { return !m_undo.empty(); }
    // The range a drag from one of the columns started with (none outside a drag).
    CellRange draggedBytes;

    // Bytes R of the shown bytes replaced by E: display, synchronisation, caret, undo.
    void editData(const CellRange &range, const QByteArray &bytes);

private:
    struct Step
    {
        qint64 location;
        QByteArray bytes;   // what the step puts back
        qint64 replacedLen; // how many bytes it replaces
    };
    bool acceptsEdit(HexTextView *view) const;
    void refreshData();
    void applySelectionFrom(QPlainTextEdit *view);
    void replace(const CellRange &range, const QByteArray &bytes, std::vector<Step> *inverse);
    void replayStep(std::vector<Step> *from, std::vector<Step> *inverse);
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
    uint64_t m_encoding;
    bool m_hasFont = true;
    bool m_editable = false;
    bool m_mirroring = false;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};
