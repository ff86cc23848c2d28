#pragma once

// The foreign-key value picker: a pop-up window under the edited cell of a target grid that lists
// the referenced table's rows in a read-only grid of its own, filters them by a typed text, sorts
// them by a clicked column header and, on a choice, writes the referenced values into the target
// grid's selected row. Main thread; the listing loads on the listing executer's worker.

#include "grid/ForeignKeyPicker.h"
#include "grid/GridCallbackView.h"
#include "grid/SQLDatasetView.h"
#include "grid/ShowHideColumnsController.h"
#include "ui/controls/PopUpWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;
class QMenu;
class QMessageBox;
class QLineEdit;
class QPushButton;
class QWidget;
class SQLDatasetView;
class SQLExecuter;

class RecordValueSelectionController : public QObject,
                                       public GridCallbackView,
                                       public PopUpWindowDelegate,
                                       public ShowHideColumnsDelegate
{
    Q_OBJECT
public:
    explicit RecordValueSelectionController(SQLDatasetView *target);
    ~RecordValueSelectionController() override;

    void loadKeySettings(const QVariantMap &settings);
    QVariantMap getKeySettings() const { return KeySettingsFromPickerKey(m_key); }
    bool isSettingsCleared() const { return m_key.readableFields.isEmpty(); }
    const QStringList &nativeFieldNames() const { return m_key.nativeFieldNames; }

    // Opens the window under the cell and loads the listing the first time.
    void showControl(int shownColumn, int64_t row);
    // The listing statement and its load.
    QString listingQuery() const;
    void refresh();
    // Filters with the typed text; beeps while the listing is not browsable.
    void applyFilter();
    void ShowAll();
    // A header click: sorts by that column, the second click on it descending.
    void sortByColumn(int shownColumn);
    // Writes the listing row's values into the target's selected row and closes; -1 only closes.
    void chooseRow(int64_t row);
    // OK, Return and a double click: the listing's selected row.
    void chooseSelectedRow();
    void abortChoice();
    // The listing grid's context menu: Show All, Find…, Find Next and Refresh.
    QMenu *listingMenu();
    // Find in the listing, asking for the text or with the last one; the window stays open meanwhile.
    void Find();
    void FindNext();

    QWidget *panel() const { return m_panel; }
    QLineEdit *filterField() const { return m_txtFilterPattern; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *okButton() const { return m_btnOk; }
    QPushButton *cancelButton() const { return m_btnCancel; }
    SQLDatasetView *listingGrid() const { return m_datasetViewForListing.get(); }
    SQLExecuter *listingExecuter() const { return m_sqlExecuterForListing.get(); }
    int rowLimit() const { return m_fLimit && !m_isShowFullListing ? m_rpp : 0; }

    Kind ownerKind() const override { return Kind::ForeignKeyPicker; }
    QWidget *window() override { return m_panel; }
    QWidget *contentView() override { return m_contentView; }
    SQLDatasetView *gridView() override { return m_datasetViewForListing.get(); }
    void setupSQLDatasetView() override;

    // The window: Return chooses (in the filter field it filters), and it stays while a find asks or
    // its alert is up, until that ends.
    bool windowShouldCloseOnReturnKey(PopUpWindow *) override;
    bool windowShouldCloseOnResignKey(PopUpWindow *) override;
    void windowWillClose(PopUpWindow *) override;

    // The options button: shows the listing's column list, or takes it away. The columns it shows are
    // the ones listed and searched, and the target grid's owner is told of them.
    void configSettings();
    std::optional<QStringList>
    defaultShowFieldsForShowHideColumnsController(ShowHideColumnsController *,
                                                  const QStringList &fields) override;
    void ShowHideColumnsControllerSelectionDidChange(ShowHideColumnsController *controller) override;
    QPushButton *optionButton() const { return m_btnOption; }
    // The Edit menu of the main menu bar while the picker has the keyboard: Find… and Find Next, whose
    // shortcuts work in the picker.
    QMenu *extraEditMenu() const { return m_extraeditmenu.get(); }

private:
    QPointer<SQLDatasetView> m_datasetView;
    QPointer<PopUpWindow> m_panel;
    QWidget *m_contentView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLineEdit *m_txtFilterPattern = nullptr;
    QPushButton *m_btnFilter = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnOption = nullptr;
    std::unique_ptr<QMenu> m_extraeditmenu;
    std::shared_ptr<SQLExecuter> m_sqlExecuterForListing;
    std::unique_ptr<SQLDatasetView> m_datasetViewForListing;
    PickerKey m_key;
    NonFlattenPath m_orderField;
    bool m_orderDescending = false;
    bool m_isShowFullListing = false;
    bool m_fLimit = true;
    int m_rpp = 100;
    bool m_headerConnected = false;
    bool m_columnListTaken = false;
    // Cleared while a find runs: the window may hide behind its prompt without ending the pick.
    bool m_fCouldClose = true;

    void findInListing(bool ask);
    void bringToFront();
    void buildExtraEditMenu();
    // The main menu bar's Edit menu follows the picker's keyboard.
    void installExtraEditMenu(bool install);
    // The find's alert while it is up.
    QMessageBox *openAlert() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
