#pragma once

// The modal dialog that chooses the level of a new data model (physical, logical, conceptual) and,
// for a physical model, the server type, version and SQL Server edition it targets. The server type
// is fixed to the program's own (the item at index 2, Oracle).

#include <QDialog>
#include <QList>
#include <QPair>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QAbstractButton;

// The version items (title, tag) of a server type tag; none for other tags.
QList<QPair<QString, int>> ModelVersionItems(int serverTypeTag);

class ModelLevelSelectScreen : public QDialog
{
    Q_OBJECT
public:
    static ModelLevelSelectScreen *ModelLevelSelectScreenForCloud(bool cloud, QWidget *parent = nullptr);
    explicit ModelLevelSelectScreen(QWidget *parent = nullptr);

    // Always the physical level's number, whichever level is checked.
    int selectedModelLevel() const { return 2; }
    int selectedServerType() const;
    int selectedServerVersion() const;
    int selectedServerEdition() const;
    bool isCloud() const { return m_isCloud; }
    void setIsCloud(bool cloud) { m_isCloud = cloud; }
    int returnCode() const { return m_returnCode; }

    void action_ok();
    void action_cancel();
    void physicalModelSelected();
    void logicalModelSelected();
    void conceptualModelSelected();
    void typeChecked(QAbstractButton *button);
    void dbTypeChanged();

    QFrame *m_bgView = nullptr;
    QCheckBox *m_physicalChk = nullptr, *m_logicalChk = nullptr, *m_conceptualChk = nullptr;
    QComboBox *m_dbTypePop = nullptr, *m_dbVersionPop = nullptr, *m_serverEditionPop = nullptr;
    QLabel *m_serverEditionLabel = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void windowDidLoad();
    void levelClicked(QCheckBox *box);

    bool m_isCloud = false;
    int m_returnCode = 0;
};
