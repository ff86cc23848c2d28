#pragma once
// The model-file half of the host's file table (QCXFileCallbacks.cpp): model files live in one
// subfolder per project of the centre's local model folder and are listed by the main controller.

#include "cloud/sync/korvanesync.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

class TAdmModel;

// The main controller's models of the project as file list elements, on the main thread.
void AppendModelFileElements(struct_qcx_data *data, const QString &projectUUID, nlohmann::json &files);
// A path the library may change for a model file: one project's subfolder of the local model folder,
// named with a valid cloud name and a model extension.
bool AcceptableModelPath(const QString &path);
// The model into the library's record.
void DescribeModel(const TAdmModel &model, struct_qcx_file_record *record);
