/*
 * Starts a job's program as a child process with an environment built for it. launch turns the
 * program and arguments into C strings, takes the environment from OverlaidEnvironment and spawns
 * without waiting. Children that have ended are collected separately by reap.
 */
#include "scheduler/PosixLauncher.h"

#include "scheduler/LogValue.h"
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace scheduler {
namespace {

const char *const kClientVariables[] = {"ORACLE_HOME", "LD_LIBRARY_PATH", "TNS_ADMIN"};

bool isClientVariable(const QString &key)
{
    for (const char *name : kClientVariables)
        if (key == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// The overlay is settled first, then inherited entries whose name it holds are dropped and its own
// are appended, so no overlaid name appears twice.
std::vector<std::string> OverlaidEnvironment(const char *const *environment,
                                             const QMap<QString, QString> &oci, const LogLine &log)
{
    QMap<QString, QString> overlay;
    QStringList ignored;
    for (auto it = oci.constBegin(); it != oci.constEnd(); ++it) {
        if (isClientVariable(it.key()))
            overlay.insert(it.key(), it.value());
        else if (it.key() != QLatin1String("DYLD_LIBRARY_PATH"))
            ignored << it.key();
    }
    // Presence of the key decides, not its value: an empty LD_LIBRARY_PATH still keeps
    // DYLD_LIBRARY_PATH from being used.
    if (!overlay.contains(QStringLiteral("LD_LIBRARY_PATH")) &&
        oci.contains(QStringLiteral("DYLD_LIBRARY_PATH")))
        overlay.insert(QStringLiteral("LD_LIBRARY_PATH"), oci.value(QStringLiteral("DYLD_LIBRARY_PATH")));
    if (!ignored.isEmpty())
        log(QStringLiteral("oci keys ignored: %1").arg(LogValue(ignored.join(QStringLiteral(", ")))));

    std::vector<std::string> out;
    for (const char *const *e = environment; e && *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        // An entry without '=' gets length -1, which makes the whole entry its name.
        const QString name = QString::fromLocal8Bit(*e, eq ? qsizetype(eq - *e) : -1);
        if (!overlay.contains(name))
            out.emplace_back(*e);
    }
    // An empty value was kept in the overlay up to here so that the loop above drops the inherited
    // entry; now nothing replaces it.
    for (auto it = overlay.constBegin(); it != overlay.constEnd(); ++it)
        if (!it.value().isEmpty())
            out.push_back((it.key() + u'=' + it.value()).toStdString());
    return out;
}

bool PosixLauncher::launch(const QString &program, const QStringList &arguments,
                           const QMap<QString, QString> &oci, QString *error)
{
    std::vector<std::string> argv{QFile::encodeName(program).toStdString()};
    for (const QString &a : arguments)
        argv.push_back(a.toUtf8().toStdString());
    const std::vector<std::string> env = OverlaidEnvironment(environ, oci, m_log);
    // Pointers are taken only once the string vectors are complete, since a push_back can move the
    // strings and leave earlier pointers dangling. Both arrays must end with a null pointer.
    std::vector<char *> argp, envp;
    for (std::string &a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (std::string &e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The scheduler does not wait for its children (SIGCHLD ignored): the program gets the default back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    // An ignored signal stays ignored across exec, and the set of defaults takes effect only with
    // the POSIX_SPAWN_SETSIGDEF flag.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH, so program has to be a
    // path.
    const int failed = posix_spawn(&pid, argp[0], nullptr, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        *error = QString::fromLocal8Bit(std::strerror(failed));
        return false;
    }
    return true;
}

void PosixLauncher::reap()
{
    int status = 0;
    // WNOHANG keeps this from blocking: 0 (children still running) and -1 (none left) both end the
    // loop. The exit status is dropped.
    while (::waitpid(-1, &status, WNOHANG) > 0) {
    }
}

} // namespace scheduler
