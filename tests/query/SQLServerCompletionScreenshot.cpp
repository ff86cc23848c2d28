// A picture of the SQL editor switched to SQL Server (version 100000) with its completion list open
// inside a procedure body, the list made as a query tab makes it (the engine's candidates at the caret,
// one entry each):
//   xvfb-run -a build/tests/query/mssql_completion_screenshot DIR

#include "CompletionScreenshot.h"

#include "Common/ServerType.h"

int main(int argc, char **argv)
{
    return korvane::screenshots::takeCompletionPicture(
        argc, argv,
        {kServerTypeSQLServer, 100000,
         "CREATE PROCEDURE dbo.raise_salaries @department_id INT, @percent DECIMAL(5, 2)\n"
         "AS\n"
         "BEGIN\n"
         "  DECLARE @raised INT;\n"
         "  SELECT e.id, d.",
         "name, e.salary * (1 + @percent / 100) AS raised\n"
         "    FROM dbo.employees e JOIN dbo.departments d ON d.id = e.department_id\n"
         "    WHERE d.id = @department_id;\n"
         "END\n"
         "GO\n",
         QStringLiteral("mssql-procedure-completion.png")});
}
