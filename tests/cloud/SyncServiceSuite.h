#pragma once

// A test suite that shares one started sync service, reset to empty before each test, and a recorder
// of the centre's notifications.

#include "platform/NotificationCenter.h"
#include "support/SyncServiceProcess.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <initializer_list>

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Writes a saved query's file as the query window saves it, making its folders first.
inline bool SaveQueryText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A small picture of one colour as PNG bytes, an account's avatar for the service.
inline QByteArray PictureOfColour(const QColor &colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// With KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.
inline void SaveWindowPicture(const QString &name, QWidget *window)
{
    const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty() && window)
        window->grab().save(dir + "/cloud-" + name + ".png");
}

// The centre's notifications of the given names as they arrive: "<name> <first> <second>", the values
// under the two user-info keys ("-" for a key the notification lacks).
class NoticeRecorder
{
public:
    NoticeRecorder(std::initializer_list<const char *> names, const char *first, const char *second)
    {
        for (const char *name : names)
            NotificationCenter::defaultCenter().addObserver(
                name, &m_context, [this, first, second](const Notification &n) {
                    notices << QString("%1 %2 %3")
                                   .arg(n.name)
                                   .arg(n.userInfo.value(first, "-").toString())
                                   .arg(n.userInfo.value(second, "-").toString());
                });
    }
    QStringList notices;

private:
    QObject m_context;
};

class SyncServiceSuite : public ::testing::Test
{
protected:
    static void StartService(const std::string &name, std::vector<std::string> args = {})
    {
        service = std::make_unique<korvane::test::SyncServiceProcess>(name, std::move(args));
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override { ASSERT_EQ(service->post("/_test/reset", "{}").first, 200); }

    // An account through the test controls: {"name", "password", "first_name"?, "last_name"?}.
    static bool MakeAccount(const nlohmann::json &account)
    {
        return !service->post("/_test/account", account.dump()).second.empty();
    }
    // Fields of the named account through the test controls (PROTOCOL.md, /_test/fields).
    static bool SetFields(const std::string &name, nlohmann::json fields)
    {
        fields["name"] = name;
        return service->post("/_test/fields", fields.dump()).first == 200;
    }

    // The owner's project with these members besides the owner (account id -> role), through the test
    // controls.
    static bool SetMembers(const std::string &project, const std::string &owner,
                           const nlohmann::json &members)
    {
        const nlohmann::json body{{"owner", owner}, {"proj_id", project}, {"members", members}};
        return service->post("/_test/project", body.dump()).first == 200;
    }

    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
};
