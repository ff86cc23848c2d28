// A picture of the SQL editor switched to PostgreSQL with its completion list open inside a function
// body, the list made as a query tab makes it (the engine's candidates at the caret, one entry each):
//   xvfb-run -a build/tests/query/postgresql_completion_screenshot DIR

#include "CompletionScreenshot.h"

#include "Common/ServerType.h"

int main(int argc, char **argv)
{
    return korvane::screenshots::takeCompletionPicture(
        argc, argv,
        {kServerTypePostgreSQL, 90600,
         "CREATE FUNCTION hr.raise(p_dept integer) RETURNS integer AS $$\n"
         "DECLARE\n"
         "  v_total integer := 0;\n"
         "BEGIN\n"
         "  FOR r IN SELECT e.id, e.salary FROM employees e WHERE e.department_id = p_dept LOOP\n"
         "    UPDATE employees e SET salary = e.salary * 1.05 FROM departments d\n"
         "      WHERE d.id = e.department_id AND e.",
         "id = r.id;\n"
         "  END LOOP;\n"
         "  RETURN v_total;\n"
         "END $$ LANGUAGE plpgsql;\n",
         QStringLiteral("postgresql-function-completion.png")});
}
