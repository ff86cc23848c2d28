/*
 * Ties a model object to a file on disk through its path: size and times are read from the file
 * system at each call, while the stored size and time fields change only through their setters.
 * Text is written as UTF-8, and reading also accepts other encodings. The project UUID comes from
 * the holder, or from a temporary UUID that is committed later.
 */
#include "model/TAdmFile.h"

#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

bool TAdmFile::init()
{
    if (!TAdmNamedObject::init())
        return false;
    m_fileSize = 0;
    m_createTime = m_updateTime = m_path = QStringLiteral("");
    m_qcxCreatedUser = m_qcxModifiedUser = QStringLiteral("");
    m_qcxProjectUUID = m_qcxProjectUUIDTmp = QStringLiteral("");
    return true;
}

bool TAdmFile::initWithPorjectUUID(const QString &projectUUID)
{
    if (!init())
        return false;
    const QString uuid = projectUUID.isNull() ? QStringLiteral("") : projectUUID;
    setQcxProjectUUID(uuid);
    setQcxProjectUUIDTmp(uuid);
    return true;
}

// The holder's own UUID is tried before that of its server. With a null holder, or one that leads
// to no server or project, the earlier UUID stays and only the reference changes.
void TAdmFile::setHolder(const TAdmObjectPtr &holder)
{
    if (auto server = dynamic_cast<const PlistServerInfo *>(holder.get()))
        setQcxProjectUUID(server->qcxProjectUUID());
    else if (auto project = dynamic_cast<const TAdmProject *>(holder.get()))
        setQcxProjectUUID(project->qcxProjectUUID());
    else if (auto named = dynamic_cast<const TAdmNamedObject *>(holder.get())) {
        if (auto owner = dynamic_cast<const PlistServerInfo *>(named->server()))
            setQcxProjectUUID(owner->qcxProjectUUID());
    }
    m_holder = holder;
}

// The path is not copied, so the copy cannot be written until setPath() is called. The holder is
// assigned directly, without setHolder(), so no project UUID is taken over either.
std::shared_ptr<TAdmFile> TAdmFile::copyFile() const
{
    auto copy = NewModelObject<TAdmFile>(getSQLContext());
    copy->setName(name());
    copy->m_fileSize = m_fileSize;
    copy->setCreateTime(createTime());
    copy->setUpdateTime(updateTime());
    copy->m_holder = m_holder;
    return copy;
}

int64_t TAdmFile::GetFilesize() const
{
    return QFileInfo(path()).size();
}

QDateTime TAdmFile::GetFileUpdateTime() const
{
    return QFileInfo(path()).lastModified();
}

QDateTime TAdmFile::GetFileCreateTime() const
{
    QFileInfo info(path());
    const QDateTime birth = info.birthTime();
    // Some file systems record no birth time; the metadata change time then stands in for it.
    return birth.isValid() ? birth : info.metadataChangeTime();
}

int64_t TAdmFile::lastModifiedTimeInUnix() const
{
    QFileInfo info(path());
    if (!info.exists())
        return 0;
    return info.lastModified().toSecsSinceEpoch();
}

bool TAdmFile::writeToFile(const QString &text, QString *error)
{
    const QString target = path();
    // An empty path fails without filling *error, so callers cannot rely on a message being there.
    if (target.isEmpty())
        return false;
    if (!QFileInfo::exists(target) && !QDir().mkpath(QFileInfo(target).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of ") + target;
        return false;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString TAdmFile::readFromFile(QString *error) const
{
    const QString source = path();
    if (source.isEmpty())
        return QString();
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // A byte-order mark names the encoding; otherwise UTF-8 when the bytes are valid in it, else
    // ISO Latin 1.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
        marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    // Latin 1 maps each byte to a character, so this fallback cannot fail.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString TAdmFile::formatNumberWithComma(int64_t number)
{
    QLocale locale;
    // The default options keep the group separators; 1234567 shows as "1,234,567" in an English
    // locale, with other separators elsewhere.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(qlonglong(number));
}

QString formatSize(int64_t bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Stops at TB, so larger sizes grow in number, not in unit. 1536 bytes skip the loop and give
    // "1.50 KB".
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(QLatin1String(units[unit]));
}

QString TAdmFile::qcxFormattedFileSize() const
{
    return QStringLiteral("%1 (%2)").arg(formatSize(m_qcxFileSize), formatNumberWithComma(m_qcxFileSize));
}

void TAdmFile::qcxCommitTmp()
{
    setQcxProjectUUID(qcxProjectUUIDTmp());
}

QString TAdmFile::displayPath() const
{
    QString shown = path();
    return shown.replace(QLatin1Char(':'), QLatin1Char('/'));
}
