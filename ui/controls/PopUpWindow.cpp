/*
 * Provides a frameless window that closes on Escape and, if its delegate agrees, on Return or on
 * losing activation, and uses it to edit a line field's text in a larger editor. One shared editor
 * moves from window to window, while a delegate made for each window copies edits back to its
 * field. On closing, the delegate is told first, so that it can take the editor out before the
 * window is deleted.
 */
#include "ui/controls/PopUpWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

PopUpWindow::PopUpWindow(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void PopUpWindow::keyPressEvent(QKeyEvent *event)
{
    for (const QChar c : event->text()) {
        if (c == QChar(13) && m_delegate && m_delegate->windowShouldCloseOnReturnKey(this)) {
            close();
            return;
        }
        if (c == QChar(27)) {
            close();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool PopUpWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // isVisible() keeps a window that is already hidden from being closed again. Without a
    // delegate, losing activation closes it.
    if (event->type() == QEvent::WindowDeactivate && isVisible() &&
        (!m_delegate || m_delegate->windowShouldCloseOnResignKey(this)))
        close();
    return handled;
}

void PopUpWindow::closeEvent(QCloseEvent *event)
{
    if (m_delegate) {
        PopUpWindowDelegate *delegate = m_delegate;
        // Cleared before the call, so the delegate hears of the closing once even if another close
        // event follows.
        m_delegate = nullptr;
        delegate->windowWillClose(this);
    }
    QWidget::closeEvent(event);
}

MultilineEditorPopUpDelegate::MultilineEditorPopUpDelegate(QLineEdit *textField, QPlainTextEdit *textEditor,
                                                           bool initiallyDirty)
    : m_textField(textField), m_textEditor(textEditor), m_dirty(initiallyDirty)
{
    connect(textEditor, &QPlainTextEdit::textChanged, this, &MultilineEditorPopUpDelegate::textDidChange);
}

void MultilineEditorPopUpDelegate::textDidChange()
{
    m_dirty = true;
    // The field's own listeners learn of the edit as if it were typed there.
    if (m_textField && m_textEditor) {
        m_textField->setText(m_textEditor->toPlainText());
        emit m_textField->textEdited(m_textField->text());
    }
}

void MultilineEditorPopUpDelegate::windowWillClose(PopUpWindow *window)
{
    if (m_textEditor) {
        // deleteLater below takes effect only later, so the connection is cut here to keep further
        // edits from reaching this field.
        disconnect(m_textEditor, nullptr, this, nullptr);
        // The shared editor outlives the window that showed it.
        if (m_textEditor->window() == window) {
            // Reached only if no newer pop-up has taken over the editor.
            m_textEditor->hide();
            m_textEditor->setParent(nullptr);
        }
    }
    deleteLater();
}

namespace {

// One editor serves every pop-up, one at a time; it outlives the windows it is shown in.
QPlainTextEdit *SharedPopUpEditor()
{
    // A QPointer turns null if the editor is deleted, and the next call then makes a new one.
    static QPointer<QPlainTextEdit> editor;
    if (!editor) {
        editor = new QPlainTextEdit;
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return editor;
}

} // namespace

PopUpWindow *PopUpMultilineEditorForTextField(QLineEdit *textField)
{
    QPlainTextEdit *editor = SharedPopUpEditor();
    auto *window = new PopUpWindow(textField->window());
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    editor->show();
    const int lineHeight = QFontMetrics(QApplication::font()).lineSpacing();
    window->resize(textField->width(), 6 * lineHeight);
    window->move(textField->mapToGlobal(QPoint(0, textField->height())));
    {
        // Loading the field's text is not an edit. Unblocked, it would reach the delegate of an
        // earlier pop-up that is still open and overwrite that one's field.
        const QSignalBlocker quiet(editor);
        editor->setPlainText(textField->text());
    }
    auto *delegate = new MultilineEditorPopUpDelegate(textField, editor, false);
    window->setDelegate(delegate);
    window->show();
    window->raise();
    window->activateWindow();
    editor->setFocus();
    return window;
}
