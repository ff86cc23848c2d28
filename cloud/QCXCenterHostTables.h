#pragma once

// Hands the host's eight callback tables to the sync library, in the order it expects them. The
// system and url tables and the question to the user are there; the other tables are left empty, and a
// library call that needs one fails with "qcxhostcallbackmissing".
void QCXRegisterHostCallbackTables();
