#pragma once

// One location of an external table: a directory object (empty: the table's default directory)
// and a file name. Kept in the table's location list as a shared entry.

#include <QMetaType>
#include <QString>

#include <memory>

class TAdmLocation
{
public:
    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory) { m_directory = directory; }
    QString locationSpec() const { return m_locationSpec; }
    void setLocationSpec(const QString &locationSpec) { m_locationSpec = locationSpec; }
    std::shared_ptr<TAdmLocation> copy() const { return std::make_shared<TAdmLocation>(*this); }
    // -1 the same location, 13 another directory or file.
    int compare(const TAdmLocation &other) const;

private:
    QString m_directory = QStringLiteral("");
    QString m_locationSpec = QStringLiteral("");
};

Q_DECLARE_METATYPE(std::shared_ptr<TAdmLocation>)
