/*
 * Forwards the field's enabled state and size changes to its companion control, and opens a
 * TextSelection panel as a child of the field.
 */
#include "ui/dialogs/ExtEditTextField.h"

#include "platform/Localized.h"
#include "ui/dialogs/TextSelection.h"

#include <QEvent>

TextSelection *ExtEditTextField::extendedEdit()
{
    auto *panel = new TextSelection(this);
    panel->setWindowTitle(Localized(QStringLiteral("comment")));
    panel->show();
    return panel;
}

void ExtEditTextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && m_controlAsSlave)
        m_controlAsSlave->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

void ExtEditTextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // A width or height of 0 makes the product 0, so a 120 x 0 field also collapses the control.
    if (m_controlAsSlave)
        m_controlAsSlave->resize(width() * height() != 0 ? QSize(22, 22) : QSize(0, 0));
}
