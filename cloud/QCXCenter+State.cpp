// The state queries: what the library's records say of the signed-in account.

#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>

namespace {

// The most a decoded account picture may take (a 320 x 320 one takes 0.4 MB).
constexpr int kAvatarAllocationLimitMB = 8;

// The single place that tests for missing library data; the readers below get null and choose
// their own fallback.
const struct_qcx_user_info *UserOf(const struct_qcx_data *data)
{
    return data ? data->user_info : nullptr;
}

// The member pointer picks the field, so one function reads any text of the user record. Without a
// user it gives an empty text.
QString UserText(const struct_qcx_data *data, struct_qcx_string *struct_qcx_user_info::*field)
{
    const struct_qcx_user_info *user = UserOf(data);
    return user ? QString::fromUtf8(qcx_string_get(user->*field)) : QString("");
}

// Without a user the number is 0, which the quota methods treat as no quota.
int64_t UserNumber(const struct_qcx_data *data, int64_t struct_qcx_user_info::*field)
{
    const struct_qcx_user_info *user = UserOf(data);
    return user ? user->*field : 0;
}

// Falls back to -1 rather than 0, so a missing user can be told from a stored code of 0.
int UserCode(const struct_qcx_data *data, int32_t struct_qcx_user_info::*field)
{
    const struct_qcx_user_info *user = UserOf(data);
    return user ? user->*field : -1;
}

} // namespace

bool QCXCenter::isLogin() const
{
    // A ticket is enough, even an expired one; ask isLoginExpired for the difference.
    return m_korvaneSyncData && m_korvaneSyncData->ticket;
}

bool QCXCenter::isLoginExpired() const
{
    // isLogin comes first because it proves that the data and the ticket are there to read.
    return isLogin() && m_korvaneSyncData->ticket->state == 1;
}

QString QCXCenter::uuid() const
{
    return UserText(m_korvaneSyncData, &struct_qcx_user_info::user_uuid);
}

QString QCXCenter::korvaneID() const
{
    return UserText(m_korvaneSyncData, &struct_qcx_user_info::korvane_id);
}

QString QCXCenter::firstName() const
{
    return UserText(m_korvaneSyncData, &struct_qcx_user_info::first_name);
}

QString QCXCenter::name() const
{
    const struct_qcx_user_info *user = UserOf(m_korvaneSyncData);
    // Both parts must be valid; with one missing the result is empty rather than half a name.
    if (!user || !qcx_string_valid(user->first_name) || !qcx_string_valid(user->last_name))
        return QString("");
    // Both names are put in by one arg call, so a "%2" inside the first name is not taken for a
    // place to fill.
    return QStringLiteral("%1 %2").arg(firstName(),
                                       UserText(m_korvaneSyncData, &struct_qcx_user_info::last_name));
}

QImage QCXCenter::avatar() const
{
    const struct_qcx_user_info *user = UserOf(m_korvaneSyncData);
    // An absent or empty picture falls through to the default one.
    if (user && user->avatar && user->avatar_size > 0) {
        // The picture comes from the service: decoded only when it is of a sensible size.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(user->avatar),
                                                   static_cast<qsizetype>(user->avatar_size));
        // The byte array only refers to the library's memory, so the user record must stay
        // unchanged until the reader is done.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // An image that would need more than this many megabytes fails to decode and comes back
        // null, which leads to the default picture.
        reader.setAllocationLimit(kAvatarAllocationLimitMB);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return defaultAvatar();
}

QImage QCXCenter::defaultAvatar()
{
    // The program's default account picture (the toolbar's user icon).
    return OwnIcon(QStringLiteral("TB_User")).pixmap(32, 32).toImage();
}

bool QCXCenter::isFullQuota() const
{
    const int64_t total = totalQuota();
    // Without a user both numbers are 0 and would compare equal; the test of the total keeps that
    // from counting as full.
    return total > 0 && UserNumber(m_korvaneSyncData, &struct_qcx_user_info::used_units) == total;
}

// Gives a fraction, not a number up to 100: 25 used of 100 gives 0.25.
float QCXCenter::percentageOfUsedQuota() const
{
    const int64_t total = totalQuota();
    // Keeps the division below from dividing by zero when there is no user or no quota.
    if (total <= 0)
        return 0;
    // Divided as double and narrowed last, since large 64-bit counts lose digits in a float.
    return static_cast<float>(
        static_cast<double>(UserNumber(m_korvaneSyncData, &struct_qcx_user_info::used_units)) /
        static_cast<double>(total));
}

// 0 without a user; isFullQuota, percentageOfUsedQuota and quotaString rely on that to detect a
// missing quota.
int64_t QCXCenter::totalQuota() const
{
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::total_units);
}

int64_t QCXCenter::connectionQuota() const
{
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::connection_quota);
}

int64_t QCXCenter::queryQuota() const
{
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::query_quota);
}

int64_t QCXCenter::modelQuota() const
{
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::model_quota);
}

int64_t QCXCenter::vGroupQuota() const
{
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::vgroup_quota);
}

QString QCXCenter::quotaString() const
{
    const int64_t total = totalQuota();
    // No user and no quota share this text, so a count such as "0 of 0" is not shown.
    if (total <= 0)
        return Localized(QStringLiteral("naused"));
    // The used count comes first and the total second; the translated text has to expect them in
    // that order.
    return LocalizedWithArguments(
        QStringLiteral("numberofusedunits"),
        {QString::number(UserNumber(m_korvaneSyncData, &struct_qcx_user_info::used_units)),
         QString::number(total)});
}

int QCXCenter::planType() const
{
    // -1 means that no user is loaded.
    return UserCode(m_korvaneSyncData, &struct_qcx_user_info::plan_type);
}

int QCXCenter::subscriptionType() const
{
    return UserCode(m_korvaneSyncData, &struct_qcx_user_info::subscription_type);
}

int64_t QCXCenter::expiryDate() const
{
    // 0 means that no user is loaded, so callers should test for it before treating the value as a
    // date.
    return UserNumber(m_korvaneSyncData, &struct_qcx_user_info::expiry_date);
}
