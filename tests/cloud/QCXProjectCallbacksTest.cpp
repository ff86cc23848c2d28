// The host's project table called as the sync library calls it: the projects as JSON, one project into
// the library's record, adding, updating, renaming and removing projects the cloud announced.

#include "cloud/QCXProjectCallbacks.h"
#include "cloud/QCXCenter.h"
#include "model/TAdmProject.h"

#include <array>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The library's project record with its texts.
struct ProjectRecord
{
    ProjectRecord()
    {
        for (struct_qcx_string **text : texts())
            *text = qcx_string_new();
    }
    ~ProjectRecord()
    {
        for (struct_qcx_string **text : texts())
            qcx_string_free(*text);
    }
    ProjectRecord(const ProjectRecord &) = delete;
    ProjectRecord &operator=(const ProjectRecord &) = delete;
    std::array<struct_qcx_string **, 5> texts()
    {
        return {&value.owner_user_uuid, &value.owner_korvane_id, &value.project_uuid, &value.name,
                &value.role};
    }
    struct_qcx_project_record value{};
};

class ProjectTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = QCXCenter::defaultCenter()->korvaneSyncData();
        kept = TAdmProject::projects();
        TAdmProject::projects().clear();
    }
    void TearDown() override { TAdmProject::projects() = kept; }
    static TAdmProjectPtr Listed(const QString &uuid, const QString &name)
    {
        const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID(uuid);
        project->setName(name);
        TAdmProject::projects() << project;
        return project;
    }
    nlohmann::json Projects() const
    {
        struct_qcx_json *out = qcx_json_new();
        korvane_sync_client_get_obj_projects_json(data, out);
        const nlohmann::json parsed = nlohmann::json::parse(qcx_json_get_string(out));
        qcx_json_free(out);
        return parsed;
    }
    struct_qcx_data *data = nullptr;
    QList<TAdmProjectPtr> kept;
};

TEST_F(ProjectTable, TheJsonAndTheRecordDescribeTheListedProjects)
{
    EXPECT_EQ(Projects(), nlohmann::json::parse(R"({"projects": []})"));
    const TAdmProjectPtr fresh = Listed("", "Fresh");
    fresh->setQcxOwnerUserUUID("owner-1");
    fresh->setQcxRole("owner");
    fresh->setQcxProjectMembersCount(3);
    EXPECT_EQ(Projects(),
              nlohmann::json::parse(R"({"projects": [{"client_obj": )" +
                                    std::to_string(reinterpret_cast<uint64_t>(fresh.get())) +
                                    R"(, "proj_is_initial": false, "proj_id": "", "proj_name": "Fresh",
                                                   "user_id": "owner-1", "korvane_id": "", "proj_role": "owner",
                                                   "proj_members_count": 3}]})"));
    ProjectRecord record;
    korvane_sync_client_get_obj_project_by_ptr(data, fresh.get(), &record.value);
    EXPECT_EQ(record.value.client_obj, fresh.get());
    EXPECT_STREQ(qcx_string_get(record.value.name), "Fresh");
    EXPECT_STREQ(qcx_string_get(record.value.owner_user_uuid), "owner-1");
    EXPECT_EQ(record.value.members_count, 3);
}

TEST_F(ProjectTable, AddsUpdatesAndRemovesRefuseClashesAndProjectsInUse)
{
    const TAdmProjectPtr team = Listed("AB-1", "Team");
    Listed("CD-2", "Other");

    // A uuid already listed, in any letter case, hands back the listed project.
    ProjectRecord record;
    qcx_string_set(record.value.project_uuid, "ab-1");
    qcx_string_set(record.value.name, "Again");
    void *added = nullptr, *existing = nullptr;
    EXPECT_EQ(korvane_sync_client_add_obj_project(data, &record.value, &added, &existing), QCX_REFUSED);
    EXPECT_EQ(existing, team.get());
    EXPECT_EQ(TAdmProject::projects().size(), 2);
    qcx_string_set(record.value.project_uuid, "EF-3");
    qcx_string_set(record.value.role, "member");
    record.value.members_count = 4;
    record.value.is_initial = 1;
    ASSERT_EQ(korvane_sync_client_add_obj_project(data, &record.value, &added, &existing), QCX_OK);
    const TAdmProjectPtr again = TAdmProject::projects().last();
    EXPECT_EQ(added, again.get());
    EXPECT_EQ(again->name(), "Again");
    EXPECT_EQ(again->qcxRole(), "member");
    EXPECT_EQ(again->qcxProjectMembersCount(), 4);
    EXPECT_TRUE(again->qcxProjectIsInitial());

    // Updates onto another project's name, or changing only the letter case, are refused.
    const struct
    {
        const char *name;
        int32_t answer;
    } renames[] = {{"other", QCX_REFUSED}, {"TEAM", QCX_REFUSED}, {"Team", QCX_OK}, {"Renamed", QCX_OK}};
    for (const auto &r : renames) {
        ProjectRecord update;
        qcx_string_set(update.value.name, r.name);
        const QString before = team->name();
        EXPECT_EQ(korvane_sync_client_update_obj_project(data, team.get(), &update.value), r.answer)
            << r.name;
        EXPECT_EQ(team->name(), r.answer == QCX_OK ? QString(r.name) : before) << r.name;
    }

    // A project in use is neither changed nor removed, nor may it sync.
    team->setPreventKrvSyncAccessCount(1);
    ProjectRecord update;
    qcx_string_set(update.value.name, "Busy");
    EXPECT_EQ(korvane_sync_client_update_obj_project(data, team.get(), &update.value), QCX_REFUSED);
    EXPECT_EQ(korvane_sync_client_remove_obj_project(data, team.get()), QCX_REFUSED);
    EXPECT_EQ(korvane_sync_client_can_obj_project_sync(data, team.get()), 0);
    EXPECT_EQ(TAdmProject::projects().size(), 3);
    team->setPreventKrvSyncAccessCount(0);
    EXPECT_EQ(korvane_sync_client_can_obj_project_sync(data, team.get()), 1);
    EXPECT_EQ(korvane_sync_client_remove_obj_project(data, team.get()), QCX_OK);
    EXPECT_EQ(TAdmProject::projects().size(), 2);

    struct_qcx_string *name = qcx_string_new();
    qcx_string_set(name, "New name");
    EXPECT_EQ(korvane_sync_client_rename_obj_project(data, again.get(), name), QCX_OK);
    EXPECT_EQ(again->nameOld(), again->name());
    EXPECT_EQ(again->name(), "New name");
    qcx_string_free(name);
    EXPECT_EQ(korvane_sync_client_check_can_sync_and_set_obj_project_lock(nullptr, nullptr), 1);
    EXPECT_EQ(korvane_sync_client_add_obj_project(data, nullptr, &added, &existing), QCX_FAILED);
}

} // namespace
