#pragma once

#include <QLineEdit>
#include <QPointer>

#include <QAbstractButton>

class QPlainTextEdit;

// A one-line field for long texts. Its value keeps real line breaks; on screen each break shows as
// five blanks, and the trigger control opens a floating multi-line editor of the value.
class KRVExtendableTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit KRVExtendableTextField(QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);

    // The control whose click opens the editor; it is enabled with the field. Not owned.
    void setPopupTrigger(QAbstractButton *trigger);
    QAbstractButton *popupTrigger() const { return m_trigger; }

    void popupExtendedTextView();
    QPlainTextEdit *extendedTextView() const;

    static QString displayText(const QString &value);
    // The value after the on-screen text `before` of `value` was edited into `after`. A break whose
    // blanks were partly edited becomes the blanks that are left.
    static QString editedValue(const QString &value, const QString &before, const QString &after);

signals:
    void valueChanged(const QString &value);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeEdit(const QString &text);
    void closeEditor();

    QString m_value;
    QString m_shown;
    QPointer<QAbstractButton> m_trigger;
    QPointer<QWidget> m_panel;
};
