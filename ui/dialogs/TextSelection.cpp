/*
 * Shows a small tool window with a text to edit, and on OK writes it back to the line edit or the
 * model cell it came from. Both public constructors build the widgets through the private one,
 * then remember the target and place the window. OK, Cancel and losing activation end in close(),
 * which emits TextSelectionWillClose before the panel is freed.
 */
#include "ui/dialogs/TextSelection.h"

#include "platform/Localized.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

// The panel belongs to the owner's window rather than to the owner, so it can outlive the field or
// table; hence the guarded pointers.
TextSelection::TextSelection(QWidget *owner, const QString &value) : QWidget(owner->window(), Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    txtContent = new QPlainTextEdit(this);
    txtContent->setPlainText(value);
    auto *ok = new QPushButton(Localized("ok"), this);
    auto *cancel = new QPushButton(Localized("cancel"), this);
    connect(ok, &QPushButton::clicked, this, &TextSelection::OKButton);
    connect(cancel, &QPushButton::clicked, this, &TextSelection::CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtContent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

TextSelection::TextSelection(QLineEdit *textField) : TextSelection(textField, textField->text())
{
    m_textField = textField;
    const QPoint topLeft = textField->mapToGlobal(QPoint(0, 0));
    // The panel ends where the field begins: a field at global y 500 gets a panel from 300 to 500.
    setGeometry(topLeft.x(), topLeft.y() - 200, textField->width(), 200);
}

TextSelection::TextSelection(QAbstractItemView *tableView, int column, int row, const QString &value)
    : TextSelection(tableView, value)
{
    m_tableView = tableView;
    m_col = column;
    m_row = row;
    const QRect cell = tableView->visualRect(tableView->model()->index(row, column));
    const QPoint bottomLeft = tableView->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    const QScreen *screen = tableView->screen();
    // Sized before the move, since the clamping needs the final size.
    resize(sizeHint().expandedTo(QSize(300, 200)));
    move(panelPositionBelowCell(bottomLeft, size(), screen ? screen->availableGeometry() : QRect()));
}

QPoint TextSelection::panelPositionBelowCell(const QPoint &cellBottomLeft, const QSize &panel,
                                             const QRect &available)
{
    if (available.isEmpty())
        return cellBottomLeft;
    // On an area 1920 wide from 0, a panel 300 wide for a cell at x 1800 starts at min(1920, 2100)
    // - 300 = 1620.
    const int x =
        std::min(available.x() + available.width(), cellBottomLeft.x() + panel.width()) - panel.width();
    const int y = std::min(cellBottomLeft.y(), available.y() + available.height() - panel.height());
    return {x, y};
}

void TextSelection::OKButton()
{
    const QString text = txtContent->toPlainText();
    // A target destroyed in the meantime reads as null here, and OK then just closes.
    if (m_textField) {
        m_textField->setText(text);
        // Whoever watches the field hears of the edit as if it was typed.
        emit m_textField->textEdited(text);
    } else if (m_tableView && m_tableView->model()) {
        // A model that takes no edits stays as it is.
        QAbstractItemModel *model = m_tableView->model();
        model->setData(model->index(m_row, m_col), text, Qt::EditRole);
    }
    close();
}

void TextSelection::CancelButton()
{
    close();
}

bool TextSelection::event(QEvent *event)
{
    // A panel already hidden is not closed a second time.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void TextSelection::closeEvent(QCloseEvent *event)
{
    emit TextSelectionWillClose(this);
    QWidget::closeEvent(event);
}
