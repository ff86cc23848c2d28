#pragma once

// The stand-in server's count of the requests it answered, every session's, read by a DBA login: a test
// or benchmark takes its own requests out by reading it twice with nothing between.
namespace korvane::test {

inline constexpr const char kRoundTripsQuery[] =
    "SELECT VALUE FROM V$SYSSTAT WHERE NAME = 'SQL*Net roundtrips to/from client'";
// A DBA login for the count, as a --user argument and its name and password.
inline constexpr const char kRoundTripCounterUser[] = "counter:counter:dba";
inline constexpr const char kRoundTripCounterLogin[] = "counter";

// The requests of the work between `before` and `after`, without the readings' own: `idle` is a
// reading taken right after `before` with nothing between.
inline long RoundTripsOfWork(long before, long idle, long after)
{
    return (after - idle) - (idle - before);
}

} // namespace korvane::test
