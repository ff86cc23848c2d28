#include "model/oracle/TAdmView_oracle.h"

#include <QRegularExpression>

std::shared_ptr<TAdmView> TAdmView_oracle::copyView() const
{
    std::shared_ptr<TAdmView> copy = TAdmView::copyView();
    auto *view = dynamic_cast<TAdmView_oracle *>(copy.get());
    if (!view)
        return copy;
#define KORVANE_VIEW_COPY(getter, Setter) view->m_##getter = m_##getter;
    KORVANE_ORACLE_VIEW_TEXTS(KORVANE_VIEW_COPY)
    KORVANE_ORACLE_VIEW_NUMBERS(KORVANE_VIEW_COPY)
#undef KORVANE_VIEW_COPY
    view->m_forceOnCreate = m_forceOnCreate;
    return copy;
}

void TAdmView_oracle::lengthFromText(const QString &text, int *length)
{
    if (text.isEmpty()) {
        *length = 0;
        return;
    }
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (match.hasMatch())
        *length = match.captured(1).toInt();
}
