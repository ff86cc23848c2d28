#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <cstdint>

class SQLConnectionBase;

// The value of an Oracle server-file (BFILE) column.
class FileObject
{
public:
    FileObject() = default;
    FileObject(const QString &directory, const QString &fileName, int8_t status)
        : m_directory(directory), m_filename(fileName), m_status(status)
    {
    }

    QString directory() const { return m_directory; }
    void setDirectory(const QString &v) { m_directory = v; }
    QString fileName() const { return m_filename; }
    void setFileName(const QString &v) { m_filename = v; }
    // 0 not read or failed, 1 read, 2 the file does not exist.
    int8_t status() const { return m_status; }
    void setStatus(int8_t v) { m_status = v; }
    // The content when read (status 1); a null array otherwise.
    QByteArray fileData() const { return m_status == 1 ? m_filedata : QByteArray(); }
    void setFileData(const QByteArray &data) { m_filedata = data; }

    void retieveFileDataUsingConnection(SQLConnectionBase *connection);
    // BFILENAME('dir', 'file') with both names escaped as string literals.
    QString insertString() const;

    // Archive: directory and file name only.
    void encodeWithCoder(QDataStream &out) const;
    static FileObject initWithCoder(QDataStream &in);

    bool operator==(const FileObject &o) const
    {
        return m_directory == o.m_directory && m_filename == o.m_filename && m_status == o.m_status &&
               m_filedata == o.m_filedata;
    }

private:
    QString m_directory;
    QString m_filename;
    int8_t m_status = 0;
    QByteArray m_filedata;
};

Q_DECLARE_METATYPE(FileObject)
