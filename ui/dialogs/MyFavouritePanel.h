#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name and number (1 to 9, or 0) of a favourite. Opened as a sheet: it finishes with
// result 1 (OK) or 0 (Cancel).
class MyFavouritePanel : public QDialog
{
    Q_OBJECT
public:
    explicit MyFavouritePanel(QWidget *parent = nullptr);

    void setFavNameWithConnectionName(const QString &connectionName, const QString &typeName,
                                      const QString &objectName, bool isTableView);
    void setFavNum(int number);
    QString getFavName() const;
    int getFavNum() const;
    QString getFavNumAsString() const;

    void OkButton();
    void CloseButton();

    // The strings-table key of the complaint about a number text, or "" when it is acceptable
    // (empty, or 0 to 9).
    static QString favouriteNumberError(const QString &numberText);
    // The combo item of a number: item n-1 for 1 to 9, item 9 for 0 and anything not positive.
    static int comboIndexForFavNum(int number);
    static QString proposedFavName(const QString &connectionName, const QString &typeName,
                                   const QString &objectName, bool isTableView);

    QComboBox *favNumCmb = nullptr;
    QLineEdit *favNameTxt = nullptr;
    QPushButton *okBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    QLabel *favNameLbl = nullptr;
    QLabel *favNumLbl = nullptr;
};
