// A picture of the SQL editor switched to SQLite with its completion list open inside a trigger body,
// the list made as a query tab makes it (the engine's candidates at the caret, one entry each):
//   xvfb-run -a build/tests/query/sqlite_completion_screenshot DIR

#include "CompletionScreenshot.h"

#include "Common/ServerType.h"

int main(int argc, char **argv)
{
    return korvane::screenshots::takeCompletionPicture(
        argc, argv,
        {kServerTypeSQLite, 30000,
         "CREATE TRIGGER audit_salary AFTER UPDATE OF salary ON employees\n"
         "FOR EACH ROW WHEN new.salary <> old.salary\n"
         "BEGIN\n"
         "  INSERT INTO salary_log (employee_id, department, raised)\n"
         "    SELECT e.id, d.",
         "name, new.salary - old.salary\n"
         "    FROM employees e JOIN departments d ON d.id = e.department_id\n"
         "    WHERE e.id = new.id;\n"
         "END;\n",
         QStringLiteral("sqlite-trigger-completion.png")});
}
