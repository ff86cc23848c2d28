#pragma once

// The window that asks which unit of a package runs and the values of its parameters: the unit
// pop-up above one label and field per parameter but the result, OK on Return, Cancel, Tab
// walking the fields in a ring. Choosing another unit rebuilds the window and drops the values.

#include "designers/source/PackageDesignRules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class PackageInputWindow : public QDialog
{
    Q_OBJECT
public:
    // Titled by what the values are for ("execute", "debug").
    PackageInputWindow(const PackageProcList &procList, const QString &titleKey, QWidget *parent = nullptr);
    // Rebuilds the window for the unit of that key.
    void setupInputWindow(const QString &key);
    QString selectedProc() const { return m_selectedProc; }
    QComboBox *procedurePopUp() const { return m_popUp; }
    const QList<QLabel *> &textLabelArray() const { return m_textLabelArray; }
    const QList<QLineEdit *> &textFieldArray() const { return m_textFieldArray; }
    QStringList typedValues() const;

private:
    PackageProcList m_procList;
    QString m_selectedProc;
    QComboBox *m_popUp = nullptr;
    QList<QLabel *> m_textLabelArray;
    QList<QLineEdit *> m_textFieldArray;
};
