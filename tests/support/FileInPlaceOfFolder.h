#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <utility>

// For its lifetime a file stands in a folder's place, so nothing can be written there, not even by
// root; the folder comes back whatever the test's end.
class FileInPlaceOfFolder
{
public:
    explicit FileInPlaceOfFolder(QString folder) : m_folder(std::move(folder))
    {
        if (!QDir().rename(m_folder, m_folder + ".aside"))
            return;
        QFile blocker(m_folder);
        m_ok = blocker.open(QIODevice::WriteOnly);
    }
    ~FileInPlaceOfFolder() { restore(); }
    FileInPlaceOfFolder(const FileInPlaceOfFolder &) = delete;
    FileInPlaceOfFolder &operator=(const FileInPlaceOfFolder &) = delete;

    bool ok() const { return m_ok; }
    // Brings the folder back now; true when it is back.
    bool restore()
    {
        if (!QFileInfo::exists(m_folder + ".aside"))
            return QFileInfo(m_folder).isDir();
        QFile::remove(m_folder);
        return QDir().rename(m_folder + ".aside", m_folder);
    }

private:
    QString m_folder;
    bool m_ok = false;
};
