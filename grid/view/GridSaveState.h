#pragma once

// A grid's saving: the open transaction and what was sent into it, the row being saved, and the
// switches of the save thread (read on the GUI thread while the thread runs).

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <cstdint>

struct GridSaveState
{
    bool needCommit = false;
    bool transactionInAutoCommit = false;
    // The changes sent into the open transaction (as batch entries) and the connection's count of
    // lost transactions when it began.
    QVariantList sentUncommitted;
    uint64_t transactionMark = 0;
    QVariantMap savingEntry; // the row being saved, as a batch entry
    std::atomic<bool> threadIsRunning{false};
    std::atomic<bool> showErrorMsgForThread{true};
    bool willCloseWindow = false;
    bool commitRollbackAfterThread = false;
    bool confirmedSave = false;
    bool isCancel = false;
    bool shouldInsertOneRow = false;
    // A save that reloads the rows: the column of the current cell to take up again once they are in
    // (-1: no reload pending).
    int columnAfterReload = -1;
    // In Raw Mode, the cells of each row whose text is SQL: the row's literals when the mode came on
    // and what was typed since. Every other value of a pending row is a value, whatever the mode.
    QHash<int64_t, QSet<QString>> sqlTextCells;
};
