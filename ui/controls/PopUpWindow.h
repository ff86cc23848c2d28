#pragma once

// A title-less window that takes the keyboard and closes on Escape, on Return when its delegate
// agrees, and when it stops being the active window unless its delegate objects; and the pop-up
// multi-line editor of a text field built on it.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class PopUpWindow;

class PopUpWindowDelegate
{
public:
    virtual ~PopUpWindowDelegate() = default;
    virtual bool windowShouldCloseOnReturnKey(PopUpWindow *) { return false; }
    virtual bool windowShouldCloseOnResignKey(PopUpWindow *) { return true; }
    virtual void windowWillClose(PopUpWindow *) {}
};

class PopUpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PopUpWindow(QWidget *parent = nullptr);
    PopUpWindowDelegate *delegate() const { return m_delegate; }
    void setDelegate(PopUpWindowDelegate *delegate) { m_delegate = delegate; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PopUpWindowDelegate *m_delegate = nullptr;
};

// Keeps the field in step with the pop-up's text; owns itself until its window closes.
class MultilineEditorPopUpDelegate : public QObject, public PopUpWindowDelegate
{
    Q_OBJECT
public:
    MultilineEditorPopUpDelegate(QLineEdit *textField, QPlainTextEdit *textEditor, bool initiallyDirty);
    bool isDirty() const { return m_dirty; }
    void windowWillClose(PopUpWindow *window) override;

private:
    void textDidChange();

    QPointer<QLineEdit> m_textField;
    QPointer<QPlainTextEdit> m_textEditor;
    bool m_dirty;
};

// Opens the multi-line editor under the field (as wide as it, six lines high) and answers it.
PopUpWindow *PopUpMultilineEditorForTextField(QLineEdit *textField);
