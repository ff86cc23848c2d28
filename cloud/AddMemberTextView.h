#pragma once

// The field in which the members window takes the addresses to invite: while a word is typed, a
// small floating list under it offers the known account IDs that begin with what follows the last
// separator, each with its avatar. The list never takes the keyboard focus from the field.

#include "cloud/TextViewWithPlaceHolder.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

class QFrame;
class QTableWidget;

class AddMemberTextView : public TextViewWithPlaceHolder
{
    Q_OBJECT
public:
    explicit AddMemberTextView(QWidget *parent = nullptr);
    ~AddMemberTextView() override;

    void setAutoCompleteList(const QStringList &list) { m_autoCompleteList = list; }
    // Prepares and shows the list for the word at the caret; hides it when nothing fits.
    void complete();
    void dismissAutoCompletePanel();
    // Puts the selected suggestion in place of the word before the caret, followed by ", ".
    void insert();
    // Set by a deletion key; the members window reads and clears it.
    bool isBackSpace() const { return m_isBackSpace; }
    void setIsBackSpace(bool value) { m_isBackSpace = value; }

    // The account IDs of the list that begin with the text after the last comma, semicolon or line
    // feed (spaces and tabs trimmed); letter case counts. An empty last part matches nothing.
    static QStringList completionsForPartialWordRange(const QString &text, const QStringList &list);
    // How many leading letters of the ID match the word, ignoring case (shown bold); 0 for none.
    static int boldPrefixLength(const QString &id, const QString &word);

    const QStringList &suggestions() const { return m_suggestions; }
    const QString &substring() const { return m_substring; }
    int lastPosition() const { return m_lastPosition; }
    QFrame *autocompletePanel() const { return m_autocompletePanel; }
    QTableWidget *autocompleteTableView() const { return m_autocompleteTableView; }

    static constexpr int kRowHeight = 36;
    static constexpr int kRowSpacing = 3;
    static constexpr int kPanelWidth = 250;
    static constexpr int kVisibleRows = 5;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void caretMoved();
    void fillRows();
    void selectRow(int row);
    bool panelVisible() const;

    QStringList m_autoCompleteList;
    QStringList m_suggestions;
    QString m_substring;
    int m_lastPosition = -1;
    bool m_isBackSpace = false;
    // Where the caret stood after the last typed change that may take the next one into its undo
    // step; -1 when the next change starts a step of its own.
    int m_undoJoinPosition = -1;
    QPointer<QFrame> m_autocompletePanel;
    QTableWidget *m_autocompleteTableView = nullptr;
};

// The avatar of an account ID from the paths the members window saved, else the default picture.
QImage imageForCompletion(const QString &korvaneId);
