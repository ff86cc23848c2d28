/*
 * Turns keys, clicks and focus changes in the form's controls into calls on one
 * FormControlDelegate, and draws their focus rings and lays out the form around them. The delegate
 * pointer is borrowed and may be null, in which case the widgets fall back to Qt's own handling.
 * For Tab, Qt first asks focusNextPrevChild, which by default climbs from child to parent, and
 * only a false answer lets the key reach keyPressEvent. DBFormView places its parts by hand in
 * tile(), without a layout.
 */
#include "grid/FormControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>

void CustomView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_dataSource)
        m_dataSource->Cancel();
    QWidget::keyPressEvent(event);
}

// Tab in a field goes round the form's own ring, never out to the window's other controls.
bool CustomView::focusNextPrevChild(bool next)
{
    // A focused child's request climbs to here, so the start is the focused widget rather than
    // this view. The data source's false is returned as it is, without trying Qt's own focus
    // chain.
    if (QWidget *from = QApplication::focusWidget(); m_dataSource && from && isAncestorOf(from))
        return next ? m_dataSource->pressTabForControl(from) : m_dataSource->pressShiftAndTabForControl(from);
    return QWidget::focusNextPrevChild(next);
}

// The frame is the text view's own paint, the text the viewport's: the ring goes over the frame.
bool SelectableTextView::event(QEvent *event)
{
    // The base must run first, since it paints the frame that the ring covers.
    const bool handled = ClickReporting::event(event);
    if (event->type() == QEvent::Paint && hasFocus() && !isReadOnly()) {
        QPainter painter(this);
        QStyleOptionFrame ring;
        ring.initFrom(this);
        ring.rect = rect();
        ring.state |= QStyle::State_HasFocus;
        ring.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &ring, this);
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &ring, &painter, this);
    }
    return handled;
}

// The viewport alone repaints on a focus change; the frame must too, to draw or drop the ring.
void SelectableTextView::focusInEvent(QFocusEvent *event)
{
    ClickReporting::focusInEvent(event);
    update();
}

void SelectableTextView::focusOutEvent(QFocusEvent *event)
{
    ClickReporting::focusOutEvent(event);
    update();
}

void SelectableTextView::keyPressEvent(QKeyEvent *event)
{
    if (m_delegate) {
        // Shift-Tab can arrive as Key_Backtab or as Key_Tab with Shift, so both forms count. If
        // the delegate refuses, the key goes on to the text edit below.
        const bool backtab = event->key() == Qt::Key_Backtab ||
                             (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        if (backtab && m_delegate->pressShiftAndTabForControl(this))
            return event->accept();
        if (!backtab && event->text() == QLatin1String("\t") && m_delegate->pressTabForControl(this))
            return event->accept();
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Without a delegate that takes Tab, a Tab is typed into the text rather than moving the focus.
bool SelectableTextView::focusNextPrevChild(bool)
{
    // False makes Qt hand the Tab to keyPressEvent, where the delegate is asked.
    return false;
}

SelectableImageView::SelectableImageView(QWidget *parent) : ClickReporting(parent)
{
    // A QLabel takes no focus by default; without this neither Tab nor a click would reach the
    // ring and key handling below.
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
}

void SelectableImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason); // the menu that follows acts on this control
    ClickReporting::mousePressEvent(event);
}

void SelectableImageView::keyPressEvent(QKeyEvent *event)
{
    if (m_delegate) {
        if (event->key() == Qt::Key_Backtab)
            m_delegate->pressShiftAndTabForControl(this);
        else if (event->key() == Qt::Key_Tab)
            m_delegate->pressTabForControl(this);
    }
    QLabel::keyPressEvent(event);
}

void SelectableImageView::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !isEnabled())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect ring;
    ring.initFrom(this);
    // Inset by 4 on each side: a 100 by 60 label gets a 92 by 52 ring at (4, 4).
    ring.rect = rect().adjusted(4, 4, -4, -4);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &painter, this);
}

TextFieldAndButtonCell_formView::TextFieldAndButtonCell_formView(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(new QLineEdit(text, this)), m_button(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    m_button->setText(QString(QChar(0x2026)));
    row->addWidget(m_text, 1);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &TextFieldAndButtonCell_formView::buttonClicked);
}

DBFormView::DBFormView(QWidget *recordsNavigationView, QWidget *parent)
    : QWidget(parent), m_dbFormContainer(new QScrollArea(this)), m_content(m_dbFormContainer)
{
    m_dbFormContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_dbFormContainer->setFrameShape(QFrame::StyledPanel);
    setRecordsNavigationView(recordsNavigationView);
}

void DBFormView::setRecordsNavigationView(QWidget *view)
{
    // The form owns its bar: a replaced one is deleted at once, while passing the same bar again
    // keeps it. Null removes the bar and gives its space to the content.
    if (m_recordsNavigationView && m_recordsNavigationView != view)
        delete m_recordsNavigationView.data();
    m_recordsNavigationView = view;
    if (view)
        view->setParent(this);
    tile();
}

void DBFormView::setContentView(QWidget *view)
{
    // Null brings the scrolling container back; setParent then also lifts it out of a view that
    // wrapped it. Because setParent hides a widget, show() has to follow.
    m_content = view ? view : m_dbFormContainer;
    m_content->setParent(this);
    m_content->show();
    tile();
}

void DBFormView::tile()
{
    const QRect bounds = rect();
    // The QPointer turns null when a wrapping view is destroyed, and the container then stands in.
    QWidget *content = m_content ? m_content.data() : m_dbFormContainer;
    if (!m_recordsNavigationView) {
        content->setGeometry(bounds);
        return;
    }
    const int bar = recordsNavigationViewHeight();
    m_recordsNavigationView->setGeometry(0, 0, bounds.width(), bar);
    // At height 300 the content gets 276 under the 24 of the bar; at height 10 it gets 0 instead
    // of -14.
    content->setGeometry(0, bar, bounds.width(), std::max(0, bounds.height() - bar));
}

void DBFormView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tile();
}
