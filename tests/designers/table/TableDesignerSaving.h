#pragma once

// The table designer in the main window on the stand-in, with the helpers its save tests share:
// the name box answered, the designer of a listed table, the sheets and the statements sent.
#include "TableDesignerOnDemo.h"
#include "support/DesignerJobs.h"

#include "designers/common/SQLPreview.h"
#include "platform/NullValue.h"
#include "support/SentStatementLog.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QLabel>

// Statements read as text in a failure.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Answers the name box of Save As with the next of its answers, keeping the text it showed.
class NameBoxReplies
{
public:
    explicit NameBoxReplies(QStringList answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            auto *field = box ? box->findChild<QLineEdit *>("getinfofield") : nullptr;
            if (!field || field->isHidden() || m_answers.isEmpty())
                return;
            shown << field->text();
            if (auto *label = box->findChild<QLabel *>("getinfolabel"))
                this->label = label->text();
            field->setText(m_answers.takeFirst());
            box->findChild<QPushButton *>("GetInfoOKButton")->click();
        });
        m_poll.start(10);
    }
    QStringList shown; // the text the box showed when it opened, per prompt
    QString label;

private:
    QStringList m_answers;
    QTimer m_poll;
};

class TableDesignerSave : public TableDesignerOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE TABLE ORDERS_T (ORDER_ID NUMBER(8) CONSTRAINT PK_ORDERS_T PRIMARY KEY, "
                "CUSTOMER VARCHAR2(20), QTY NUMBER(5), OLD_NOTE VARCHAR2(10))",
                "CREATE TABLE CODES_T (CODE VARCHAR2(4) CONSTRAINT UQ_CODE UNIQUE, RANK NUMBER(3) CONSTRAINT "
                "CK_RANK CHECK (RANK > 0))",
                "INSERT INTO ORDERS_T VALUES (1, 'Ann', 3, 'a')",
                "INSERT INTO ORDERS_T VALUES (2, 'Bob', 5, NULL)", "COMMIT"};
    }
    void TearDown() override
    {
        stopLogging();
        TableDesignerOnDemo::TearDown();
    }
    TableDesign_oracle *designTable(const QString &name)
    {
        listKind(1);
        selectListed(name);
        main->PerformNamedAction("DesignTable:", nullptr);
        for (TableDesign_oracle *designer : openTabs<TableDesign_oracle>())
            if (designer->originalTable()->name() == name)
                return designer;
        return nullptr;
    }
    // DEPT's designer with DNAME's length changed to the given one in the fields grid; null when it
    // did not open.
    TableDesign_oracle *deptWithDnameLength(const QString &length)
    {
        TableDesign_oracle *designer = designTable("DEPT");
        const int dname = designer ? row(designer, "DNAME") : -1;
        if (dname < 0) {
            ADD_FAILURE() << "DEPT's designer with its DNAME row";
            return nullptr;
        }
        QAbstractItemModel *model = designer->fieldsModel();
        model->setData(model->index(dname, FieldsGridModel::Length), length, Qt::EditRole);
        return designer;
    }
    int row(TableDesign *designer, const QString &name) const
    {
        for (int r = 0; r < designer->fielddefs().size(); ++r)
            if (designer->fielddefs()[r]->name() == name)
                return r;
        return -1;
    }
    // The visible sheet of that name, once the events have run.
    QMessageBox *sheet(const char *name) const
    {
        QCoreApplication::processEvents();
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>(name))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    static void press(QMessageBox *box, const QString &label)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == label) {
                button->click();
                break;
            }
        QCoreApplication::processEvents();
        WaitForDesignerJobs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KRVScrollableAlert *saveError() const
    {
        QCoreApplication::processEvents();
        for (KRVScrollableAlert *alert : main->window()->findChildren<KRVScrollableAlert *>("saveErrorAlert"))
            if (alert->isVisible())
                return alert;
        return nullptr;
    }
    // The statements that change the schema, sent from here on.
    void startLogging() { m_log.start("statements.log"); }
    void stopLogging() { m_log.stop(); }
    QStringList sentChanges() const
    {
        return m_log.sentStartingWith({"CREATE ", "ALTER TABLE ", "ALTER TRIGGER ", "DROP ", "COMMENT "});
    }
    // The rows of the demo table, as the stand-in holds them.
    QString rows(const QString &query)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        if (!s->Activate())
            return "no session";
        QStringList out;
        std::unique_ptr<SQLResult> result = s->sqlConnection()->queryString(query);
        if (!s->sqlConnection()->getLastErrorMessage().isEmpty())
            return s->sqlConnection()->getLastErrorMessage();
        for (QVariant r = result->fetchRowAsArray(); r.isValid(); r = result->fetchRowAsArray()) {
            QStringList cells;
            for (const QVariant &cell : r.toList())
                cells << (IsNullValue(cell) ? QStringLiteral("NULL") : cell.toString());
            out << cells.join(',');
        }
        s->Close();
        return out.join(';');
    }

private:
    SentStatementLog m_log;
};
