// The host's file table for model files, called as the sync library calls it, with the program's
// model list (QCXCloudModels) as the centre's main controller and the local model folder in the test's
// home: the file list JSON of a project's models, the model folder, a model described by handle, and
// downloads, removes and renames that must stay in one project's subfolder of the model folder.

#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCloudModels.h"
#include "cloud/QCXFileCallbacks.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Creates the project folder along with the file when it isn't there, and reports a short write as
// a failure.
bool WriteModel(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An unreadable file gives "<missing>", which no test writes as a model's content, so it can't
// pass for one.
QByteArray ReadModel(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Stands in for the main window's controller: the callbacks reach the model list through this
// interface. Both methods forward to one QCXCloudModels, and the mutex handed out is that object's
// own, so whoever locks through the controller locks the same mutex as the list.
class ModelHolderController : public QObject, public QCXSyncModelHolder
{
public:
    QList<std::shared_ptr<TAdmModel>> cloudModels() const override { return models->cloudModels(); }
    std::mutex &objLock() override { return models->objLock(); }
    std::shared_ptr<QCXCloudModels> models = std::make_shared<QCXCloudModels>();
};

// Owns eight text handles for one callback record, freed with it, so it mustn't be copied. Unlike
// a zeroed record it starts as kind 1, a model, and the path checks then apply the model folder's
// rules.
struct ModelRecord
{
    ModelRecord()
    {
        for (struct_qcx_string **text :
             {&value.name, &value.connection_uuid, &value.connection_name, &value.catalog_name,
              &value.schema_name, &value.local_path, &value.unused_text, &value.project_uuid})
            *text = qcx_string_new();
        value.kind = 1;
    }
    ~ModelRecord()
    {
        for (struct_qcx_string *text :
             {value.name, value.connection_uuid, value.connection_name, value.catalog_name, value.schema_name,
              value.local_path, value.unused_text, value.project_uuid})
            qcx_string_free(text);
    }
    struct_qcx_file_record value{};
};

// Each test starts with the projects P-1 and P-2 and an empty model folder. Files are written
// below it as project/name, controller.models->reload() brings them into the list, and the
// callbacks then answer from that list or work on the files.
class ModelFileTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center = QCXCenter::defaultCenter();
        data = center->korvaneSyncData();
        // The callbacks get no model list as an argument, so the centre has to know the controller
        // before the first list is asked for.
        center->setMainController(&controller);
        // The project list is shared by the whole process; it is kept here and restored in
        // TearDown.
        keptProjects = TAdmProject::projects();
        TAdmProject::projects().clear();
        for (const char *uuid : {"P-1", "P-2"}) {
            auto project = TAdmProject::initWithAdmObject();
            project->setQcxProjectUUID(uuid);
            TAdmProject::projects() << project;
        }
        // The folder comes from the program's own setting, not from the test's name, so the tests
        // share it. It is cleared before and after each one.
        models = QCXCenter::localModelDirectory();
        QDir(models).removeRecursively();
    }
    void TearDown() override
    {
        TAdmProject::projects() = keptProjects;
        QDir(models).removeRecursively();
    }
    // Connection, catalog and holder are all null: for kind 1 the project's UUID alone selects the
    // files.
    json FilesOf(const char *project) const
    {
        struct_qcx_json *out = qcx_json_new();
        korvane_sync_client_get_obj_files_json(data, 1, project, nullptr, nullptr, nullptr, out);
        const std::string text = qcx_json_get_string(out);
        qcx_json_free(out);
        return json::parse(text, nullptr, false);
    }
    // Writes the bytes where the library would put a download. The name is the same each time, so
    // a later call overwrites a temporary file that a refused call left behind.
    std::string Temp(const QByteArray &bytes) const
    {
        struct_qcx_string *out = qcx_string_new();
        korvane_sync_client_get_obj_file_temp_path(data, nullptr, "download-model", out);
        const std::string path = qcx_string_get(out);
        qcx_string_free(out);
        EXPECT_TRUE(WriteModel(QString::fromStdString(path), bytes));
        return path;
    }

    QCXCenter *center = nullptr;
    struct_qcx_data *data = nullptr;
    ModelHolderController controller;
    QList<TAdmProjectPtr> keptProjects;
    QString models;
};

TEST(ModelTypes, EachModelExtensionHasItsTypeName)
{
    // The extension may come with or without its dot and in either case. "kdmx" shows that the
    // whole extension must match, not just its beginning.
    const struct
    {
        const char *extension, *type;
    } rows[] = {{"kdm", "physical"}, {".kdml", "logical"}, {"KDMC", "conceptual"}, {"sql", ""}, {"", ""},
                {"kdmx", ""}};
    for (const auto &row : rows)
        EXPECT_EQ(TAdmModel::modelTypeByFileExtension(row.extension), row.type) << row.extension;
    // These paths don't exist on disk: the model is made from the path's text alone, and an
    // extension that is no model's gives null.
    EXPECT_EQ(TAdmModel::modelWithPath("/m/P/notes.txt", "P"), nullptr);
    const auto model = TAdmModel::modelWithPath("/m/P/plan.v2.kdml", "P");
    ASSERT_TRUE(model);
    // Only the last suffix is the extension, so "plan.v2.kdml" keeps "plan.v2" as its name.
    EXPECT_EQ(model->name(), "plan.v2");
    EXPECT_EQ(model->filePathExtension(), "kdml");
    EXPECT_EQ(model->qcxProjectUUID(), "P");
}

TEST_F(ModelFileTable, TheFileListJsonHasTheProjectsModelsWithoutConnectionKeys)
{
    ASSERT_TRUE(WriteModel(models + "/P-1/a.kdm", "a"));
    ASSERT_TRUE(WriteModel(models + "/P-1/b.KDMC", "b"));
    ASSERT_TRUE(WriteModel(models + "/P-1/notes.txt", "not a model"));
    ASSERT_TRUE(WriteModel(models + "/P-2/c.kdml", "c"));
    // The list is read from disk here, so the files have to be written first. Of the four,
    // notes.txt is no model and c.kdml belongs to P-2, which leaves two for P-1.
    controller.models->reload();
    const json files = FilesOf("P-1");
    ASSERT_TRUE(files.contains("files"));
    ASSERT_EQ(files["files"].size(), 2u);
    // Keyed by name because the order of the entries isn't part of what is checked.
    std::map<std::string, json> byName;
    for (const json &file : files["files"])
        byName[file.value("file_name", "")] = file;
    EXPECT_EQ(byName["a"].value("subtype", ""), "physical");
    EXPECT_EQ(byName["b"].value("subtype", ""), "conceptual") << "lower case whatever the extension's case";
    for (const auto &[name, file] : byName) {
        EXPECT_EQ(file.value("file_type", ""), "model");
        EXPECT_EQ(file.value("proj_id", ""), "P-1");
        // The fallback "-" differs from the expected empty text, so a missing key fails instead of
        // passing for an empty one.
        EXPECT_EQ(file.value("s3_url", "-"), "");
        EXPECT_GT(file.value("modified_time", int64_t{0}), 0);
        EXPECT_TRUE(file["client_obj"].is_number_unsigned());
        // A model has no connection, so these keys must be absent altogether; an empty text would
        // count as a failure.
        for (const char *key : {"conn_id", "conn_name", "schema_name", "conn_type", "catalog_name"})
            EXPECT_FALSE(file.contains(key)) << key;
    }
    EXPECT_EQ(byName["a"].value("local_path", ""), (models + "/P-1/a.kdm").toStdString());
    EXPECT_EQ(FilesOf("P-3"), json::parse(R"({"files": []})"));
}

TEST_F(ModelFileTable, TheModelFolderAndAModelDescribedByHandle)
{
    struct_qcx_string *out = qcx_string_new();
    // UUID, catalog and schema are null and the type is 0, a type that yields no folder for
    // queries. The model folder depends on none of them, and it comes without the closing slash
    // query folders have.
    korvane_sync_client_get_obj_file_directory(data, 1, nullptr, nullptr, 0, nullptr, nullptr, out);
    EXPECT_EQ(qcx_string_get(out), models.toStdString());
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    korvane_sync_client_get_obj_file_directory_by_conn_ptr(data, 1, server.get(), nullptr, nullptr, out);
    EXPECT_EQ(qcx_string_get(out), models.toStdString());
    qcx_string_free(out);

    ASSERT_TRUE(WriteModel(models + "/P-2/c.kdml", "c"));
    controller.models->reload();
    // value(0) gives a null pointer on an empty list, so a failed reload ends at the ASSERT and
    // not in an index out of range.
    const auto model = controller.models->cloudModels().value(0);
    ASSERT_TRUE(model);
    ModelRecord record;
    // The constructor set kind to 1, the very value expected below. Setting -1 first makes sure
    // that the callback wrote it.
    record.value.kind = -1;
    korvane_sync_client_get_obj_file_by_ptr(data, nullptr, static_cast<TAdmObject *>(model.get()),
                                            &record.value);
    EXPECT_EQ(record.value.kind, 1);
    EXPECT_STREQ(qcx_string_get(record.value.name), "c");
    EXPECT_EQ(qcx_string_get(record.value.local_path), (models + "/P-2/c.kdml").toStdString());
    EXPECT_STREQ(qcx_string_get(record.value.project_uuid), "P-2");

    // The dirty flag works through the same kind of handle for models as for queries: 1 sets it
    // and 0 clears it.
    korvane_sync_client_update_obj_file_dirty(data, static_cast<TAdmObject *>(model.get()), 1);
    EXPECT_TRUE(model->qcxDirtyFlag());
    korvane_sync_client_update_obj_file_dirty(data, static_cast<TAdmObject *>(model.get()), 0);
    EXPECT_FALSE(model->qcxDirtyFlag());
}

// With no folder chosen the models live in "DataModels" of the application folder, or in the "models"
// folder of earlier runs when there is one; the folder taken is stored as the chosen one, and a chosen
// folder is kept.
TEST_F(ModelFileTable, TheModelFolderIsTheChosenOneElseOneIsChosenAndStored)
{
    const QVariantMap kept = GetPreferencesDictionary();
    const QString app = KorvaneApplicationSupportFolder();
    const QString elsewhere = QString::fromStdString(korvane::test::TestHomePath()) + "/my models";
    // An empty stored text is a valid QVariant but counts as nothing chosen, so it ends at
    // DataModels like a missing key. In the last row the earlier "models" folder exists too, and
    // the chosen folder still wins.
    const struct
    {
        QVariant stored; // "DataModelsPath" before, invalid for none
        bool earlierFolder;
        QString expected;
    } rows[] = {
        {QVariant(), false, app + "/DataModels"},
        {QString(), false, app + "/DataModels"},
        {QVariant(), true, app + "/models"},
        {elsewhere, true, elsewhere},
    };
    for (const auto &r : rows) {
        // Every row starts from the preferences as they were, without the path. Otherwise the
        // folder stored by one row would be the chosen one in the next.
        QVariantMap preferences = kept;
        preferences.remove("DataModelsPath");
        if (r.stored.isValid())
            preferences.insert("DataModelsPath", r.stored);
        StorePreferencesDictionary(preferences);
        QDir(app + "/models").removeRecursively();
        if (r.earlierFolder) {
            ASSERT_TRUE(QDir().mkpath(app + "/models"));
        }
        struct_qcx_string *out = qcx_string_new();
        korvane_sync_client_get_obj_file_directory(data, 1, nullptr, nullptr, 0, nullptr, nullptr, out);
        EXPECT_EQ(QString::fromUtf8(qcx_string_get(out)), r.expected) << r.expected.toStdString();
        qcx_string_free(out);
        // Asking for the folder also writes it to the preferences, so the choice made once holds
        // for later calls even if a "models" folder turns up.
        EXPECT_EQ(GetPreferencesDictionary().value("DataModelsPath").toString(), r.expected)
            << r.expected.toStdString();
    }
    QDir(app + "/models").removeRecursively();
    StorePreferencesDictionary(kept);
}

TEST_F(ModelFileTable, ADownloadLandsOnlyInAProjectsModelFolderAndReplacesByRename)
{
    ModelRecord record;
    ASSERT_TRUE(WriteModel(models + "/P-1/plan.kdm", "old"));
    const QString kept = models + "/P-1/plan.kdm";
    std::string temp = Temp("new");
    EXPECT_EQ(
        korvane_sync_client_update_obj_file(data, &record.value, temp.c_str(), kept.toUtf8().constData()), 0);
    EXPECT_EQ(ReadModel(kept), "new");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(temp))) << "moved, not copied";
    // The first temporary file was moved away, so a new one is needed. P-9 isn't among the known
    // projects and has no folder yet; the download makes it.
    temp = Temp("fresh");
    EXPECT_EQ(korvane_sync_client_add_obj_file(data, &record.value, temp.c_str(),
                                               (models + "/P-9/fresh.kdmc").toUtf8().constData()),
              0)
        << "a project folder still to make";
    EXPECT_EQ(ReadModel(models + "/P-9/fresh.kdmc"), "fresh");

    temp = Temp("payload");
    // A good path is model folder, one project folder, then a name with a model extension. The
    // rows break this in turn: ".." leaving the folder or staying in it, no project level, one
    // level too many, a query's extension, a colon, an extension without a name, a relative path,
    // and a folder elsewhere.
    const QString refused[] = {
        models + "/../m.kdm",
        models + "/P-1/../m.kdm",
        models + "/m.kdm",
        models + "/P-1/s/m.kdm",
        models + "/P-1/m.sql",
        models + "/P-1/a:b.kdm",
        models + "/P-1/.kdm",
        "m.kdm",
        QString::fromStdString(korvane::test::TestHomePath()) + "/P-1/m.kdm",
    };
    for (const QString &path : refused) {
        const QByteArray local = path.toUtf8();
        EXPECT_EQ(korvane_sync_client_add_obj_file(data, &record.value, temp.c_str(), local.constData()), 1)
            << local.constData();
        EXPECT_EQ(korvane_sync_client_remove_obj_file(data, &record.value, local.constData()), 1)
            << local.constData();
        // The source is the good file, so a rename accepted by mistake would carry it off and the
        // read after the loop would find "<missing>".
        EXPECT_EQ(korvane_sync_client_rename_obj_file(data, &record.value, kept.toUtf8().constData(),
                                                      local.constData()),
                  1)
            << local.constData();
        // The path is cleaned first to look where ".." would really lead: P-1/../m.kdm becomes
        // m.kdm in the model folder, and nothing may have appeared there.
        EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(path)) && QDir::cleanPath(path) != kept)
            << local.constData();
    }
    EXPECT_EQ(ReadModel(kept), "new");
    EXPECT_EQ(ReadModel(QString::fromStdString(temp)), "payload");

    // A query record never reaches the model folder, nor a model record a query folder.
    ModelRecord query;
    // The path would be fine for a model. Kind 0 has it judged against the connections' query
    // folders instead, so the record's kind and not the extension decides which folder is allowed.
    query.value.kind = 0;
    EXPECT_EQ(korvane_sync_client_add_obj_file(data, &query.value, temp.c_str(),
                                               (models + "/P-1/other.kdm").toUtf8().constData()),
              1);
    EXPECT_FALSE(QFileInfo::exists(models + "/P-1/other.kdm"));

    // Only the case differs, so the source must not count as a file already in the target's place,
    // and the content goes along under the new name.
    EXPECT_EQ(korvane_sync_client_rename_obj_file(data, &record.value, kept.toUtf8().constData(),
                                                  (models + "/P-1/Plan.kdm").toUtf8().constData()),
              0);
    EXPECT_EQ(ReadModel(models + "/P-1/Plan.kdm"), "new");
    EXPECT_EQ(korvane_sync_client_remove_obj_file(data, &record.value,
                                                  (models + "/P-1/Plan.kdm").toUtf8().constData()),
              0);
    EXPECT_FALSE(QFileInfo::exists(models + "/P-1/Plan.kdm"));
}

} // namespace
