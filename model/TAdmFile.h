#pragma once

// A model object that lives in a file of its own (saved queries, model files): path, sizes, times,
// the object holding it (connection, database, schema or cloud project) and the cloud fields the
// sync client keeps for files of a project.

#include "model/TAdmObject.h"

#include <QDateTime>
#include <mutex>

class TAdmFile : public TAdmNamedObject
{
public:
    bool init() override;
    // init, then both project UUIDs set to the given one (empty for a null one).
    bool initWithPorjectUUID(const QString &projectUUID);

    // Takes the holder's project UUID (its own, or its server's) and keeps a weak reference.
    virtual void setHolder(const TAdmObjectPtr &holder);
    TAdmObjectPtr holder() const { return m_holder.lock(); }
    // Served by the connection of the space or connection that lists it (none for a project's).
    std::shared_ptr<SQLContext> contextForEntity() const override
    {
        const TAdmObjectPtr h = holder();
        return h ? h->contextForEntity() : nullptr;
    }

    // copyWithZone: the name, size, times and holder.
    virtual std::shared_ptr<TAdmFile> copyFile() const;

    // From the file system.
    int64_t GetFilesize() const;
    virtual QDateTime GetFileUpdateTime() const;
    virtual QDateTime GetFileCreateTime() const;
    int64_t lastModifiedTimeInUnix() const;

    // Writes the text in UTF-8, creating the folders of a new file first; false (with *error) on failure.
    bool writeToFile(const QString &text, QString *error);
    // The file's text; a null text when there is no path or it cannot be read.
    QString readFromFile(QString *error) const;

    static QString formatNumberWithComma(int64_t number);
    QString qcxFormattedFileSize() const;
    void qcxCommitTmp();

    // The path with every ":" shown as "/".
    QString displayPath() const;
    virtual QString filePathExtension() const { return QString(); }

    int64_t fileSize() const { return m_fileSize; }
    void setFileSize(int64_t v) { m_fileSize = v; }
    QString createTime() const { return locked(m_createTime); }
    void setCreateTime(const QString &v) { setLocked(m_createTime, v); }
    QString updateTime() const { return locked(m_updateTime); }
    void setUpdateTime(const QString &v) { setLocked(m_updateTime, v); }
    QString path() const { return locked(m_path); }
    void setPath(const QString &v) { setLocked(m_path, v); }
    QString qcxCreatedUser() const { return locked(m_qcxCreatedUser); }
    void setQcxCreatedUser(const QString &v) { setLocked(m_qcxCreatedUser, v); }
    QString qcxModifiedUser() const { return locked(m_qcxModifiedUser); }
    void setQcxModifiedUser(const QString &v) { setLocked(m_qcxModifiedUser, v); }
    int64_t qcxCreatedTimestamp() const { return m_qcxCreatedTimestamp; }
    void setQcxCreatedTimestamp(int64_t v) { m_qcxCreatedTimestamp = v; }
    int64_t qcxModifiedTimestamp() const { return m_qcxModifiedTimestamp; }
    void setQcxModifiedTimestamp(int64_t v) { m_qcxModifiedTimestamp = v; }
    int64_t qcxFileSize() const { return m_qcxFileSize; }
    void setQcxFileSize(int64_t v) { m_qcxFileSize = v; }
    QString qcxProjectUUID() const { return locked(m_qcxProjectUUID); }
    void setQcxProjectUUID(const QString &v) { setLocked(m_qcxProjectUUID, v); }
    QString qcxProjectUUIDTmp() const { return locked(m_qcxProjectUUIDTmp); }
    void setQcxProjectUUIDTmp(const QString &v) { setLocked(m_qcxProjectUUIDTmp, v); }

private:
    QString locked(const QString &field) const
    {
        std::lock_guard<std::mutex> guard(m_fieldLock);
        return field;
    }
    void setLocked(QString &field, const QString &value)
    {
        std::lock_guard<std::mutex> guard(m_fieldLock);
        field = value;
    }

    int64_t m_fileSize = 0;
    QString m_createTime, m_updateTime, m_path;
    QString m_qcxCreatedUser, m_qcxModifiedUser;
    int64_t m_qcxCreatedTimestamp = 0, m_qcxModifiedTimestamp = 0, m_qcxFileSize = 0;
    std::weak_ptr<TAdmObject> m_holder;
    QString m_qcxProjectUUID, m_qcxProjectUUIDTmp;
    mutable std::mutex m_fieldLock;
};

using TAdmFilePtr = std::shared_ptr<TAdmFile>;

// "%lu bytes" below 1024, else "%.2f" with KB, MB, GB or TB.
QString formatSize(int64_t bytes);
