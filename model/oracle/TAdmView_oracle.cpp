#include "model/oracle/TAdmView_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmSchema_oracle.h"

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

bool TAdmView_oracle::GetViewInfo()
{
    auto *schema = dynamic_cast<TAdmSchema_oracle *>(holder().get());
    return schema && !name().isEmpty() && schema->GetViewDetails(this, false);
}

int TAdmView_oracle::compare(const TAdmView *loaded) const
{
    const bool same = loaded && loaded->name() == name() && loaded->owner() == owner() &&
                      loaded->text() == text() && loaded->queryOption() == m_queryOption &&
                      loaded->constraintName() == m_constraintName &&
                      loaded->forceOnCreate() == m_forceOnCreate && loaded->comment() == m_comment;
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}

QStringList TAdmView_oracle::GetAddChangeSQL(const TAdmView *loaded, const QString &givenName, bool, bool)
{
    if (loaded && compare(loaded) == TAdmCompareUnchanged)
        return {};
    const SQLConnectionBase *c = connection().get();
    const QString qualified = QStringLiteral("%1.%2").arg(FormatIdent(owner(), c), FormatIdent(givenName, c));
    QString restriction;
    if (m_queryOption == 1)
        restriction = QStringLiteral(" WITH READ ONLY");
    else if (m_queryOption != 0)
        restriction =
            QStringLiteral(" WITH CHECK OPTION") +
            (m_constraintName.isEmpty() ? QString()
                                        : QStringLiteral(" CONSTRAINT ") + FormatIdent(m_constraintName, c));
    QStringList statements{QStringLiteral("CREATE%1%2 VIEW %3 AS %4%5")
                               .arg(loaded ? QStringLiteral(" OR REPLACE") : QString(),
                                    m_forceOnCreate ? QStringLiteral(" FORCE") : QString(), qualified, text(),
                                    restriction)};
    if (!m_comment.isEmpty())
        statements << QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(qualified, FormatValue(m_comment, c));
    return statements;
}

bool TAdmView_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *session = connection().get();
    if (!session)
        return false;
    return RunOracleAlterStatement(
        session, QStringLiteral("ALTER VIEW %1.%2 %3")
                     .arg(FormatIdent(holderName(), session), FormatIdent(name(), session), action));
}
