#pragma once

// An external table's pages: the external properties (access driver, default directory, reject
// limit, parallel degree and the locations grid) and the access parameters. Every control writes
// one property of the working copy at once; a location edit replaces the row's location.

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class FieldsGrid;
class TAdmTable_oracle;

// The locations grid: the working copy's location list, read directly, one row per location.
class LocationsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Directory, Location };
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(const std::shared_ptr<TAdmTable_oracle> &table);
    void setEditedHandler(std::function<void()> edited) { m_edited = std::move(edited); }
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::shared_ptr<TAdmTable_oracle> m_table;
    std::function<void()> m_edited;
};

class TableExternalPropertiesPage : public QWidget
{
    Q_OBJECT
public:
    explicit TableExternalPropertiesPage(QWidget *parent = nullptr);
    void setEditedHandler(std::function<void()> edited);
    // Binds to a (new) working copy; an existing table's values are shown and its driver fixed.
    void showTable(const std::shared_ptr<TAdmTable_oracle> &table, const QStringList &directories,
                   bool existing);

    void AccessDriverTypeChanged();
    void RejectUnlimitedChanged();
    void ExternalParallelChanged();
    // Appends an empty location after the check, its Directory cell in edit.
    void AddLocation();
    // Asks, then removes the selected locations.
    void DeleteLocation();
    // YES when every location but row skip names a file; else the alert and the
    // row's Location cell in edit.
    bool LocationChecking(int skip);
    void endEditing();

    QComboBox *popupAccessDriverType, *comboDefaultDirectory;
    QLineEdit *txtRejectLimit, *txtExternalParallelDegree;
    QCheckBox *rejectUnlimitedButton, *externalParallelButton;
    // A grid whose edit can be ended from outside, as the fields grid's.
    FieldsGrid *locationSpecificationsGrid;
    LocationsGridModel *locationsModel;
    QPushButton *addLocationButton, *deleteLocationButton;

private:
    void edited();
    std::shared_ptr<TAdmTable_oracle> m_table;
    std::function<void()> m_edited;
    QStringList m_directoryNames;
};

class TableAccessParametersPage : public QWidget
{
    Q_OBJECT
public:
    explicit TableAccessParametersPage(QWidget *parent = nullptr);
    void setEditedHandler(std::function<void()> edited) { m_edited = std::move(edited); }
    void showTable(const std::shared_ptr<TAdmTable_oracle> &table, bool existing);
    QPlainTextEdit *accessParameters;
    QCheckBox *useClobSubqueryButton;

private:
    std::shared_ptr<TAdmTable_oracle> m_table;
    std::function<void()> m_edited;
    bool m_showing = false;
};
