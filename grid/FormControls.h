#pragma once

// The small controls the grid's form view is made of: each click reports the clicked control to the
// grid controller (so the value editor follows the focus), Tab and Shift-Tab leave multi-line text
// and image controls, Escape in the form cancels the pending edit, and a text field can carry a "…"
// button that opens a picker. DBFormView stacks the records navigation bar over a scrolling container.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

// What the controls call on the grid controller; false: it does not answer that call.
class FormControlDelegate
{
public:
    virtual ~FormControlDelegate() = default;
    virtual bool didClickControl(QWidget *control)
    {
        (void)control;
        return false;
    }
    virtual bool pressTabForControl(QWidget *control)
    {
        (void)control;
        return false;
    }
    virtual bool pressShiftAndTabForControl(QWidget *control)
    {
        (void)control;
        return false;
    }
    virtual void Cancel() {}
};

// The form's content view: Escape cancels the edit and still goes on to the standard handling; Tab
// and Shift-Tab in one of its fields go to the data source, which moves along the form's controls.
class CustomView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomView(QWidget *parent = nullptr) : QWidget(parent) {}
    FormControlDelegate *dataSource() const { return m_dataSource; }
    void setDataSource(FormControlDelegate *source) { m_dataSource = source; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FormControlDelegate *m_dataSource = nullptr;
};

// A control that reports each click to the grid controller before its standard handling.
template <class Control> class ClickReporting : public Control
{
public:
    using Control::Control;
    void setDelegate(FormControlDelegate *delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_delegate)
            m_delegate->didClickControl(this);
        Control::mousePressEvent(event);
    }
    FormControlDelegate *m_delegate = nullptr;
};

using SelectableTextField = ClickReporting<QLineEdit>;
using SelectableComboBox = ClickReporting<QComboBox>;

// Multi-line text: Tab and Shift-Tab go to the delegate when it takes them, else they are typed.
// Focused and editable, its frame is drawn as a focused line edit's, so the focus shows in it too.
class SelectableTextView : public ClickReporting<QPlainTextEdit>
{
public:
    using ClickReporting::ClickReporting;

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

// An image control that takes the focus, draws its focus ring and leaves on Tab.
class SelectableImageView : public ClickReporting<QLabel>
{
public:
    explicit SelectableImageView(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A text field with a "…" button at its right edge; the button opens a picker.
class TextFieldAndButtonCell_formView : public QWidget
{
    Q_OBJECT
public:
    explicit TextFieldAndButtonCell_formView(const QString &text, QWidget *parent = nullptr);
    QLineEdit *textField() const { return m_text; }
    QToolButton *buttonCell() const { return m_button; }

signals:
    void buttonClicked();

private:
    QLineEdit *m_text;
    QToolButton *m_button;
};

// The records navigation bar (24 points, on top) over the scrolling form container.
class DBFormView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int recordsNavigationViewHeight() { return 24; }
    explicit DBFormView(QWidget *recordsNavigationView = nullptr, QWidget *parent = nullptr);
    QScrollArea *dbFormContainer() const { return m_dbFormContainer; }
    QWidget *recordsNavigationView() const { return m_recordsNavigationView; }
    void setRecordsNavigationView(QWidget *view);
    // What fills the space under the bar: the container, or a view wrapping it (the column list).
    QWidget *contentView() const { return m_content; }
    void setContentView(QWidget *view);
    void tile();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *m_dbFormContainer;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_recordsNavigationView;
};
