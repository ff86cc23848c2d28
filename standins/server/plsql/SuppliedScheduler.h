#pragma once

// DBMS_SCHEDULER.EVALUATE_CALENDAR_STRING: the next date of a calendar string after a date. The
// calendar's frequencies from DAILY to YEARLY are evaluated, with INTERVAL, BYMONTH, BYMONTHDAY, BYDAY
// (days of the week), BYHOUR, BYMINUTE and BYSECOND; a clause of the grammar not built here (the
// sub-daily frequencies, BYYEARDAY, BYWEEKNO, BYSETPOS, an ordinal day, a named schedule) answers
// ORA-03001 rather than a date the server would not give.

#include "standins/server/plsql/Value.h"

#include <vector>

namespace plsql::scheduler {

// EVALUATE_CALENDAR_STRING(calendar_string, start_date, return_date_after, next_run_date OUT).
Failure evaluateCalendarString(std::vector<Value> &args, Value *out);

} // namespace plsql::scheduler
