#pragma once

// Small files for the import reader tests, written into the test's temporary folder.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

class ImportReaderFiles
{
public:
    QString write(const std::string &name, const std::string &content)
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content.data(), static_cast<qsizetype>(content.size()));
        return path;
    }
    QString path(const std::string &name) const { return m_dir.filePath(QString::fromStdString(name)); }

private:
    QTemporaryDir m_dir;
};

// The shared public test material, read in place: KORVANE_CORPORA_DIR, else beside the checkout (a
// worktree sits one folder deeper).
inline QString corporaFolder(const QString &name)
{
    const QString given = qEnvironmentVariable("KORVANE_CORPORA_DIR");
    const QString source = qEnvironmentVariable("KORVANE_SOURCE_DIR", QStringLiteral("."));
    for (const QString &root : {given, source + "/../shared/corpora", source + "/../../shared/corpora"})
        if (!root.isEmpty() && QDir(root + "/" + name).exists())
            return QDir(root + "/" + name).absolutePath();
    return QString();
}

using Rows = std::vector<std::vector<std::string>>;

// Every record the reader gives from openStream to its end, as its columns' bytes.
template <class Reader> Rows readAll(Reader &reader)
{
    Rows rows;
    reader.openStream();
    while (reader.readRecord()) {
        std::vector<std::string> row;
        for (uint32_t i = 0; i < reader.totalFieldsCount(); ++i) {
            const char *value = reader.columnValue(i);
            row.push_back(reader.columnIsNull(i) ? std::string("<null>")
                          : value                ? std::string(value, reader.columnLength(i))
                                                 : std::string());
        }
        rows.push_back(row);
    }
    reader.closeStream();
    return rows;
}
