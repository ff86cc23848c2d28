/*
 * Attaches two helpers to a line edit: a validator that reports whether the text reads as a
 * number, and an event filter that holds back the keys that would leave the field while it does
 * not. Both are children of the line edit, and the filter's presence is the only record that the
 * rule is on. Other code can ask the same questions through the two free functions.
 */
#include "grid/NumberTyping.h"

#include "grid/GridFormatters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// Partial text ("-", "1.", "[Nu") may be typed; only the finished text must read.
class NumberTextValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Never answers Invalid, because a line edit rejects a keystroke that leads to Invalid text
    // and "-5" could then not be begun.
    State validate(QString &text, int &) const override
    {
        QVariant value;
        return CustomNumberFormatter::shared().getObjectValue(text, &value, nullptr) ? Acceptable
                                                                                     : Intermediate;
    }
};

class NumberTypingGuard : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        return RefusesLeavingKey(object, event) || QObject::eventFilter(object, event);
    }
};

} // namespace

void SetNumberTyping(QLineEdit *line, bool on)
{
    NumberTypingGuard *guard = nullptr;
    for (QObject *child : line->children()) // no meta-object of its own: qobject_cast cannot tell it
        if (auto *found = dynamic_cast<NumberTypingGuard *>(child))
            guard = found;
    // Already in the wanted state: a second call adds no second filter.
    if (on == (guard != nullptr))
        return;
    if (on) {
        line->setValidator(new NumberTextValidator(line));
        line->installEventFilter(new NumberTypingGuard(line));
        return;
    }
    delete line->validator();
    line->setValidator(nullptr);
    // Deleting the guard also removes it from the line edit's event filters.
    delete guard;
}

bool HoldsUnreadNumber(const QLineEdit *line)
{
    // False for null and for a line edit with another validator, so ordinary text fields are
    // unaffected.
    return line && dynamic_cast<const NumberTextValidator *>(line->validator()) &&
           !line->hasAcceptableInput();
}

bool RefusesLeavingKey(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !HoldsUnreadNumber(qobject_cast<QLineEdit *>(object)))
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QApplication::beep();
        return true;
    default:
        return false;
    }
}
