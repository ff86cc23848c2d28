/*
 * Builds a tool window whose calendar and text picker mirror each other's date, and hands the text
 * picker's value to a callback on OK. Both static openers create the panel on the heap, show it
 * and activate it. From then on OK, Cancel and the loss of activation all end in close(), which
 * deletes the panel, so a pointer returned by an opener must not be kept beyond that.
 */
#include "ui/dialogs/KRVDatePickerPanel.h"

#include "platform/Localized.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kDateElements = 224;
constexpr int kTimeElements = 14;

} // namespace

// The two masks share no bit, so each can be tested alone: flags 3 give 224 | 14 = 238, flags 1
// give 14 and flags 0 give 0.
int KRVDatePickerPanel::elementFlags(quint64 flags)
{
    return ((flags & 2) ? kDateElements : 0) | ((flags & 1) ? kTimeElements : 0);
}

KRVDatePickerPanel::KRVDatePickerPanel(QWidget *parent, quint64 flags, CompletionHandler completionHandler)
    : QWidget(parent, Qt::Tool), _datePickerElementFlags(elementFlags(flags)),
      completionHandler(std::move(completionHandler))
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QDateTime now = QDateTime::currentDateTime();
    _graphicalDatePicker = new QCalendarWidget(this);
    _graphicalDatePicker->setSelectedDate(now.date());
    // With flags 1 the calendar is hidden, yet the text picker still starts from the current date,
    // so the callback gets a complete date and time.
    _graphicalDatePicker->setVisible(_datePickerElementFlags & kDateElements);
    _textualDatePicker = new QDateTimeEdit(now, this);
    QStringList format;
    if (_datePickerElementFlags & kDateElements)
        format << QStringLiteral("yyyy-MM-dd");
    if (_datePickerElementFlags & kTimeElements)
        format << QStringLiteral("HH:mm:ss");
    // Flags 3 give "yyyy-MM-dd HH:mm:ss"; the joining blank appears only when both parts are
    // present.
    _textualDatePicker->setDisplayFormat(format.join(u' '));
    _textualDatePicker->setEnabled(_datePickerElementFlags != 0);

    // Each picker takes the other's value without echoing it back.
    connect(_graphicalDatePicker, &QCalendarWidget::selectionChanged, this, [this] {
        const QSignalBlocker quiet(_textualDatePicker);
        // setDate replaces the date alone, so a time typed earlier survives a click in the
        // calendar.
        _textualDatePicker->setDate(_graphicalDatePicker->selectedDate());
    });
    connect(_textualDatePicker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        const QSignalBlocker quiet(_graphicalDatePicker);
        _graphicalDatePicker->setSelectedDate(value.date());
    });

    _okButton = new QPushButton(Localized("ok"), this);
    _cancelButton = new QPushButton(Localized("cancel"), this);
    for (QPushButton *button : {_okButton, _cancelButton})
        connect(button, &QPushButton::clicked, this, [this, button] { action_resultButton(button); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(_graphicalDatePicker);
    layout->addWidget(_textualDatePicker);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_okButton);
    layout->addLayout(buttons);
    adjustSize();
}

KRVDatePickerPanel *KRVDatePickerPanel::runPanelWithTriggerButton(QAbstractButton *button, quint64 flags,
                                                                  CompletionHandler completionHandler)
{
    // The button must not be null. Its window becomes the parent, so the panel is destroyed with
    // that window if it is still open.
    auto *panel = new KRVDatePickerPanel(button->window(), flags, std::move(completionHandler));
    // The panel's lower-left corner on the button's top-left one.
    // Shown first, so that the height includes the window frame.
    panel->show();
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    // A button at y 500 and a frame 300 high put the panel's top at 200.
    panel->move(topLeft.x(), topLeft.y() - panel->frameGeometry().height());
    panel->activateWindow();
    return panel;
}

KRVDatePickerPanel *KRVDatePickerPanel::runPanelWithParentWindow(QWidget *window, quint64 flags,
                                                                 CompletionHandler completionHandler)
{
    auto *panel = new KRVDatePickerPanel(window, flags, std::move(completionHandler));
    panel->show();
    panel->activateWindow();
    return panel;
}

void KRVDatePickerPanel::action_resultButton(QObject *sender)
{
    // An empty callback makes OK act like Cancel.
    if (sender == _okButton && completionHandler)
        completionHandler(_textualDatePicker->dateTime());
    close();
}

bool KRVDatePickerPanel::event(QEvent *event)
{
    // A deactivation that arrives when the panel is already hidden does not call close() again.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}
