#pragma once

#include <QTextEdit>

// A multi-line field that shows a grey hint while it is empty.
class TextViewWithPlaceHolder : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextViewWithPlaceHolder(QWidget *parent = nullptr);
};
