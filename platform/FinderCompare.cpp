#include "platform/FinderCompare.h"

#include <QCollator>

int finderCompare(const QString &left, const QString &right)
{
    // One collator per thread: QCollator is not safe to share between threads.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::English));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(left, right);
}
