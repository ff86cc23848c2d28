#include "query/NSLineIndexedTextViewProxy.h"

#include "platform/MainThread.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// QTextDocument keeps paragraphs; its plain text counts one character per separator, as positions do.
QString PlainText(QPlainTextEdit *view)
{
    return view->document()->toPlainText();
}

} // namespace

void NSLineIndexedTextViewProxy::addText(const QString &text)
{
    if (!aTextView)
        return;
    QTextCursor cursor(aTextView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    aTextView->verticalScrollBar()->setValue(aTextView->verticalScrollBar()->maximum());
    m_aLineIndices.textAppended(PlainText(aTextView));
}

void NSLineIndexedTextViewProxy::deleteCharactersInRange(uint64_t location, uint64_t n)
{
    if (!aTextView || n == 0)
        return;
    QTextCursor cursor(aTextView->document());
    cursor.setPosition(static_cast<int>(location));
    cursor.setPosition(static_cast<int>(location + n), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_aLineIndices.charactersDeleted(location, n);
}

uint64_t NSLineIndexedTextViewProxy::length() const
{
    return aTextView ? static_cast<uint64_t>(aTextView->document()->characterCount() - 1) : 0;
}

QTextCharFormat NSLineIndexedTextViewProxy::typingAttributes() const
{
    return aTextView ? aTextView->currentCharFormat() : QTextCharFormat();
}

void NSLineIndexedTextViewProxy::displayIfNeeded()
{
    if (aTextView)
        aTextView->viewport()->repaint();
}

void ConsoleOutputProxy::addText(const QString &text)
{
    RunOnMainThreadAndWait([&] {
        if (NSLineIndexedTextViewProxy *output = m_output())
            output->addText(text);
    });
}

void ConsoleOutputProxy::displayIfNeeded()
{
    RunOnMainThreadAndWait([&] {
        if (NSLineIndexedTextViewProxy *output = m_output())
            output->displayIfNeeded();
    });
}

double ConsoleOutputProxy::widthInCells(const QString &text)
{
    double cells = text.size();
    RunOnMainThreadAndWait([&] {
        if (NSLineIndexedTextViewProxy *output = m_output()) {
            const QFontMetricsF metrics(output->typingAttributes().font());
            const double o = metrics.horizontalAdvance(QStringLiteral("o"));
            if (o > 0)
                cells = metrics.horizontalAdvance(text) / o;
        }
    });
    return cells;
}
