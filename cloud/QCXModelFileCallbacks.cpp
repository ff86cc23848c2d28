/*
 * Lists a project's models as JSON elements for the sync library, decides which model paths it may
 * change, and fills its record from a model. Names and paths go out in NFC, so the same accented
 * name has one spelling whichever way it was composed.
 */
#include "cloud/QCXModelFileCallbacks.h"

#include "cloud/QCXCenter.h"
#include "model/SafePath.h"
#include "model/TAdmProject.h"

#include <QDir>
#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace {

QString ModelNfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool SafeModelComponent(const QString &name)
{
    return !name.isEmpty() && isValidCloudObjectName(name) && SafePathComponent(name) == name;
}

} // namespace

void AppendModelFileElements(struct_qcx_data *data, const QString &projectUUID, nlohmann::json &files)
{
    QCXCenter *center = QCXCenter::centerOfRecord(data);
    auto *holder = center ? dynamic_cast<QCXSyncModelHolder *>(center->mainController()) : nullptr;
    if (!holder)
        return;
    // Held for the whole loop, as the models are read in place while the elements are built.
    std::lock_guard guard(holder->objLock());
    for (const auto &model : QCXCenter::retrieveArray(holder->cloudModels(), projectUUID)) {
        nlohmann::json entry;
        // The number carries no ownership. The cast comes first because a base's address can
        // differ from the model's, so a reader must turn it back into a TAdmObject pointer.
        entry["client_obj"] = reinterpret_cast<uint64_t>(static_cast<TAdmObject *>(model.get()));
        entry["file_type"] = "model";
        entry["file_name"] = ModelNfc(model->name()).toStdString();
        entry["modified_time"] = model->lastModifiedTimeInUnix();
        entry["local_path"] = ModelNfc(model->path()).toStdString();
        entry["s3_url"] = "";
        entry["proj_id"] = projectUUID.toStdString();
        entry["subtype"] =
            TAdmModel::modelTypeByFileExtension(model->filePathExtension()).toLower().toStdString();
        files.push_back(std::move(entry));
    }
}

bool AcceptableModelPath(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir::isAbsolutePath(path) || path.split(QLatin1Char('/')).contains(QStringLiteral("..")) ||
        TAdmModel::modelTypeByFileExtension(info.suffix()).isEmpty() ||
        !SafeModelComponent(info.completeBaseName()))
        return false;
    // With the model folder /m, /m/P1/a.b.ext gives base name a.b, project P1 and parent /m;
    // /m/P1/x/a.ext fails because its parent is /m/P1.
    const QFileInfo project(info.path());
    return SafeModelComponent(project.fileName()) &&
           QDir::cleanPath(project.path()) == QDir::cleanPath(QCXCenter::localModelDirectory());
}

void DescribeModel(const TAdmModel &model, struct_qcx_file_record *record)
{
    record->kind = 1;
    qcx_string_set(record->name, ModelNfc(model.name()).toUtf8().constData());
    qcx_string_set(record->local_path, ModelNfc(model.path()).toUtf8().constData());
    qcx_string_set(record->project_uuid, model.qcxProjectUUID().toUtf8().constData());
}
