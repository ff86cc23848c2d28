#pragma once

#include <QString>

// What a statement does to the open transaction of a session that does not commit by itself, read
// from its first word: a change opens one, COMMIT and ROLLBACK end it, DDL commits before it runs
// (so even a refused one ends it), a query leaves it as it is. An unknown word counts as a change.
enum class TransactionEffect {
    None,
    Opens,
    Ends,
    CommitsFirst,
};

TransactionEffect TransactionEffectOf(const QString &statement);
