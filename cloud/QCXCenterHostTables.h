#pragma once

// Hands the host's eight callback tables to the sync library, in the order it expects them. The
// system, url and account tables, the connection table's readers and setters and the question to the
// user are there; the rest is left empty, and a library call that needs it fails with
// "qcxhostcallbackmissing".
void QCXRegisterHostCallbackTables();
