/*
 * Tells what a statement does to an open transaction by cutting out its leading word and looking
 * it up in a fixed table. One form of ROLLBACK needs more than its first word and is settled by a
 * pattern before the look-up. Nothing but the constant table and pattern is kept between calls, so
 * the answer depends on the text alone.
 */
#include "access/TransactionEffect.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The first word of a statement in capitals, after blanks, comments and opening parentheses.
QString FirstWord(const QString &statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement[i];
        if (c.isSpace() || c == u'(') {
            ++i;
        } else if (statement.mid(i, 2) == u"--") {
            // A line comment with no line break after it takes up the rest of the text, and the
            // word is then empty.
            const qsizetype end = statement.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (statement.mid(i, 2) == u"/*") {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && (statement[end].isLetterOrNumber() || statement[end] == u'_'))
        ++end;
    // Capitals let "commit" match the table's COMMIT.
    return statement.mid(i, end - i).toUpper();
}

} // namespace

TransactionEffect TransactionEffectOf(const QString &statement)
{
    static const QHash<QString, TransactionEffect> kWords{
        {QStringLiteral("SELECT"), TransactionEffect::None},
        {QStringLiteral("WITH"), TransactionEffect::None},
        {QStringLiteral("SAVEPOINT"), TransactionEffect::None},
        {QStringLiteral("DESCRIBE"), TransactionEffect::None},
        {QStringLiteral("COMMIT"), TransactionEffect::Ends},
        {QStringLiteral("ROLLBACK"), TransactionEffect::Ends},
        {QStringLiteral("CREATE"), TransactionEffect::CommitsFirst},
        {QStringLiteral("ALTER"), TransactionEffect::CommitsFirst},
        {QStringLiteral("DROP"), TransactionEffect::CommitsFirst},
        {QStringLiteral("TRUNCATE"), TransactionEffect::CommitsFirst},
        {QStringLiteral("GRANT"), TransactionEffect::CommitsFirst},
        {QStringLiteral("REVOKE"), TransactionEffect::CommitsFirst},
        {QStringLiteral("RENAME"), TransactionEffect::CommitsFirst},
        {QStringLiteral("COMMENT"), TransactionEffect::CommitsFirst},
        {QStringLiteral("ANALYZE"), TransactionEffect::CommitsFirst},
        {QStringLiteral("AUDIT"), TransactionEffect::CommitsFirst},
        {QStringLiteral("NOAUDIT"), TransactionEffect::CommitsFirst},
        {QStringLiteral("PURGE"), TransactionEffect::CommitsFirst},
        {QStringLiteral("FLASHBACK"), TransactionEffect::CommitsFirst},
    };
    const QString word = FirstWord(statement);
    // ROLLBACK TO SAVEPOINT keeps the transaction open.
    static const QRegularExpression toSavepoint(QStringLiteral("\\bROLLBACK\\s+(WORK\\s+)?TO\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    // "ROLLBACK WORK TO a" matches and gives None; a plain "ROLLBACK" goes on to the table and
    // gives Ends.
    if (word == u"ROLLBACK" && toSavepoint.match(statement).hasMatch())
        return TransactionEffect::None;
    // INSERT is not in the table and so gives Opens, as does the empty word of a text that holds a
    // comment alone.
    return kWords.value(word, TransactionEffect::Opens);
}
