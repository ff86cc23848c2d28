#pragma once

// The console's text output: appends to and deletes from a text view while keeping the table of its
// line starts. Main thread only; a worker reaches it through ConsoleOutputProxy.

#include "query/ConsoleOutput.h"

#include <QPointer>
#include <QTextCharFormat>

class QPlainTextEdit;

class NSLineIndexedTextViewProxy
{
public:
    explicit NSLineIndexedTextViewProxy(QPlainTextEdit *textView) : aTextView(textView) {}

    uint64_t numberOfLines() const { return m_aLineIndices.numberOfLines(); }
    uint64_t startIndexForLine(uint64_t line) const { return m_aLineIndices.startIndexForLine(line); }
    void addText(const QString &text);
    void deleteCharactersInRange(uint64_t location, uint64_t length);
    uint64_t length() const;
    QTextCharFormat typingAttributes() const;
    void displayIfNeeded();

private:
    void scrollToEnd();

    QPointer<QPlainTextEdit> aTextView;
    ConsoleLineTable m_aLineIndices;
};

// The worker thread's side: every call runs on the main thread, waiting, and does nothing once the
// output is gone.
class ConsoleOutputProxy
{
public:
    explicit ConsoleOutputProxy(std::function<NSLineIndexedTextViewProxy *()> output)
        : m_output(std::move(output))
    {
    }
    void addText(const QString &text);
    void displayIfNeeded();
    double widthInCells(const QString &text);

private:
    std::function<NSLineIndexedTextViewProxy *()> m_output;
};
