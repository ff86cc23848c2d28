#pragma once
// Model files (kind 1): one project's files, named at the service by their file name with its
// extension and the model type it stands for. The names below are the ones the host's file list
// gives as "subtype".

#include "cloud/sync/korvanesync.h"

#include <string>
#include <vector>

namespace korvanesync {

// 0 "physical" (".kdm"), 1 "logical" (".kdml"), 2 "conceptual" (".kdmc"); -1 for any other name.
int32_t ModelSubtypeOfTypeName(const std::string &typeName);
// The file name of a model of that base name and type name, "" for an unknown type or an empty base.
std::string ModelFileName(const std::string &base, const std::string &typeName);
// The type name a model file name's extension stands for, "" when it has none of the three.
std::string ModelTypeOfFileName(const std::string &fileName);
// A model file name that may become a file of the project's folder as it stands: a model extension
// after a non-empty base, no folder step, no control character, not hidden.
bool AcceptableModelFileName(const std::string &fileName);

// A local model file the host listed: its file name and path.
struct ModelFile
{
    std::string fileName, path;
};
// Syncs only the given files of the project (SyncFiles.cpp): the others are left as they stand.
int SyncNamedModelFiles(struct_qcx_data *data, const std::string &project,
                        const std::vector<ModelFile> &files, bool &changedHere);

} // namespace korvanesync
