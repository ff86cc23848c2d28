#pragma once

// The main window's object-type buttons and bottom bar: listing a kind, the right-hand pane, the
// search options, the online documentation and the privilege and console buttons. It keeps no
// state of its own: the listed kind and the bottom bar's buttons are the window's. KorvaneMain owns
// it (kindButtons()); it reaches the window through the controller's public accessors.

#include <QString>
#include <memory>

class KorvaneMain;
class QAction;
class QObject;
class SQLConnectionBase;

class KorvaneMainKindButtons
{
public:
    explicit KorvaneMainKindButtons(KorvaneMain &main) : m_main(main) {}
    KorvaneMainKindButtons(const KorvaneMainKindButtons &) = delete;
    KorvaneMainKindButtons &operator=(const KorvaneMainKindButtons &) = delete;

    // Object-type buttons and the bottom bar (KorvaneMain+KindButtons.cpp). A kind action by name
    // ("TableButton:") lists its kind; NO for a name that is none.
    bool KindButton(const QString &action, QObject *sender);
    bool ListKind(int typeId, QObject *sender);
    void setupObjectLeftSegmentedControl();
    void setupObjectRightSegmentedControlWithInfoView();
    void ChangeRightCustomView(QObject *sender);
    void ChangeRightCustomView(QObject *sender, bool focus);
    bool ChangeSelectionOfConnectionTree();
    void setEnableButtons();
    void SetCaseForSearch(QAction *item);
    void SetSearchOption(QAction *item);
    void OpenOnlineDocument(QObject *sender);
    QString getDocumentURL() const;
    void PrivilegeManagerButton(QObject *sender);
    void SetPrivilegeButton(QObject *sender);
    // A passed connection opens its console without looking at the selection.
    void ConsoleButton(QObject *sender, const std::shared_ptr<SQLConnectionBase> &connection = nullptr);

private:
    KorvaneMain &m_main;
};
