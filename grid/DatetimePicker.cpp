/*
 * Shows the two pop-up pickers of a grid cell, one for a date and time and one for a server file,
 * on a shared tool window that closes when it loses activation. PickerAnchorUnder gives the point
 * below the cell, and showAt shifts the window to fit the screen. OK hands the value to the grid's
 * pickers and then closes; Cancel and a click elsewhere just close. Either way the closing signal
 * tells the grid once, and the window is deleted afterwards, so no pointer to it may be kept.
 */
#include "grid/DatetimePicker.h"

#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

QPoint PickerWindowTopLeft(const QPoint &anchor, const QSize &size, const QRect &available)
{
    QPoint at = anchor;
    // Moves the window back by what sticks out. On an area 1000 wide from 0, a window 300 wide
    // anchored at 800 would end at 1100 and goes to 700; one ending exactly at 1000 stays.
    if (at.x() + size.width() > available.x() + available.width())
        at.setX(available.x() + available.width() - size.width());
    if (at.y() + size.height() > available.y() + available.height())
        at.setY(available.y() + available.height() - size.height());
    return at;
}

QPoint PickerAnchorUnder(const QWidget *view, const QRect &cellRect)
{
    if (!view)
        return {};
    // QRect's bottom is the last pixel row inside it, hence the one added: a cell at y 40 and 20
    // high has its bottom at 59 and the anchor at 60. An invalid rectangle puts the picker under
    // the view's lower left corner.
    return cellRect.isValid() ? view->mapToGlobal(cellRect.bottomLeft() + QPoint(0, 1))
                              : view->mapToGlobal(QPoint(0, view->height()));
}

GridPickerWindow::GridPickerWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QDialogButtonBox *GridPickerWindow::okAndCancel()
{
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancel"));
    return buttons;
}

void GridPickerWindow::showAt(const QPoint &anchor)
{
    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(anchor);
    // An anchor outside all screens falls back to the parent's screen, or the primary one without
    // a parent. If there is still none, the window goes to the anchor unshifted.
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    move(screen ? PickerWindowTopLeft(anchor, frameGeometry().size(), screen->availableGeometry()) : anchor);
    show();
    raise();
    // The window has to become active, or a later click elsewhere would bring no loss of
    // activation to close it.
    activateWindow();
}

// Clicking anywhere else discards the choice.
void GridPickerWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange comes on gaining activation as well as on losing it, hence the
    // isActiveWindow test. m_closing keeps out the loss of activation that closing itself can
    // cause.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !m_closing)
        close();
}

void GridPickerWindow::closeEvent(QCloseEvent *event)
{
    // The flag is set before the signal goes out, so a handler that closes the window again does
    // not make it go out twice.
    if (!m_closing) {
        m_closing = true;
        emit closing();
    }
    event->accept();
}

DatetimePicker::DatetimePicker(SQLDatasetView *delegate, QWidget *view, int type, int column, int64_t row)
    : GridPickerWindow(view ? view->window() : nullptr), m_delegate(delegate), m_type(type), m_col(column),
      m_row(row)
{
    setObjectName(QStringLiteral("DatetimePicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(3);
    graphDatetimePicker = new QCalendarWidget(this);
    graphDatetimePicker->setObjectName(QStringLiteral("graphDatetimePicker"));
    graphTimePicker = new QTimeEdit(this);
    graphTimePicker->setObjectName(QStringLiteral("graphTimePicker"));
    graphTimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    txtDatetimePicker = new QDateTimeEdit(this);
    txtDatetimePicker->setObjectName(QStringLiteral("txtDatetimePicker"));
    // The element sets of the three types: date and time, date, time.
    txtDatetimePicker->setDisplayFormat(type == 1   ? QStringLiteral("yyyy-MM-dd")
                                        : type == 2 ? QStringLiteral("HH:mm:ss")
                                                    : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    graphDatetimePicker->setVisible(type != 2);
    graphTimePicker->setVisible(type != 1);
    layout->addWidget(graphDatetimePicker, 0, Qt::AlignHCenter);
    layout->addWidget(graphTimePicker, 0, Qt::AlignHCenter);
    layout->addSpacing(3);
    layout->addWidget(txtDatetimePicker, 0, Qt::AlignHCenter);
    QDialogButtonBox *buttons = okAndCancel();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DatetimePicker::OK);
    connect(buttons, &QDialogButtonBox::rejected, this, &DatetimePicker::Cancel);
    connect(graphDatetimePicker, &QCalendarWidget::selectionChanged, this, &DatetimePicker::graphicalChanged);
    connect(graphTimePicker, &QTimeEdit::timeChanged, this, &DatetimePicker::graphicalChanged);
    connect(txtDatetimePicker, &QDateTimeEdit::dateTimeChanged, this, &DatetimePicker::textualChanged);
    connect(this, &GridPickerWindow::closing, this, [this] {
        if (m_delegate)
            m_delegate->datetimePickerWillClose(this);
    });
    // Comes last because it writes to all three fields. A hidden field takes its part too: a
    // picker of type 1 opened at 14:30:05 gives the picked day with that time.
    setDatetime(QDateTime::currentDateTime());
}

SQLDatasetView *DatetimePicker::delegate() const
{
    return m_delegate;
}

void DatetimePicker::setDatetime(const QDateTime &date)
{
    // All three are silenced, since setting the calendar alone would run graphicalChanged and
    // write the new date with the old time into the text field.
    const QSignalBlocker a(graphDatetimePicker), b(graphTimePicker), c(txtDatetimePicker);
    graphDatetimePicker->setSelectedDate(date.date());
    graphTimePicker->setTime(date.time());
    txtDatetimePicker->setDateTime(date);
}

QDateTime DatetimePicker::datetime() const
{
    return txtDatetimePicker->dateTime();
}

// The two pickers follow each other without the change coming back.
void DatetimePicker::graphicalChanged()
{
    const QSignalBlocker block(txtDatetimePicker);
    txtDatetimePicker->setDateTime(QDateTime(graphDatetimePicker->selectedDate(), graphTimePicker->time()));
}

void DatetimePicker::textualChanged()
{
    const QSignalBlocker a(graphDatetimePicker), b(graphTimePicker);
    graphDatetimePicker->setSelectedDate(txtDatetimePicker->date());
    graphTimePicker->setTime(txtDatetimePicker->time());
}

void DatetimePicker::OK()
{
    // The value goes over before close(), whose closing signal tells the grid that the picker is
    // going.
    if (m_delegate)
        m_delegate->pickers().datetimePickerSetDatetimeValue(this, datetime());
    close();
}

void DatetimePicker::Cancel()
{
    close();
}

FileSelection::FileSelection(SQLDatasetView *grid, QWidget *view, const FileObject &value,
                             const QStringList &directoryOptions, int column, int64_t row)
    : GridPickerWindow(view ? view->window() : nullptr), m_datasetView(grid), m_col(column), m_row(row)
{
    setObjectName(QStringLiteral("FileSelection"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    comboDirectory = new QComboBox(this);
    comboDirectory->setObjectName(QStringLiteral("comboDirectory"));
    comboDirectory->setEditable(true);
    comboDirectory->addItems(directoryOptions);
    // Set after the items, because the first item added to an empty combo box becomes current and
    // would replace the text. The directory need not be among the options, as an editable box
    // takes other text too.
    comboDirectory->setEditText(value.directory());
    comboDirectory->setMinimumWidth(200);
    txtFileName = new QLineEdit(value.fileName(), this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    form->addRow(Localized(QStringLiteral("directory")) + u':', comboDirectory);
    form->addRow(Localized(QStringLiteral("filename")) + u':', txtFileName);
    layout->addLayout(form);
    QDialogButtonBox *buttons = okAndCancel();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &FileSelection::OKButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &FileSelection::CancelButton);
    connect(this, &GridPickerWindow::closing, this, [this] {
        if (m_datasetView)
            m_datasetView->removeFilePane();
    });
}

void FileSelection::OKButton()
{
    if (m_datasetView)
        m_datasetView->pickers().fileSelectionChose(
            this, FileObject(comboDirectory->currentText(), txtFileName->text(), 0));
    close();
}

void FileSelection::CancelButton()
{
    close();
}
