#pragma once
// A record of the host's file table with its texts, made empty and freed with the record.

#include "cloud/sync/korvanesync.h"

#include <array>
#include <string>

namespace korvanesync {

// A record of the host's file table with its texts.
struct FileRecord
{
    FileRecord()
    {
        for (struct_qcx_string **text : texts())
            *text = qcx_string_new();
    }
    ~FileRecord()
    {
        for (struct_qcx_string **text : texts())
            qcx_string_free(*text);
    }
    FileRecord(const FileRecord &) = delete;
    FileRecord &operator=(const FileRecord &) = delete;
    std::array<struct_qcx_string **, 8> texts()
    {
        return {&value.name,        &value.connection_uuid, &value.connection_name, &value.catalog_name,
                &value.schema_name, &value.local_path,      &value.unused_text,     &value.project_uuid};
    }
    std::string text(struct_qcx_string *struct_qcx_file_record::*field) const
    {
        return qcx_string_get(value.*field);
    }
    struct_qcx_file_record value{};
};

} // namespace korvanesync
