/*
 * Shows a value that may hold line breaks in a single-line field, with a run of blanks for each
 * break, and keeps the real value beside the shown text. Typing reaches takeEdit, which maps the
 * screen change back onto the value; the pop-up editor hands over its whole text. Both end in
 * setValue, which updates value, shown text and field together and then signals the change.
 */
#include "ui/controls/bottombar/KRVExtendableTextField.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kBreakBlanks = QStringLiteral("     ");

// Tested one character at a time, so a "\r\n" pair counts as two breaks and shows two runs of
// blanks.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where each character of a value starts on screen (one entry past the end as well).
QList<qsizetype> displayOffsets(const QString &value)
{
    // For "a\nb" the offsets are 0, 1, 6, 7.
    QList<qsizetype> offsets;
    offsets.reserve(value.size() + 1);
    qsizetype at = 0;
    for (QChar c : value) {
        offsets << at;
        at += isLineBreak(c) ? kBreakBlanks.size() : 1;
    }
    offsets << at;
    return offsets;
}

} // namespace

QString KRVExtendableTextField::displayText(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    for (QChar c : value)
        shown += isLineBreak(c) ? kBreakBlanks : QString(c);
    return shown;
}

// Finds the changed stretch as what lies between the common start and end of the two shown texts,
// then widens it to whole characters of the value. before must be displayText(value), or the
// offsets don't fit. Typing X after the a of "a\nb" gives "aX\nb", while deleting one blank of the
// break replaces the break with the four blanks left.
QString KRVExtendableTextField::editedValue(const QString &value, const QString &before, const QString &after)
{
    const qsizetype limit = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // Capped at what the prefix left over, so the two can't overlap when characters repeat, as in
    // "aa" becoming "aaa".
    while (suffix < limit - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // The changed characters of the value: from the one holding the first changed screen column to
    // the one holding the last.
    const QList<qsizetype> offsets = displayOffsets(value);
    const qsizetype end = before.size() - suffix;
    const qsizetype first = std::upper_bound(offsets.begin(), offsets.end(), prefix) - offsets.begin() - 1;
    const qsizetype last = std::lower_bound(offsets.begin(), offsets.end(), end) - offsets.begin();
    const qsizetype shownFrom = offsets[first];
    const qsizetype shownTo = after.size() - (before.size() - offsets[last]);
    // Typed or pasted breaks stay breaks in the value.
    return value.left(first) + after.mid(shownFrom, shownTo - shownFrom) + value.mid(last);
}

KRVExtendableTextField::KRVExtendableTextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &KRVExtendableTextField::takeEdit);
}

void KRVExtendableTextField::setValue(const QString &value)
{
    // An equal value still goes on when the field shows something else, so the field is brought
    // back in line.
    if (value == m_value && m_shown == text())
        return;
    m_value = value;
    m_shown = displayText(value);
    const int cursor = cursorPosition();
    // setText moves the cursor to the end, hence the saved position; it doesn't emit textEdited,
    // so takeEdit isn't entered again.
    setText(m_shown);
    setCursorPosition(std::min<int>(cursor, m_shown.size()));
    emit valueChanged(m_value);
}

void KRVExtendableTextField::takeEdit(const QString &text)
{
    const int cursor = cursorPosition();
    // Older breaks are already blanks in text, so only newly pasted ones count: each adds 4.
    const qsizetype grown = displayText(text).size() - text.size();
    setValue(editedValue(m_value, m_shown, text));
    // A pasted break widens the text by its blanks; keep the cursor after them.
    setCursorPosition(std::min<int>(cursor + grown, m_shown.size()));
}

void KRVExtendableTextField::setPopupTrigger(QAbstractButton *trigger)
{
    // Drops the old trigger's connection first, so setting the same button twice still opens one
    // editor per click.
    if (m_trigger)
        disconnect(m_trigger, nullptr, this, nullptr);
    m_trigger = trigger;
    if (!trigger)
        return;
    trigger->setEnabled(isEnabled());
    connect(trigger, &QAbstractButton::clicked, this, &KRVExtendableTextField::popupExtendedTextView);
}

void KRVExtendableTextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && m_trigger)
        m_trigger->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

QPlainTextEdit *KRVExtendableTextField::extendedTextView() const
{
    return m_panel ? m_panel->findChild<QPlainTextEdit *>() : nullptr;
}

void KRVExtendableTextField::popupExtendedTextView()
{
    // Closes an open editor first, so there is one panel at a time.
    closeEditor();
    auto *panel = new QWidget(window(), Qt::Tool | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    auto *editor = new QPlainTextEdit(panel);
    editor->setPlainText(m_value);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    // Standing on the field, as wide as it, 200 high.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    panel->setGeometry(topLeft.x(), topLeft.y() - 200, width(), 200);
    // Connected after the editor is filled, so opening it doesn't count as an edit. toPlainText
    // gives breaks as "\n", so the first edit turns other kinds into that.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] { setValue(editor->toPlainText()); });
    panel->installEventFilter(this);
    m_panel = panel;
    panel->show();
    panel->activateWindow();
    editor->setFocus();
}

void KRVExtendableTextField::closeEditor()
{
    if (m_panel)
        m_panel->close();
}

// Losing key status ends the editor; its edits are already in the value.
bool KRVExtendableTextField::eventFilter(QObject *watched, QEvent *event)
{
    // With WA_DeleteOnClose the deletion is deferred, so the panel outlives the event being
    // handled here.
    if (watched == m_panel && event->type() == QEvent::WindowDeactivate)
        closeEditor();
    return QLineEdit::eventFilter(watched, event);
}
