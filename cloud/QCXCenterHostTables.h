#pragma once

// Hands the host's eight callback tables to the sync library, in the order it expects them. Of the
// host functions only the question to the user is there yet; the others are left empty, and a
// library call that needs one fails with "qcxhostcallbackmissing".
void QCXRegisterHostCallbackTables();
