#pragma once

// The sync centre signed in at a started service as the program's centre, and signed out again with
// nothing saved, so that the next test starts signed out.

#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"

#include <string>

namespace korvane::test {

// QCX_OK once signed in, else the library's result.
inline int SignInCenter(const std::string &address, const char *id, const char *password)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    qcx_set_data_service_address(center->korvaneSyncData(), address.c_str());
    int64_t error = 0;
    const int result = qcx_auth_login(center->korvaneSyncData(), id, password, &error);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    SetCloudCenter(center);
    return result;
}

inline void SignOutCenter()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    center->operationQueue().waitUntilAllOperationsAreFinished();
    while (qcx_auth_before_login_clear(center->korvaneSyncData()) == QCX_SYNC_RUNNING)
        qcx_block_until_can_logout(center->korvaneSyncData());
    PlistManager::defaultManager().cleanLoginData();
    PlistManager::defaultManager().savePlistSetting();
    SetCloudCenter(nullptr);
}

} // namespace korvane::test
