#include "designers/common/EditorCommands.h"

#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QMenu>

EditorCommands::EditorCommands(KRVQueryEditor *editor, Gates gates, QObject *parent)
    : QObject(parent), m_editor(editor), m_gates(std::move(gates))
{
}

EditorCommands::~EditorCommands()
{
    // The main menu shows the menu without owning it.
    delete m_extraEditMenu.data();
}

void EditorCommands::Find()
{
    if (m_gates.find())
        m_editor->setShowFindBar(true);
}

void EditorCommands::FindNext()
{
    if (m_gates.find())
        m_editor->performFindNext();
}

void EditorCommands::FindPrevious()
{
    if (m_gates.find())
        m_editor->performFindPrev();
}

void EditorCommands::UseSelectionToFind()
{
    if (!m_gates.selection())
        return;
    m_editor->setShowFindBar(true);
    m_editor->setFindBarString(m_editor->selectedString());
}

void EditorCommands::JumpToSelection()
{
    if (m_gates.selection())
        m_editor->scrollToCaret();
}

void EditorCommands::ZoomIn()
{
    if (m_gates.zoom())
        m_editor->performZoomIn();
}

void EditorCommands::ZoomOut()
{
    if (m_gates.zoom())
        m_editor->performZoomOut();
}

void EditorCommands::ZoomReset()
{
    if (m_gates.zoom())
        m_editor->performResetZoomLevel();
}

QMenu *EditorCommands::editMenu(bool *appendDefaultItems)
{
    if (m_appendedEditMenuDefaultItems && appendDefaultItems)
        *appendDefaultItems = false;
    m_appendedEditMenuDefaultItems = true;
    if (m_extraEditMenu)
        return m_extraEditMenu;
    m_extraEditMenu = new QMenu(Localized(QStringLiteral("edit")));
    m_extraEditMenu->setObjectName(QStringLiteral("extraEditMenu"));
    const auto item = [this](QMenu *menu, const char *key, const QKeySequence &keys,
                             void (EditorCommands::*act)()) {
        QAction *action = menu->addAction(Localized(QString::fromLatin1(key)));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, act);
    };
    item(m_extraEditMenu, "zoomin", QKeySequence::ZoomIn, &EditorCommands::ZoomIn);
    item(m_extraEditMenu, "zoomout", QKeySequence::ZoomOut, &EditorCommands::ZoomOut);
    item(m_extraEditMenu, "actualsize", QKeySequence(Qt::CTRL | Qt::Key_0), &EditorCommands::ZoomReset);
    QMenu *find = m_extraEditMenu->addMenu(Localized(QStringLiteral("find")));
    item(find, "findmenu", QKeySequence::Find, &EditorCommands::Find);
    item(find, "findnext", QKeySequence::FindNext, &EditorCommands::FindNext);
    item(find, "findprevious", QKeySequence::FindPrevious, &EditorCommands::FindPrevious);
    item(find, "useselectionforfind", QKeySequence(Qt::CTRL | Qt::Key_E),
         &EditorCommands::UseSelectionToFind);
    item(find, "jumptoselection", QKeySequence(Qt::CTRL | Qt::Key_J), &EditorCommands::JumpToSelection);
    return m_extraEditMenu;
}
