#pragma once

// The parameter window of a new procedure or function: its name, its kind and its parameters
// (name, type, mode, default value), reordered by dragging a row onto the gap where it goes; the
// result row of a function keeps only its type editable. OK writes the template with the list,
// Cancel without it.

#include "designers/source/SourceDesignRules.h"

#include <QAbstractTableModel>
#include <QDialog>

class ChoiceDelegate;
class QComboBox;
class QLineEdit;
class QTableView;

class ParameterListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const QString kReorderMimeType;
    using QAbstractTableModel::QAbstractTableModel;
    QList<FunctionParameter> &parameters() { return m_parameters; }
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kReorderMimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    QList<FunctionParameter> m_parameters;
};

class ParameterWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ParameterWindow(QWidget *parent = nullptr);

    ParameterListModel *model() { return &m_model; }
    QLineEdit *nameTextField() const { return m_nameTextField; }
    QComboBox *typePopupButton() const { return m_typePopupButton; }
    QTableView *parameterTableView() const { return m_parameterTableView; }
    // The types the type column offers: the schema's, BOOLEAN included.
    void setAvailableFieldTypes(const QStringList &types);
    QString kind() const;
    void setKind(const QString &kind);

    void AddButton();
    // The result row only beeps.
    void RemoveButton();
    void ChangeType();

private:
    ParameterListModel m_model;
    QLineEdit *m_nameTextField = nullptr;
    QComboBox *m_typePopupButton = nullptr;
    QTableView *m_parameterTableView = nullptr;
    ChoiceDelegate *m_typeDelegate = nullptr;
};
