#pragma once

// The find-in-database window: counts, object by object, the rows of every table and view of one
// schema whose values match a text, on a copy of the schema's connection and off the main thread,
// and opens a query tab on the matching rows of a listed object.

#include "platform/Task.h"
#include "tools/DatabaseFindStatements.h"

#include <QIcon>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class TAdmSchema;

class DatabaseFindWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DatabaseFindWindow(const std::shared_ptr<TAdmSchema> &schema);
    ~DatabaseFindWindow() override;

    // Starts a search, or asks the running one to stop before its next object.
    void FindButton();
    // Opens a query tab on the matching rows of the listed object, with the current text and mode.
    void openMatch(int row);
    bool isFinding() const { return m_finding; }

    // One object with its count or the server's error.
    struct Match
    {
        DatabaseFind::Object object;
        qint64 count = 0;
        QString error;
    };
    const QList<Match> &matches() const { return m_matches; }

    struct Shared;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DatabaseFind::Search currentSearch() const;
    void addMatch(const Match &match);
    void showTotal(qint64 total);
    void showPatternError(const QString &serverError);
    void finished(const QString &error);
    void setIdle(bool idle);

    std::shared_ptr<TAdmSchema> m_schema;
    std::shared_ptr<Shared> m_shared;
    // The searches run one after another; the window waits for the running one when it goes.
    std::unique_ptr<SerialWorker> m_worker;
    DatabaseFind::TypeClasses m_classes;
    TaskGeneration m_generation;
    QList<Match> m_matches;
    int m_failedObjects = 0;
    bool m_objectSearched = false; // the running search reached an object
    bool m_finding = false;
    QIcon m_tableImage;
    QIcon m_viewImage;

    QLineEdit *txtSearchField;
    QLabel *txtEscapeChar;
    QPushButton *btnSearch;
    QComboBox *popSearchOption;
    QCheckBox *btnCaseInsensitive;
    QLabel *lblFindResult;
    QListWidget *resultgrid;
    QLabel *lblNumOfMatches;
    QProgressBar *progressindicator;
    QPushButton *btnClose;
};

// The opener of the main window's Find in Schema command.
void InstallDatabaseFind();
