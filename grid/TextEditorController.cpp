#include "grid/TextEditorController.h"
#include "grid/EditorViewers.h"

#include "access/FileObject.h"
#include "access/SQLEncoding.h"
#include "grid/HexEditorController.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

const QString ImageEditorViewImageDataType = QStringLiteral("ImageEditorViewImageDataType");

namespace {

// The one local file a drag or the clipboard names; empty unless it names exactly one.
QString singleFileName(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return QString();
    return mime->urls().first().toLocalFile();
}

bool readWhole(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

bool isTextFamily(const SQLDatasetField &f)
{
    return f.typeIsCharacters() || f.typeIsBinary() || f.typeIsBLOB() || f.typeIsFile() || f.typeIsNTY() ||
           f.typeIsGeometry();
}

bool isPictureFamily(const SQLDatasetField &f)
{
    return f.typeIsBinary() || f.typeIsBLOB() || f.typeIsFile();
}

} // namespace

TextEditorController::TextEditorController(Editor *editor, uint64_t encoding, bool emptyInvalidInputMessage)
    : m_editor(editor), m_encoding(encoding),
      m_invalidInputMessage(emptyInvalidInputMessage ? QString() : Localized("noseltextblobbfile"))
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(2, 2, 96, 86);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    m_textView = new KRVQueryEditor(frame);
    layout->addWidget(m_textView);
    m_mainView = frame;
    m_textView->setEditable(false);
    setupTextEditorMenu();
    connect(m_textView->scintillaView(), &QsciScintilla::textChanged, this, [this] {
        if (!m_settingText)
            textDidChange();
    });
}

TextEditorController::~TextEditorController()
{
    delete m_mainView.data();
}

QWidget *TextEditorController::getMainView()
{
    return m_mainView;
}

void TextEditorController::setupTextEditorMenu()
{
    auto *menu = new QMenu(m_textView);
    auto add = [this, menu](const char *key, KRVEditorAction action) {
        QAction *item = menu->addAction(Localized(key));
        item->setData(static_cast<int>(action));
        connect(item, &QAction::triggered, m_textView,
                [this, action, item] { m_textView->menuAction(action, item); });
        return item;
    };
    add("searchingoogle", KRVEditorAction::SearchInGoogle);
    add("searchinonlinedoc", KRVEditorAction::SearchInOnlineDoc);
    menu->addSeparator();
    add("undo", KRVEditorAction::Undo);
    add("redo", KRVEditorAction::Redo);
    menu->addSeparator();
    add("selectAll", KRVEditorAction::SelectAll);
    add("cut", KRVEditorAction::Cut);
    add("copy", KRVEditorAction::Copy);
    QAction *quotes = menu->addMenu(m_textView->copyWithQuotesMenu());
    quotes->setText(Localized("copywithquotes"));
    quotes->setData(static_cast<int>(KRVEditorAction::CopyWithQuotes));
    add("paste", KRVEditorAction::Paste);
    menu->addSeparator();
    add("wordwrap", KRVEditorAction::WordWrap)->setCheckable(true);
    menu->addSeparator();
    QAction *languages = menu->addMenu(m_textView->languagesMenu());
    languages->setText(Localized("languages"));
    languages->setData(static_cast<int>(KRVEditorAction::Languages));
    connect(menu, &QMenu::aboutToShow, m_textView, [this, menu] {
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                item->setEnabled(m_textView->validateMenuItem(item));
    });
    m_textView->setContextMenu(menu);
}

void TextEditorController::setResource(const QVariant &value)
{
    _setResource(value, nullptr);
}

void TextEditorController::setResource(const QVariant &value, const DatasetFieldRef &field,
                                       const CellRange &range)
{
    if (!field || !isTextFamily(*field)) {
        displayMessageForInvalidInput();
        return;
    }
    _setResource(value, field.get());
    if (!range.isNone())
        m_textView->setSelectedRange(
            KorvaneRange{static_cast<intptr_t>(range.location), static_cast<intptr_t>(range.length)});
}

void TextEditorController::_setResource(const QVariant &value, const SQLDatasetField *field)
{
    QString text;
    auto decode = [this](const QByteArray &bytes) {
        return stringFromCString(bytes.constData(), static_cast<uint64_t>(bytes.size()), m_encoding);
    };
    if (value.userType() == QMetaType::QString)
        text = value.toString();
    else if (value.userType() == QMetaType::QByteArray)
        text = decode(value.toByteArray());
    else if (value.userType() == qMetaTypeId<FileObject>())
        text = decode(value.value<FileObject>().fileData());
    else if (value.isValid())
        return; // a value of another kind leaves the viewer as it is
    const bool editable =
        m_controllerEditable && !m_editor->isReadOnly(field) && !(field && field->typeIsFile());
    m_textView->setEditable(editable);
    setString(text);
}

void TextEditorController::displayMessageForInvalidInput()
{
    m_textView->setEditable(true);
    setString(m_invalidInputMessage);
    m_textView->clearAllStyle();
    m_textView->setEditable(false);
}

void TextEditorController::setEditable(bool editable)
{
    m_textView->setEditable(editable);
}

QString TextEditorController::getString() const
{
    return m_textView->string();
}

void TextEditorController::setString(const QString &text)
{
    m_settingText = true;
    m_textView->setString(text); // also empties the undo history
    m_settingText = false;
}

void TextEditorController::textDidChange()
{
    m_editor->getEditorSynchronization()->EditorDidChangeWithData(getString(), this);
}

ImageEditorView::ImageEditorView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::StyledPanel);
}

void ImageEditorView::setImageData(const QByteArray &bytes)
{
    m_imageData = bytes;
    m_picture = QPixmap();
    if (!bytes.isEmpty())
        m_picture.loadFromData(bytes);
    showScaled();
}

void ImageEditorView::showScaled()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // Shrunk to fit, never enlarged.
    const QSize fit = m_picture.size().boundedTo(contentsRect().size());
    setPixmap(m_picture.size() == fit ? m_picture
                                      : m_picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ImageEditorView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void ImageEditorView::setEditable(bool editable)
{
    m_editable = editable;
    setAcceptDrops(editable);
}

void ImageEditorView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_editable && !singleFileName(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageEditorView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_editable && !singleFileName(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageEditorView::dropEvent(QDropEvent *event)
{
    QByteArray bytes;
    if (!m_editable || !readWhole(singleFileName(event->mimeData()), &bytes)) {
        event->ignore();
        return;
    }
    setImageData(bytes);
    emit imageDataSet(bytes);
    event->acceptProposedAction();
}

void ImageEditorView::copy()
{
    if (m_imageData.isEmpty()) {
        QApplication::beep();
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(ImageEditorViewImageDataType, m_imageData);
    if (!m_picture.isNull()) {
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        if (m_picture.toImage().save(&buffer, "TIFF"))
            mime->setData(QStringLiteral("image/tiff"), tiff);
        else
            mime->setImageData(m_picture.toImage());
    }
    QApplication::clipboard()->setMimeData(mime);
}

void ImageEditorView::cut()
{
    if (m_imageData.isEmpty()) {
        QApplication::beep();
        return;
    }
    copy();
    setImageData(QByteArray());
    emit imageDataSet(QByteArray());
}

void ImageEditorView::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QByteArray bytes;
    if (mime && mime->hasFormat(ImageEditorViewImageDataType))
        bytes = mime->data(ImageEditorViewImageDataType);
    else if (!readWhole(singleFileName(mime), &bytes))
        bytes.clear();
    if (bytes.isEmpty()) {
        QApplication::beep();
        return;
    }
    setImageData(bytes);
    emit imageDataSet(bytes);
}

void ImageEditorView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (m_editable && event == QKeySequence::Cut)
        cut();
    else if (m_editable && event == QKeySequence::Paste)
        paste();
    else
        QLabel::keyPressEvent(event);
}

ImageEditorController::ImageEditorController(Editor *editor) : m_editor(editor)
{
    auto *main = new QWidget;
    main->setGeometry(2, 2, 96, 86);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(2, 2, 2, 2);
    m_imageView = new ImageEditorView(main);
    layout->addWidget(m_imageView, 1);
    auto *bar = new QHBoxLayout;
    m_imageText = new QLabel(main);
    m_imageText->setTextFormat(Qt::PlainText);
    bar->addWidget(m_imageText, 1);
    m_loadButton = new QPushButton(Localized("load"), main);
    m_saveButton = new QPushButton(Localized("save"), main);
    m_clearButton = new QPushButton(Localized("clear"), main);
    for (QPushButton *b : {m_loadButton, m_saveButton, m_clearButton})
        bar->addWidget(b);
    layout->addLayout(bar);
    m_mainView = main;
    connect(m_loadButton, &QPushButton::clicked, this, &ImageEditorController::BinaryLoadButton);
    connect(m_saveButton, &QPushButton::clicked, this, &ImageEditorController::BinarySaveButton);
    connect(m_clearButton, &QPushButton::clicked, this, &ImageEditorController::BinaryClearButton);
    connect(m_imageView, &ImageEditorView::imageDataSet, this,
            &ImageEditorController::imageEditorViewSetImageData);
    setEditable(false);
}

ImageEditorController::~ImageEditorController()
{
    delete m_mainView.data();
}

QWidget *ImageEditorController::getMainView()
{
    return m_mainView;
}

void ImageEditorController::setResource(const QVariant &value, const DatasetFieldRef &field,
                                        const CellRange &)
{
    if (!field || !isPictureFamily(*field)) {
        displayMessageForInvalidInput();
        return;
    }
    setResource(value);
    setEditable(!m_editor->isReadOnly(field.get()));
}

void ImageEditorController::setResource(const QVariant &value)
{
    auto size = [](qint64 count) { return Localized("sizebytes").arg(static_cast<quint64>(count)); };
    if (value.userType() == QMetaType::QByteArray) {
        m_imageText->setText(size(value.toByteArray().size()));
        m_imageView->setImageData(value.toByteArray());
        return;
    }
    m_imageView->setImageData(QByteArray());
    if (value.userType() != qMetaTypeId<FileObject>()) {
        m_imageText->setText(size(0));
        return;
    }
    const FileObject file = value.value<FileObject>();
    switch (file.status()) {
    case 1:
        m_imageText->setText(size(file.fileData().size()));
        m_imageView->setImageData(file.fileData());
        break;
    case 2:
        m_imageText->setText(Localized("filenotexists"));
        break;
    case 0:
        m_imageText->setText(Localized("filenotfetched"));
        break;
    default:
        m_imageText->clear();
        break;
    }
}

void ImageEditorController::displayMessageForInvalidInput()
{
    m_imageText->setText(Localized("noselblobbfile"));
    m_imageView->setImageData(QByteArray());
    setEditable(false);
}

void ImageEditorController::setEditable(bool editable)
{
    m_imageView->setEditable(editable);
    for (QPushButton *b : {m_loadButton, m_saveButton, m_clearButton})
        b->setEnabled(editable);
}

void ImageEditorController::BinaryLoadButton()
{
    m_editor->getEditorSynchronization()->EditorBinaryLoad();
}

void ImageEditorController::BinarySaveButton()
{
    m_editor->getEditorSynchronization()->EditorBinarySave();
}

void ImageEditorController::BinaryClearButton()
{
    m_editor->getEditorSynchronization()->EditorBinaryClear();
}

void ImageEditorController::imageEditorViewSetImageData(const QByteArray &bytes)
{
    setResource(bytes);
    m_editor->getEditorSynchronization()->EditorDidChangeWithData(
        bytes.isEmpty() ? QVariant() : QVariant(bytes), this);
}

void InstallEditorViewers()
{
    SetEditorViewerFactory(kEditorImage, [](Editor *editor, uint64_t, bool) {
        return std::make_unique<ImageEditorController>(editor);
    });
    SetEditorViewerFactory(kEditorText, [](Editor *editor, uint64_t encoding, bool emptyTextEditor) {
        return std::make_unique<TextEditorController>(editor, encoding, emptyTextEditor);
    });
    SetEditorViewerFactory(kEditorHex, [](Editor *editor, uint64_t encoding, bool) {
        return std::make_unique<HexEditorController>(editor, encoding);
    });
}
