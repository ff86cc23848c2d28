#pragma once

// A query window on the stand-in: a named window class of the tests over the base, its server and
// schema, and waits for runs and sheets.

#include "query/window/QueryBuildViewBase.h"
#include "support/RunEventsUntil.h"

#include "access/SQLConnection.h"
#include "model/OracleStandinFixture.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class PlainQueryWindow : public QueryBuildViewBase
{
public:
    using QueryBuildViewBase::QueryBuildViewBase;
    QString entityName() const override { return QString(""); }
    QIcon icon() const override { return QIcon(); }
    QString preferenceTableName() const override { return QString("_query_"); }
    QWidget *bottomBarView() override { return nullptr; }
};

class QueryWindowOnStandin : public OracleServerOnStandin
{
protected:
    // A failed ASSERT leaves only this function, not the calling test, so window and host may
    // still be null afterwards; TearDown copes with that.
    void openWindow(const std::vector<std::string> &serverOptions = {})
    {
        server = open(kBanner112, "", serverOptions);
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->Activate());
        server->GetSchemas(true);
        schema = server->FindDatabase("SCOTT");
        ASSERT_TRUE(schema);
        window = std::make_unique<PlainQueryWindow>(QString(), schema);
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        // The layout reparents the view to host, so a box parented inside the view is found by
        // searching host.
        layout->addWidget(window->view());
        host->resize(900, 700);
        host->show();
        QApplication::processEvents();
    }

    // The window over the demo schema, its tables loaded as the object list loads them when a user
    // opens the schema before typing.
    void openDemoWindow()
    {
        openWindow({"--seed", "scott=" + qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() +
                                  "/standins/demo/demo.sql"});
        auto *scott = dynamic_cast<TAdmSchema *>(schema.get());
        // Also stops here when openWindow gave up before finding the schema, since casting a null
        // pointer yields null.
        ASSERT_TRUE(scott);
        scott->GetSelectedTypeOfObjects(true, 1, false);
        ASSERT_FALSE(scott->tables().isEmpty());
    }

    // Sheets close first, while host can still be searched; the window hears of its closing before
    // it is destroyed, and host goes last.
    void TearDown() override
    {
        closeSheets();
        if (window)
            window->tabWillClose();
        window.reset();
        host.reset();
    }

    void sql(const QString &statement)
    {
        auto *c = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
        c->queryString(statement);
        ASSERT_EQ(c->getLastErrorMessage(), "") << statement.toStdString();
    }

    // Runs the text with the mask and waits for the run to end.
    void run(const QString &text, int64_t mask = kRunMaskRun)
    {
        window->setSQLEditorString(text);
        window->runSQLWithRunMask(mask);
        waitForRun();
    }

    void waitForRun(int milliseconds = 60000)
    {
        RunEventsUntil([&] { return !window->isRunningSQL() && !window->isWorkerBusy(); }, milliseconds);
        // Events handled in one pass can post further ones, so a second pass follows.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QList<QWidget *> tabs(const QString &identifier) const
    {
        QList<QWidget *> found;
        QTabWidget *view = window->tabViewForSQLResult();
        for (int i = 0; i < view->count(); ++i)
            if (QueryBuildViewBase::tabIdentifier(view->widget(i)) == identifier)
                found << view->widget(i);
        return found;
    }

    QString labelOf(QWidget *item) const
    {
        QTabWidget *view = window->tabViewForSQLResult();
        // For a widget outside the strip, indexOf gives -1 and tabText(-1) an empty string.
        return view->tabText(view->indexOf(item));
    }

    QMessageBox *sheet(const QString &name) const
    {
        // A closed box can remain a child of host, so visibility decides; null means none of that
        // name is showing.
        for (QMessageBox *box : host->findChildren<QMessageBox *>(name))
            if (box->isVisible())
                return box;
        return nullptr;
    }

    void closeSheets()
    {
        if (!host)
            return;
        for (QMessageBox *box : host->findChildren<QMessageBox *>())
            box->close();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so server outlives schema, host and window.
    std::shared_ptr<TAdmServer_oracle> server;
    TAdmObjectSpacePtr schema;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<PlainQueryWindow> window;
};

} // namespace
