#include "model/TAdmProject.h"

#include "app/CloudCenter.h"
#include "app/CommonWindows.h"
#include "app/PlistManager.h"
#include "model/TAdmFileNames.h"
#include "platform/Localized.h"

#include <algorithm>

namespace {

QString signedInUUID()
{
    const CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin() ? center->uuid() : QString();
}

QString textValue(const QVariantMap &d, const char *key)
{
    const QVariant v = d.value(QLatin1String(key));
    return v.isValid() ? v.toString() : QStringLiteral("");
}

} // namespace

bool isValidCloudObjectName(const QString &text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return std::none_of(text.begin(), text.end(), [](QChar c) { return forbidden.contains(c); });
}

TAdmProjectPtr TAdmProject::initWithAdmObject(const TAdmObject *)
{
    return NewModelObject<TAdmProject>(nullptr);
}

bool TAdmProject::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_qcxLoginUserUUID = m_qcxOwnerUserUUID = m_qcxOwnerKorvaneID = m_qcxProjectUUID = QStringLiteral("");
    m_qcxRole = m_nameOld = QStringLiteral("");
    return true;
}

void TAdmProject::loadUserPreference(const QVariant &dictionary)
{
    if (!dictionary.isValid() || dictionary.isNull())
        return;
    const QVariantMap d = dictionary.toMap();
    setName(textValue(d, "name"));
    setQcxOwnerUserUUID(textValue(d, "qcxOwnerUserUUID"));
    setQcxOwnerKorvaneID(textValue(d, "qcxOwnerKorvaneID"));
    setQcxProjectIsInitial(d.value(QStringLiteral("qcxProjectIsInitial"), false).toBool());
    setQcxRole(textValue(d, "qcxRole"));
    setQcxProjectMembersCount(d.value(QStringLiteral("qcxProjectMembersCount"), 0).toLongLong());
}

QVariantMap TAdmProject::userPreference() const
{
    const QString n = name();
    return {
        {QStringLiteral("name"), n.isNull() ? QStringLiteral("") : n},
        {QStringLiteral("qcxOwnerUserUUID"), qcxOwnerUserUUID()},
        {QStringLiteral("qcxOwnerKorvaneID"), qcxOwnerKorvaneID()},
        {QStringLiteral("qcxProjectIsInitial"), qcxProjectIsInitial()},
        {QStringLiteral("qcxRole"), qcxRole()},
        {QStringLiteral("qcxProjectMembersCount"), qlonglong(qcxProjectMembersCount())},
    };
}

TAdmProjectPtr TAdmProject::copyProject() const
{
    auto copy = initWithAdmObject();
    copy->setQcxProjectUUID(qcxProjectUUID());
    copy->setQcxProjectIsInitial(qcxProjectIsInitial());
    copy->setQcxOwnerUserUUID(qcxOwnerUserUUID());
    copy->setQcxOwnerKorvaneID(qcxOwnerKorvaneID());
    copy->setQcxLoginUserUUID(qcxLoginUserUUID());
    copy->setQcxProjectMembersCount(qcxProjectMembersCount());
    return copy;
}

QList<TAdmProjectPtr> &TAdmProject::projects()
{
    static QList<TAdmProjectPtr> list;
    return list;
}

QString TAdmProject::projectUUIDOf(const QList<TAdmProjectPtr> &list, const QString &name,
                                   const QString &owner)
{
    for (const TAdmProjectPtr &project : list) {
        if (project && project->name() == name && project->qcxOwnerKorvaneID() == owner)
            return project->qcxProjectUUID();
    }
    return QString();
}

TAdmProjectPtr TAdmProject::findProject(const QString &projectUUID)
{
    for (const auto &project : projects()) {
        if (project && !projectUUID.isEmpty() && project->qcxProjectUUID() == projectUUID)
            return project;
    }
    return nullptr;
}

void TAdmProject::sortProjects()
{
    sortProjects(&projects(), signedInUUID());
}

void TAdmProject::sortProjects(QList<TAdmProjectPtr> *list, const QString &signedIn)
{
    if (list->isEmpty())
        return;
    auto before = [&](const TAdmProjectPtr &a, const TAdmProjectPtr &b) {
        if (!a || !b)
            return false;
        if (a->qcxOwnerUserUUID() == b->qcxOwnerUserUUID())
            return QString::compare(a->name(), b->name(), Qt::CaseInsensitive) < 0;
        const bool aOwned = a->qcxOwnerUserUUID() == signedIn, bOwned = b->qcxOwnerUserUUID() == signedIn;
        if (aOwned != bOwned)
            return aOwned;
        return QString::compare(a->qcxOwnerKorvaneID(), b->qcxOwnerKorvaneID(), Qt::CaseInsensitive) < 0;
    };
    QList<TAdmProjectPtr> sorted = *list;
    std::stable_sort(sorted.begin(), sorted.end(), before);
    list->clear();
    list->append(sorted);
}

QString TAdmProject::checkNewProjectName(const QString &text, const QList<TAdmProjectPtr> &list,
                                         const QString &signedIn)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("projectnamewarning");
    if (!isValidCloudObjectName(text))
        return QStringLiteral("projectnamehasinvalidchars");
    for (const auto &project : list) {
        if (project && !project->name().isEmpty() && project->name() == text &&
            project->qcxOwnerUserUUID() == signedIn)
            return QStringLiteral("projectnameexist");
    }
    return QString();
}

QString TAdmProject::checkProjectRename(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("projectnamewarning");
    if (!isValidCloudObjectName(text))
        return QStringLiteral("projectnamehasinvalidchars");
    return QString();
}

std::optional<QString> TAdmProject::obtainNewProjectName()
{
    const std::optional<QString> entered =
        InputBox(Localized(QStringLiteral("newproject")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("projectname"))), QStringLiteral(""));
    if (!entered)
        return std::nullopt;
    const QString refusal = checkNewProjectName(*entered, projects(), signedInUUID());
    if (!refusal.isEmpty()) {
        ModelWarningAlert(Localized(refusal), false);
        return std::nullopt;
    }
    return *entered;
}

void TAdmProject::showProjectPropertiesForProject(const TAdmProjectPtr &project,
                                                  const ProjectRenameDelegate &delegate)
{
    if (!project)
        return;
    const std::optional<QString> entered =
        InputBox(Localized(QStringLiteral("rename")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("projectname"))), project->name());
    if (!entered || *entered == project->name())
        return;
    const QString refusal = checkProjectRename(*entered);
    if (!refusal.isEmpty()) {
        ModelWarningAlert(Localized(refusal), false);
        return;
    }
    if (delegate)
        delegate(project, *entered);
}

void TAdmProject::saveProjectsIntoPlist()
{
    saveProjectsIntoPlist(projects(), signedInUUID());
}

void TAdmProject::saveProjectsIntoPlist(const QList<TAdmProjectPtr> &list, const QString &accountUUID)
{
    if (accountUUID.isEmpty())
        return;
    QVariantMap all = GetProjectsCloudSettings().toMap();
    QVariantMap entry;
    for (const auto &project : list) {
        if (project)
            entry.insert(project->qcxProjectUUID(), project->userPreference());
    }
    // The account's entry is replaced whole: projects no longer in the list go with it.
    all.insert(accountUUID, entry);
    SetProjectsCloudSettings(all);
    SynchronizeSettings();
    for (const auto &project : list) {
        if (project)
            project->setNameOld(project->name());
    }
}

void TAdmProject::loadProjectsFromPlist(QList<TAdmProjectPtr> *list)
{
    loadProjectsFromPlist(list, signedInUUID());
}

void TAdmProject::loadProjectsFromPlist(QList<TAdmProjectPtr> *list, const QString &accountUUID)
{
    const QVariant stored = GetProjectsCloudSettings();
    if (accountUUID.isEmpty() || !stored.isValid())
        return;
    const QVariant entry = stored.toMap().value(accountUUID);
    if (!entry.isValid())
        return;
    const QVariantMap projectsOfAccount = entry.toMap();
    for (auto it = projectsOfAccount.begin(); it != projectsOfAccount.end(); ++it) {
        auto project = initWithAdmObject();
        project->loadUserPreference(it.value());
        project->setQcxProjectUUID(it.key());
        list->append(project);
    }
}
