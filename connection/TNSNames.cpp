#include "connection/TNSNames.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString joinPath(QString folder, QString name)
{
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return folder + QLatin1Char('/') + name;
}

} // namespace

bool ReadTNSNamesFile(const QByteArray &content, QStringList *names)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(content);
    if (decoder.hasError())
        text.clear();

    QString gathered;
    bool inComment = false;
    int open = 0, close = 0;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('#')) {
            inComment = true;
            continue;
        }
        if (inComment) {
            if (c == QLatin1Char('\n')) {
                inComment = false;
                gathered.clear();
                open = close = 0;
            }
            continue;
        }
        if (c.isSpace())
            continue;
        gathered.append(c);
        if (c == QLatin1Char('('))
            ++open;
        else if (c == QLatin1Char(')'))
            ++close;
        if (close > open) {
            names->clear();
            return false;
        }
        if (open > 0 && open == close) {
            const qsizetype eq = gathered.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? gathered.left(1) : gathered.left(eq);
            if (!name.isEmpty())
                names->append(name);
            gathered.clear();
            open = close = 0;
        }
    }
    return !names->isEmpty();
}

QStringList TNSNamesFileCandidates(const QProcessEnvironment &environment)
{
    QStringList files;
    if (environment.contains(QStringLiteral("TNS_ADMIN")))
        files << joinPath(environment.value(QStringLiteral("TNS_ADMIN")), QStringLiteral("tnsnames.ora"));
    if (environment.contains(QStringLiteral("ORACLE_HOME"))) {
        const QString home = environment.value(QStringLiteral("ORACLE_HOME"));
        files << joinPath(home, QStringLiteral("/network/admin/tnsnames.ora"))
              << joinPath(home, QStringLiteral("/net80/admin/tnsnames.ora"));
    }
    files << QStringLiteral("/etc/tnsnames.ora");
    return files;
}

bool GetNetServiceName(const QProcessEnvironment &environment, QStringList *names)
{
    for (const QString &path : TNSNamesFileCandidates(environment)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return ReadTNSNamesFile(file.readAll(), names);
    }
    return false;
}
