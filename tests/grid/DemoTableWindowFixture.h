#pragma once

// The table data window over the demo schema, on the demo connection as the demo set-up saves it, with
// the stand-in's fault switches at hand.

#include "TableWindowFixture.h"

class DemoViewWindow : public DemoMainWindow, public TableWindowSteps
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        SetUserDefaultValue("preferences",
                            QVariantMap{{"fLimitRecords", true}, {"rpp", 50}, {"fAutoCommit", true}});
        InstallTableDataWindow();
        main = started();
        SelectDemoSchema(main.get());
    }
    void TearDown() override
    {
        closeTableWindows();
        main.reset();
        DemoMainWindow::TearDown();
    }
    TableView *openView(const QString &name) { return openViewOfSelectedSchema(*main, name); }
    // Double-clicks the object list's row of that name and waits for the window's load to end.
    TableView *openTable(const QString &name) { return openListedByDoubleClick(*main, name); }
    QString queryAsDemo(const QString &sql) const
    {
        return firstValueAs(server->port(), "demo", "demo", sql);
    }
    // Add Row from the menu, then the cells typed one by one, the others left as they come: the row's
    // index, or -1 when a step failed.
    static int addRowTyping(TableView *window, const QList<QPair<QString, QString>> &cells)
    {
        window->validateMenus();
        QAction *add = window->menuAction("AddRowButton:");
        if (!add || !add->isEnabled())
            return -1;
        add->trigger();
        SQLDatasetView *grid = window->datasetView();
        const int row = static_cast<int>(grid->numberOfRows()) - 1;
        for (const auto &[column, text] : cells)
            if (!typeIntoCell(grid, row, columnNamed(grid, column), text))
                return -1;
        return row;
    }

    std::unique_ptr<MainWindowUnderTest> main;
};
