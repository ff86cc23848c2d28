#pragma once

// Hands the host's eight callback tables to the sync library, in the order it expects them. The
// functions of the parts not built yet are left empty; a library call that needs one fails with
// "qcxhostcallbackmissing".
void QCXRegisterHostCallbackTables();
