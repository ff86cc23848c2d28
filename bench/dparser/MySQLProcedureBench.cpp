// Parse and walk of a large MySQL script of stored procedures and functions by the SQL analysis engine's
// MySQL dialect, through the flat kparser_ functions as the SQL editor calls them, with sqlglot (Debian's
// python3-sqlglot, read="mysql") parsing the same text in the same run as the reference.
//
//   kparser_mysql_procedure_bench [--lines=N] [--rounds=N]
//
// The script is generated (deterministic, about N lines: procedures with DECLAREs, cursors and handlers,
// IF, CASE, LOOP and WHILE, DML with joins, queries with subqueries, and functions) and written to
// $TMPDIR or /tmp together with its SQL statements, one a line. A second ratio compares sqlglot over
// those statements alone, which the engine parses one by one. Times are CPU times.
#include "Common/ConnType.h"
#include "bench/dparser/KParserBench.h"

#include <algorithm>
#include <string>

namespace {

using korvane::bench::Generated;
using korvane::bench::line;
using korvane::bench::sql;

// One procedure and one function, about 50 lines; n varies names and constants.
void routines(Generated &g, int n, bool last)
{
    const std::string p = std::to_string(n);
    line(g, "CREATE PROCEDURE hr.proc_" + p + "(IN p_dept INT, OUT p_total DECIMAL(12,2))");
    line(g, "BEGIN");
    line(g, "  DECLARE v_done INT DEFAULT 0;");
    line(g, "  DECLARE v_id, v_salary INT;");
    line(g, "  DECLARE v_name VARCHAR(40);");
    line(g, "  DECLARE c_emp_" + p + " CURSOR FOR SELECT e.employee_id, e.salary FROM employees e");
    line(g, "    JOIN departments d ON e.department_id = d.department_id WHERE d.location_id = " + p + ";");
    line(g, "  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;");
    line(g, "  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN");
    sql(g, "    ", "ROLLBACK");
    line(g, "  END;");
    line(g, "  SET p_total = 0;");
    line(g, "  OPEN c_emp_" + p + ";");
    line(g, "  read_loop: LOOP");
    line(g, "    FETCH c_emp_" + p + " INTO v_id, v_salary;");
    line(g, "    IF v_done = 1 THEN");
    line(g, "      LEAVE read_loop;");
    line(g, "    ELSEIF v_salary > " + p + " THEN");
    sql(g, "      ",
        "UPDATE employees e JOIN jobs j ON e.job_id = j.job_id SET e.salary = e.salary * 1.0" +
            std::to_string(n % 9) + " WHERE e.employee_id = v_id AND j.max_salary > " + p);
    line(g, "    ELSE");
    sql(g, "      ",
        "INSERT INTO job_history (employee_id, start_date, job_id) SELECT employee_id, NOW(), job_id "
        "FROM employees WHERE employee_id = " +
            p);
    line(g, "    END IF;");
    line(g, "    CASE MOD(v_id, 3)");
    line(g, "      WHEN 0 THEN");
    sql(g, "        ",
        "DELETE h FROM job_history h JOIN employees e ON h.employee_id = e.employee_id WHERE "
        "h.end_date < NOW() AND e.department_id = " +
            p);
    line(g, "      WHEN 1 THEN");
    line(g, "        SET p_total = p_total + v_salary;");
    line(g, "      ELSE");
    sql(g, "        ", "SELECT last_name INTO v_name FROM employees WHERE employee_id = v_id");
    line(g, "    END CASE;");
    line(g, "  END LOOP read_loop;");
    line(g, "  CLOSE c_emp_" + p + ";");
    line(g, "  WHILE p_total > " + p + " DO");
    line(g, "    BEGIN");
    line(g, "      DECLARE v_count INT;");
    sql(g, "      ",
        "SELECT COUNT(*) INTO v_count FROM employees e LEFT OUTER JOIN departments d ON "
        "e.department_id = d.department_id WHERE e.salary > (SELECT AVG(salary) FROM employees "
        "WHERE department_id = " +
            p + ")");
    if (last) {
        g.body += "      SET p_total = ";
        g.caret = g.body.size();
        line(g, "p_total - v_count;");
    } else {
        line(g, "      SET p_total = p_total - v_count;");
    }
    line(g, "    END;");
    line(g, "  END WHILE;");
    line(g, "END;");
    line(g, "CREATE FUNCTION hr.func_" + p + "(p_id INT) RETURNS DECIMAL(12,2) READS SQL DATA");
    line(g, "BEGIN");
    line(g, "  DECLARE v_total DECIMAL(12,2) DEFAULT 0;");
    sql(g, "  ",
        "SELECT SUM(e.salary) INTO v_total FROM employees e WHERE e.manager_id = p_id AND "
        "e.department_id IN (SELECT department_id FROM departments WHERE location_id = " +
            p + ")");
    line(g, "  IF v_total IS NULL THEN");
    line(g, "    RETURN 0;");
    line(g, "  END IF;");
    line(g, "  RETURN v_total;");
    line(g, "END;");
}

Generated generate(size_t lines)
{
    Generated g;
    Generated one;
    routines(one, 0, false);
    const size_t count = std::max<size_t>(1, lines / one.lines);
    for (size_t n = 0; n < count; ++n)
        routines(g, static_cast<int>(n), n + 1 == count);
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    const korvane::bench::BenchOptions options = korvane::bench::readOptions(argc, argv);
    const korvane::bench::BenchSpec spec{ConnTypeMySQL,
                                         80000,
                                         "MySQL",
                                         "script",
                                         "kparser_mysql_procedure",
                                         "mysql",
                                         "procedure",
                                         "the whole script as one text"};
    return korvane::bench::runBench(spec, generate(options.lines), options);
}
