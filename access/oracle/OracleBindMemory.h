#pragma once

#include "access/oracle/BindArena.h"
#include "access/oracle/OracleLibrary.h"

#include <utility>
#include <vector>

// Descriptors, locators and buffers of one statement's binds: they live until the statement has run and
// are released with it. A temporary LOB outlives its locator in the session unless it is freed first.
// The frees report on an error handle of their own: the statement's error (a violated key) stays
// readable on the connection's handle after them.
struct OracleBindMemory
{
    OracleBindMemory(OCIEnv *environment, OCISvcCtx *serviceContext, BindArena *arena)
        : environment(environment), serviceContext(serviceContext), arena(arena)
    {
        arena->reset();
    }
    OracleBindMemory(const OracleBindMemory &) = delete;
    OracleBindMemory &operator=(const OracleBindMemory &) = delete;
    OCIEnv *environment = nullptr;
    OCISvcCtx *serviceContext = nullptr;
    BindArena *arena = nullptr; // the values' bytes, indicators and descriptor pointers
    std::vector<std::pair<void *, ub4>> descriptors;
    std::vector<OCILobLocator *> temporaryLobs;
    ~OracleBindMemory()
    {
        OCIError *error = nullptr;
        if (!temporaryLobs.empty() && KrvOCILobFreeTemporary &&
            KrvOCIHandleAlloc(environment, reinterpret_cast<void **>(&error), OCI_HTYPE_ERROR, 0, nullptr) ==
                OCI_SUCCESS) {
            for (OCILobLocator *lob : temporaryLobs)
                KrvOCILobFreeTemporary(serviceContext, error, lob);
            KrvOCIHandleFree(error, OCI_HTYPE_ERROR);
        }
        for (auto &[desc, type] : descriptors)
            if (KrvOCIDescriptorFree)
                KrvOCIDescriptorFree(desc, type);
    }
};
