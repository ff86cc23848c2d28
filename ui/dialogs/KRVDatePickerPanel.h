#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QCalendarWidget;
class QDateTimeEdit;
class QPushButton;

// A small panel with a calendar and a text date picker kept in step; OK hands the text picker's date
// to the callback. Clicking anywhere else closes it without calling. It frees itself when closed.
class KRVDatePickerPanel : public QWidget
{
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(const QDateTime &)>;
    // Caller flags: 1 the time of day, 2 the date; the answer holds the picker elements (224 year,
    // month and day; 14 hour, minute and second).
    static int elementFlags(quint64 flags);

    // Opens the panel standing on the button.
    static KRVDatePickerPanel *runPanelWithTriggerButton(QAbstractButton *button, quint64 flags,
                                                         CompletionHandler completionHandler);
    static KRVDatePickerPanel *runPanelWithParentWindow(QWidget *window, quint64 flags,
                                                        CompletionHandler completionHandler);

    void action_resultButton(QObject *sender);

    QCalendarWidget *graphicalDatePicker() const { return _graphicalDatePicker; }
    QDateTimeEdit *textualDatePicker() const { return _textualDatePicker; }
    QPushButton *okButton() const { return _okButton; }
    QPushButton *cancelButton() const { return _cancelButton; }

protected:
    bool event(QEvent *event) override;

private:
    KRVDatePickerPanel(QWidget *parent, quint64 flags, CompletionHandler completionHandler);

    int _datePickerElementFlags = 0;
    QCalendarWidget *_graphicalDatePicker = nullptr;
    QDateTimeEdit *_textualDatePicker = nullptr;
    QPushButton *_okButton = nullptr;
    QPushButton *_cancelButton = nullptr;
    CompletionHandler completionHandler;
};
