#pragma once

// Schedule files for the tests: written into a temporary folder, in XML through the platform layer or in
// binary form through python3's plistlib.

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace scheduletest {

inline QVariantMap job(const QString &time, const QStringList &command)
{
    return {{"time", time}, {"command", command}};
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

inline void writeXml(const QString &path, const QVariant &root)
{
    writeBytes(path, PlistToData(root, PlistFormat::Xml));
}

// A binary property list made by python3's plistlib from the Python literal.
inline QByteArray binaryPlist(const QString &pythonLiteral)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import plistlib, sys; sys.stdout.buffer.write(plistlib.dumps(" +
                                                pythonLiteral + ", fmt=plistlib.FMT_BINARY))"});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

} // namespace scheduletest
