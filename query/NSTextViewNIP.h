#pragma once

// A read-only output text view that draws no insertion point.

#include <QPlainTextEdit>

class NSTextViewNIP : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NSTextViewNIP(QWidget *parent = nullptr);
    bool shouldDrawInsertionPoint() const { return false; }
};
