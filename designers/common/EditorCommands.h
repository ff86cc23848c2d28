#pragma once

// The Edit commands a designer offers on its code editor: zoom, and find, find next, find
// previous, use selection for find and jump to selection, with the designer's Edit menu that
// holds them. Each designer says when each group acts (only while the editor's page is shown, or
// always).

#include <QObject>
#include <QPointer>
#include <functional>

class KRVQueryEditor;
class QMenu;

class EditorCommands : public QObject
{
    Q_OBJECT
public:
    struct Gates
    {
        std::function<bool()> find;      // find, find next, find previous
        std::function<bool()> selection; // use selection for find, jump to selection
        std::function<bool()> zoom;
    };
    EditorCommands(KRVQueryEditor *editor, Gates gates, QObject *parent);
    ~EditorCommands() override;

    void Find();
    void FindNext();
    void FindPrevious();
    void UseSelectionToFind();
    void JumpToSelection();
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

    // Built on the first call; the caller appends its default items on the first call alone.
    QMenu *editMenu(bool *appendDefaultItems);

private:
    KRVQueryEditor *m_editor;
    Gates m_gates;
    QPointer<QMenu> m_extraEditMenu;
    bool m_appendedEditMenuDefaultItems = false;
};
