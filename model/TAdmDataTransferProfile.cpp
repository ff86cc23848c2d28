/*
 * Creates transfer profiles: each call returns a new Oracle profile, whatever the type.
 */
#include "model/TAdmDataTransferProfile.h"

#include "model/oracle/TAdmDataTransferProfile_oracle.h"

std::shared_ptr<TAdmDataTransferProfile> TAdmDataTransferProfile::GetInstanceByDataTransferType(int)
{
    return std::make_shared<TAdmDataTransferProfile_oracle>();
}
