#include "query/NSLineIndexedTextViewProxy.h"

#include "platform/MainThread.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>

void NSLineIndexedTextViewProxy::addText(const QString &text)
{
    if (!aTextView)
        return;
    // The table is read on from the start of its last line, so that the lines typed into the view since
    // the last output are counted too (they are all after it).
    const uint64_t from = std::min(startIndexForLine(numberOfLines() - 1), length());
    QTextCursor cursor(aTextView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    // While a run holds the screen's updates off, the end is scrolled to at its redisplays.
    if (aTextView->updatesEnabled())
        scrollToEnd();
    // As stored: a block's end is one paragraph separator, whatever line end made it.
    cursor.setPosition(static_cast<int>(from));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_aLineIndices.textAppended(from, cursor.selectedText());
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
    if (!aTextView)
        return;
    // A run turns the screen's updates off; its redisplays show the output so far all the same.
    const bool off = !aTextView->updatesEnabled();
    if (off)
        aTextView->setUpdatesEnabled(true);
    scrollToEnd();
    aTextView->viewport()->repaint();
    if (off)
        aTextView->setUpdatesEnabled(false);
}

void NSLineIndexedTextViewProxy::scrollToEnd()
{
    aTextView->verticalScrollBar()->setValue(aTextView->verticalScrollBar()->maximum());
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
