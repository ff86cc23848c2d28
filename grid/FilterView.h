#pragma once

// The filter view of a table data window: a scrolling list of filter entries, one row each, and a
// row with Apply, Clear and the profile menu. Each entry has a check box, a field, a criterion, the
// value editor the criterion needs, an AND/OR choice joining it to the next entry, and add and
// remove buttons. A group entry (criterion 9001) holds the following deeper entries. The rows are
// widgets built here; the list rules work without the view being shown. Main thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;
class FilterViewController;

// What the list asks of its owner, the grid's filter manager.
class FilterViewControllerDelegate
{
public:
    virtual ~FilterViewControllerDelegate() = default;
    virtual void applyBtnDidClick() = 0;
    virtual void clearBtnDidClick() = 0;
    virtual QStringList LoadSettingNames() const = 0;
    virtual void loadProfileDidClick(const QString &name) = 0;
    virtual void deleteProfileDidClick(const QString &name) = 0;
    virtual void saveProfileDidClick(const QString &name) = 0;
    virtual void saveProfileAsDidClick() = 0;
};

class FilterEntryViewController : public QObject
{
    Q_OBJECT
public:
    explicit FilterEntryViewController(FilterViewController *list);
    ~FilterEntryViewController() override;

    QWidget *view() const { return m_view.data(); }

    bool isBlank() const { return m_isBlank; }
    void setBlank(bool blank);
    void setEnabled(bool enabled);
    bool isMultiple() const;
    bool isActive() const;
    void setActive(bool active);

    // The entry info dictionary (keys of the grid filter) and loading one.
    QVariantMap filterEntryInfo() const;
    void loadFromProfileEntry(const QVariantMap &entry);

    int64_t criterion() const;
    void selectCriterion(int64_t code);
    void selectField(const QString &name);
    QString selectedField() const;
    int selectedFieldIndex() const;
    void fillFields(const QStringList &names);
    // Shows the editors the criterion needs; the criterion pop-up's action.
    void criteriaPopUp();

    unsigned indentLevel() const { return m_indentLevel; }
    void setIndentLevel(unsigned level);
    int64_t criteriaIndexCache() const { return m_criteriaIndexCache; }
    void setCriteriaIndexCache(int64_t code) { m_criteriaIndexCache = code; }
    QString columnNameCache() const { return m_columnNameCache; }
    void setColumnNameCache(const QString &name) { m_columnNameCache = name; }

    QCheckBox *activeChk() const { return m_activeChk; }
    QComboBox *columnPopUp() const { return m_columnPopUp; }
    QComboBox *criteriaPopUpControl() const { return m_criteriaPopUp; }
    QLineEdit *valueTxt() const { return m_valueTxt; }
    QWidget *betweenInputView() const { return m_betweenInputView; }
    QLineEdit *betweenFrontTxt() const { return m_betweenFrontTxt; }
    QLineEdit *betweenEndTxt() const { return m_betweenEndTxt; }
    QLineEdit *customTxt() const { return m_customTxt; }
    QWidget *multipleView() const { return m_multipleView; }
    QComboBox *multipleTrueFalsePopUp() const { return m_multipleTrueFalsePopUp; }
    QComboBox *andOrPopUp() const { return m_andOrPopUp; }
    QToolButton *addBtn() const { return m_addBtn; }
    QToolButton *removeBtn() const { return m_removeBtn; }

    // Which editors the row shows, whether or not the view is on screen.
    bool showsField() const { return m_showField; }
    bool showsValue() const { return m_showValue; }
    bool showsBetween() const { return m_showBetween; }
    bool showsCustom() const { return m_showCustom; }
    bool showsGroup() const { return m_showGroup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyVisibility();

    FilterViewController *m_list;
    QPointer<QWidget> m_view;
    QSpacerItem *m_indent = nullptr;
    QCheckBox *m_activeChk = nullptr;
    QComboBox *m_columnPopUp = nullptr;
    QComboBox *m_criteriaPopUp = nullptr;
    QLineEdit *m_valueTxt = nullptr;
    QWidget *m_betweenInputView = nullptr;
    QLineEdit *m_betweenFrontTxt = nullptr;
    QLabel *m_betweenAndLbl = nullptr;
    QLineEdit *m_betweenEndTxt = nullptr;
    QLineEdit *m_customTxt = nullptr;
    QWidget *m_multipleView = nullptr;
    QComboBox *m_multipleTrueFalsePopUp = nullptr;
    QComboBox *m_andOrPopUp = nullptr;
    QToolButton *m_addBtn = nullptr;
    QToolButton *m_removeBtn = nullptr;
    bool m_isBlank = false;
    bool m_wasMultiple = false;
    bool m_showField = true;
    bool m_showValue = true;
    bool m_showBetween = false;
    bool m_showCustom = false;
    bool m_showGroup = false;
    unsigned m_indentLevel = 0;
    int64_t m_criteriaIndexCache = 0;
    QString m_columnNameCache;
};

class FilterViewController : public QObject
{
    Q_OBJECT
public:
    FilterViewController();
    ~FilterViewController() override;

    // The scroll view; built, with its first entry, on first use.
    QScrollArea *view();
    bool isViewLoaded() const { return m_view != nullptr; }

    void setColumnNameList(const QStringList &names);
    const QStringList &columnNameList() const { return m_columnNameList; }
    void setColumnTypeList(const QList<int> &types) { m_columnTypeList = types; }
    const QList<int> &columnTypeList() const { return m_columnTypeList; }
    void setDelegate(FilterViewControllerDelegate *delegate) { m_delegate = delegate; }
    FilterViewControllerDelegate *delegate() const { return m_delegate; }

    const QList<FilterEntryViewController *> &entries() const { return m_entries; }
    unsigned maxIndentLevel() const { return m_maxIndentLevel; }

    // The info of every entry that is not blank, in display order.
    QVariantList filterEntriesInfo() const;
    // Replaces every entry; applies nothing.
    void loadFromProfileEntries(const QVariantList &entries);
    // Adds (or fills the one empty) entry and applies.
    void addEntryWithCriteriaIndex(int64_t code, const QString &fieldName, const QString &value);
    void applyFilterBtn();
    // One fresh entry, re-applied without a condition.
    void clearAllEntriesBtn();
    // The least-used field for a new entry; -1 without fields.
    int defaultColumnIndexForNewEntry() const;
    int64_t defaultCriterionForColumn(int index) const;

    // From the entries.
    void addBtnClickedBy(FilterEntryViewController *entry);
    void removeBtnClickedBy(FilterEntryViewController *entry);
    void multipleEntryChangedBy(FilterEntryViewController *entry);
    void multipleEntryDidChangeActiveState(FilterEntryViewController *entry);
    void entryDidBecomeFirstResponder(FilterEntryViewController *entry);

    // Profiles: the menu of the button row, its three submenus and Save As.
    QMenu *profileMenu() const { return m_profileMenu; }
    QMenu *profileSubmenu(int tag) const;
    void updateProfileMenus();
    void saveProfileAs();
    void deleteProfile(const QString &name);

    QPushButton *applyButton() const { return m_applyBtn; }
    QPushButton *clearButton() const { return m_clearBtn; }

private:
    FilterEntryViewController *newEntry();
    void insertEntry(qsizetype index, FilterEntryViewController *entry);
    void removeEntryViews();
    // Enables the members of the group at index (passing inner groups that are off) or disables them.
    void enableMembers(qsizetype index, bool enabled);
    void enableRange(qsizetype from, qsizetype end);
    qsizetype pastMembers(qsizetype index) const;
    void releaseMembers(qsizetype from, qsizetype end, bool groupWasOff);
    void lowerMaxIndentLevel();
    void updateDocumentViewSize();
    void chainTabOrder();

    QPointer<QScrollArea> m_view;
    QWidget *m_document = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_applyBtn = nullptr;
    QPushButton *m_clearBtn = nullptr;
    QToolButton *m_profileBtn = nullptr;
    QMenu *m_profileMenu = nullptr;
    QMenu *m_loadMenu = nullptr;
    QMenu *m_deleteMenu = nullptr;
    QMenu *m_saveMenu = nullptr;
    QList<FilterEntryViewController *> m_entries;
    QStringList m_columnNameList;
    QList<int> m_columnTypeList;
    FilterViewControllerDelegate *m_delegate = nullptr;
    unsigned m_maxIndentLevel = 0;
};
