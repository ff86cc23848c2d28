#pragma once
// What the query and model categories of the sync centre share: the frame of one file operation and
// the reading of the library's answers about files.

#include "cloud/QCXCenter.h"

#include <QByteArray>
#include <QSet>
#include <functional>
#include <nlohmann/json.hpp>

// One of the file operations (add or update, remove, rename) of one file kind: its notifications,
// title, object type and fan-outs, and the file's own step in the worker before the library call
// (false: the file gets no call).
struct QCXCenter::FileOperation
{
    const char *willNotification, *didNotification, *titleKey;
    bool retitle;
    int objectType;
    std::function<void()> will;
    std::function<void(bool success)> did;
    std::function<bool(TAdmFile *file)> prepare;
};

// The names in the library's list of synced files, NFC UTF-8 as the library keeps them.
QSet<QByteArray> SyncedFileNames(const struct_qcx_string_list *list);
