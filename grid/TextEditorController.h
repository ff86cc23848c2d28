#pragma once

// The text and image viewers of the cell value pane. The text viewer shows a value as text in the
// SQL editor view and reports every edit; the image viewer shows a picture with its size, takes a
// new one by drop or paste, and offers Load, Save and Clear. Main thread only.

#include "grid/Editor.h"

#include <QLabel>
#include <QPointer>

class KRVQueryEditor;
class QPushButton;

class TextEditorController : public QObject, public EditorControllerProtocol
{
    Q_OBJECT
public:
    // With an empty message the viewer shows nothing where it would show "noseltextblobbfile".
    TextEditorController(Editor *editor, uint64_t encoding, bool emptyInvalidInputMessage = false);
    ~TextEditorController() override;

    QWidget *getMainView() override;
    void setResource(const QVariant &value) override;
    void setResource(const QVariant &value, const DatasetFieldRef &field, const CellRange &range) override;
    void displayMessageForInvalidInput() override;
    void setEditable(bool editable) override;
    void setControllerEditable(bool editable) { m_controllerEditable = editable; }

    QString getString() const;
    // Shows the text without reporting a change.
    void setString(const QString &text);
    KRVQueryEditor *textView() const { return m_textView; }

private:
    void _setResource(const QVariant &value, const SQLDatasetField *field);
    void textDidChange();
    void setupTextEditorMenu();

    Editor *m_editor;
    QPointer<QWidget> m_mainView;
    KRVQueryEditor *m_textView = nullptr;
    bool m_controllerEditable = true;
    bool m_settingText = false;
    uint64_t m_encoding;
    QString m_invalidInputMessage;
};

// The private clipboard type under which the image view keeps a picture's own bytes.
extern const QString ImageEditorViewImageDataType;

class ImageEditorView : public QLabel
{
    Q_OBJECT
public:
    explicit ImageEditorView(QWidget *parent = nullptr);
    // Keeps the bytes and shows the picture they make (nothing when they are none or no picture).
    void setImageData(const QByteArray &bytes);
    const QByteArray &imageData() const { return m_imageData; }
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

public slots:
    // Slots: the window's Edit menu calls the focused widget's copy, cut and paste by name.
    void copy();
    void cut();
    void paste();

signals:
    // The user put a picture in or cut it (empty bytes).
    void imageDataSet(const QByteArray &bytes);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();

    QByteArray m_imageData;
    QPixmap m_picture;
    bool m_editable = false;
};

class ImageEditorController : public QObject, public EditorControllerProtocol
{
    Q_OBJECT
public:
    explicit ImageEditorController(Editor *editor);
    ~ImageEditorController() override;

    QWidget *getMainView() override;
    void setResource(const QVariant &value) override;
    void setResource(const QVariant &value, const DatasetFieldRef &field, const CellRange &range) override;
    void displayMessageForInvalidInput() override;
    void setEditable(bool editable) override;

    ImageEditorView *imageView() const { return m_imageView; }
    QLabel *imageText() const { return m_imageText; }
    QPushButton *loadButton() const { return m_loadButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *clearButton() const { return m_clearButton; }

    void BinaryLoadButton();
    void BinarySaveButton();
    void BinaryClearButton();

private:
    void imageEditorViewSetImageData(const QByteArray &bytes);

    Editor *m_editor;
    QPointer<QWidget> m_mainView;
    ImageEditorView *m_imageView = nullptr;
    QLabel *m_imageText = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_clearButton = nullptr;
};
