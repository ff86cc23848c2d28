#pragma once

// A text field with a companion control (the button that opens the long-text editor): the companion
// is enabled with the field and disappears (0 x 0) with a collapsed field, else it is 22 x 22.

#include <QLineEdit>
#include <QPointer>

class TextSelection;

class ExtEditTextField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    QWidget *controlAsSlave() const { return m_controlAsSlave; }
    void setControlAsSlave(QWidget *control) { m_controlAsSlave = control; }
    // Opens the long-text panel over the field, titled "comment".
    TextSelection *extendedEdit();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_controlAsSlave;
};
