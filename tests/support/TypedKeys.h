#pragma once

// Text typed into a widget key by key as a US keyboard sends it: a capital or a shifted sign comes
// with Shift held, and the Shift press itself (a key event without text) arrives first.

#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

inline bool TypedWithShift(QChar c)
{
    return c.isUpper() || QStringLiteral("~!@#$%^&*()_+{}|:\"<>?").contains(c);
}

// beforeEachKey runs before each character's keys (a test's clock moving on, for one).
inline void TypeAsTheKeyboardSends(QWidget *widget, const QString &text,
                                   const std::function<void()> &beforeEachKey = {})
{
    for (QChar c : text) {
        if (beforeEachKey)
            beforeEachKey();
        QTest::keyClick(widget, c.toLatin1(), TypedWithShift(c) ? Qt::ShiftModifier : Qt::NoModifier);
    }
}
