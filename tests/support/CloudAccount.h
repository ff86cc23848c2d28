#pragma once

// A cloud account as a finished sign-in leaves it: in the sync centre's library records, which is
// where every state query of the centre reads it. Assigning true or false signs the records in or
// out once the account is active; before that (and after deactivate) nobody is signed in.

#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"

#include <QByteArray>
#include <atomic>

class CloudAccount
{
public:
    CloudAccount(QByteArray uuid, QByteArray korvaneID, QByteArray firstName, bool signedIn)
        : m_uuid(std::move(uuid)), m_korvaneID(std::move(korvaneID)), m_firstName(std::move(firstName)),
          m_wanted(signedIn)
    {
    }
    CloudAccount &operator=(bool signedIn)
    {
        m_wanted = signedIn;
        apply();
        return *this;
    }
    operator bool() const { return m_wanted; }

    void activate()
    {
        m_active = true;
        apply();
    }
    void deactivate()
    {
        m_active = false;
        apply();
    }
    void setUsage(int64_t used, int64_t total)
    {
        m_used = used;
        m_total = total;
        apply();
    }

private:
    void apply()
    {
        struct_qcx_data *data = QCXCenter::defaultCenter()->korvaneSyncData();
        if (!m_active || !m_wanted) {
            qcx_set_data_ticket_granting_ticket(data, nullptr, 0);
            qcx_set_data_user_info(data, nullptr);
            return;
        }
        qcx_user_info_fields fields{};
        fields.user_uuid = m_uuid.constData();
        fields.korvane_id = m_korvaneID.constData();
        fields.first_name = m_firstName.constData();
        fields.used_units = m_used;
        fields.total_units = m_total;
        qcx_set_data_user_info(data, &fields);
        qcx_set_data_ticket_granting_ticket(data, "ticket-of-the-test", 0);
    }

    QByteArray m_uuid, m_korvaneID, m_firstName;
    std::atomic<bool> m_wanted;
    std::atomic<bool> m_active{false};
    int64_t m_used = 0, m_total = 0;
};
