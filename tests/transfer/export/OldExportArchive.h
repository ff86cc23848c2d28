#pragma once

// Old archived export profiles (".exp") for tests: a keyed archive whose root holds the old profile's
// sequential values, written with libplist.

#include "transfer/export/ExportRules.h"

#include <QByteArray>
#include <cstdlib>
#include <plist/plist.h>

// An old archive of the given version: the root's sequential values as the old profile wrote them.
inline QByteArray OldExportArchive(int64_t version, bool decimalAsNumber = false)
{
    plist_t top = plist_new_dict();
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t root = plist_new_dict();
    plist_array_append_item(objects, root);
    const char *texts[] = {"/old/place/EMP.csv", "EMP", "select * from emp", ","};
    for (const char *text : texts)
        plist_array_append_item(objects, plist_new_string(text));
    plist_dict_set_item(root, "$0", plist_new_uint(static_cast<uint64_t>(version)));
    plist_dict_set_item(root, "$1", plist_new_uint(kExportCSV));
    plist_dict_set_item(root, "$2", plist_new_uid(2));
    plist_dict_set_item(root, "$3", plist_new_uint(';'));
    plist_dict_set_item(root, "$4", plist_new_uint(1));
    plist_dict_set_item(root, "$5", plist_new_uint(0));
    plist_dict_set_item(root, "$6", plist_new_uid(3));
    plist_dict_set_item(root, "$7", plist_new_uid(4));
    plist_dict_set_item(root, "$8", plist_new_uint(1));
    plist_dict_set_item(root, "$9", decimalAsNumber ? plist_new_uint(44) : plist_new_uid(5));
    plist_dict_set_item(top, "$objects", objects);
    plist_t topKey = plist_new_dict();
    plist_dict_set_item(topKey, "root", plist_new_uid(1));
    plist_dict_set_item(top, "$top", topKey);
    plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
    char *data = nullptr;
    uint32_t length = 0;
    plist_to_bin(top, &data, &length);
    const QByteArray bytes(data, static_cast<qsizetype>(length));
    free(data);
    plist_free(top);
    return bytes;
}
