/*
 * Both tests register observers on the shared defaultCenter() and read what their lambdas recorded
 * right after postNotification returns, so delivery has to happen within that call. An observer
 * ends either through removeObserver with its token or through the death of the QObject passed as
 * its context.
 */
#include "platform/NotificationCenter.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(NotificationCenter, DeliversByNameInOrderAndDropsDeadContexts)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QStringList seen;
    auto context = std::make_unique<QObject>();
    const quint64 first = center.addObserver("TAdmServerColorDidChange", nullptr, [&](const Notification &n) {
        seen << "first:" + n.object.toString() + ":" + n.userInfo.value("k").toString();
    });
    center.addObserver("TAdmServerColorDidChange", context.get(),
                       [&](const Notification &) { seen << "second"; });
    center.addObserver("PreferencesObjectListFontDidChangeNotification", nullptr,
                       [&](const Notification &) { seen << "other name"; });

    center.postNotification("TAdmServerColorDidChange", QStringLiteral("conn"), {{"k", "v"}});
    EXPECT_EQ(seen, (QStringList{"first:conn:v", "second"}));

    seen.clear();
    // Two ways out are tried together: the context's death ends "second", the token ends "first",
    // which has no context.
    context.reset();
    center.removeObserver(first);
    center.postNotification("TAdmServerColorDidChange");
    EXPECT_TRUE(seen.isEmpty());
}

TEST(NotificationCenter, ObserverMayRemoveItselfWhileCalled)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    int calls = 0;
    quint64 token = 0;
    // The lambda takes token by reference because addObserver returns it after the lambda is
    // built.
    token = center.addObserver("selfremove", nullptr, [&](const Notification &) {
        ++calls;
        center.removeObserver(token);
    });
    center.postNotification("selfremove");
    center.postNotification("selfremove");
    EXPECT_EQ(calls, 1);
}

} // namespace
