#pragma once

#include <QString>

// What the layers below the cloud sync client ask of its centre. The client's centre installs itself
// through SetCloudCenter at start; before that (and in runs without it) SharedCloudCenter() is null,
// which reads as signed out.
class CloudCenter
{
public:
    virtual ~CloudCenter() = default;

    virtual bool isLogin() const = 0;
    virtual QString uuid() const = 0;      // the signed-in account's UUID; empty when signed out
    virtual QString korvaneID() const = 0; // the account's service id; empty when signed out
};

CloudCenter *SharedCloudCenter();
void SetCloudCenter(CloudCenter *center);
