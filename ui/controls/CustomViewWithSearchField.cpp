/*
 * Stacks an outline view and a table view above one search field and shows one list at a time;
 * setUsingTableView picks it, and the owner reaches the lists and the field through the accessors.
 */
#include "ui/controls/CustomViewWithSearchField.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

// The stack is declared before the two lists, so it exists when they take it as parent.
CustomViewWithSearchField::CustomViewWithSearchField(QWidget *parent)
    : QWidget(parent), m_searchField(new QLineEdit(this)), m_stack(new QStackedWidget(this)),
      m_outlineView(new QTreeView(m_stack)), m_tableView(new QTableView(m_stack))
{
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setUniformRowHeights(true);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->verticalHeader()->hide();
    m_stack->addWidget(m_outlineView);
    m_stack->addWidget(m_tableView);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The lists take the room; the search field sits in a strip along the bottom edge.
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_searchField);
    // Comes after both pages are in the stack, which can only show a page it holds.
    setUsingTableView(false);
}

void CustomViewWithSearchField::setUsingTableView(bool useTableView)
{
    m_usingTableView = useTableView;
    m_stack->setCurrentWidget(useTableView ? static_cast<QWidget *>(m_tableView) : m_outlineView);
}
