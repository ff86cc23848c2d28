/*
 * Finds the bundle folder from the running executable and builds the other paths from it. Info
 * works the folder out once and keeps it; infoDictionary does the same for the property list, from
 * which identifier takes its value. The display name is a fixed text and reads neither.
 */
#include "platform/MainBundle.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace {

struct BundleInfo
{
    QString executable;
    QString bundle;
    bool isBundle = false;
};

const BundleInfo &Info()
{
    static const BundleInfo info = [] {
        BundleInfo b;
        // This link leads to the running executable whatever the working directory or the command
        // line says.
        b.executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QDir macos = QFileInfo(b.executable).dir();
        QDir up = macos;
        // cdUp changes the directory it is called on, so the fallback uses the untouched macos.
        // For /opt/A.app/Contents/MacOS/a the bundle is /opt/A.app; for /opt/tools/a it is
        // /opt/tools.
        if (macos.dirName() == QLatin1String("MacOS") && up.cdUp() &&
            up.dirName() == QLatin1String("Contents") && up.cdUp() &&
            up.dirName().endsWith(QLatin1String(".app"))) {
            b.bundle = up.absolutePath();
            b.isBundle = true;
        } else {
            b.bundle = macos.absolutePath();
        }
        return b;
    }();
    return info;
}

} // namespace

namespace MainBundle {

QString executablePath()
{
    return Info().executable;
}

QString bundlePath()
{
    return Info().bundle;
}

bool isBundle()
{
    return Info().isBundle;
}

QString infoPlistPath()
{
    return bundlePath() + QStringLiteral("/Contents/Info.plist");
}

QString resourcePath()
{
    return bundlePath() + QStringLiteral("/Contents/Resources");
}

QVariantMap infoDictionary()
{
    static const QVariantMap dictionary = [] {
        QVariant value;
        return ReadPlistFile(infoPlistPath(), &value) ? value.toMap() : QVariantMap();
    }();
    return dictionary;
}

QString displayName()
{
    return QStringLiteral("Korvane Corelite for Oracle");
}

QString identifier()
{
    const QString id = infoDictionary().value(QStringLiteral("CFBundleIdentifier")).toString();
    return id.isEmpty() ? QFileInfo(executablePath()).fileName() : id;
}

} // namespace MainBundle
