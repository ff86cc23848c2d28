#include "query/NSTextViewNIP.h"

NSTextViewNIP::NSTextViewNIP(QWidget *parent) : QPlainTextEdit(parent)
{
    setCursorWidth(0);
}
