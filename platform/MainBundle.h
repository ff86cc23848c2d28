#pragma once

#include <QString>
#include <QVariantMap>

// The running program's bundle. The build lays the program out as
//   <name>.app/Contents/{MacOS/<executable>, Info.plist, Resources/}
// and the bundle is found from the executable's own path. An executable that is not inside such a
// layout (a test, a tool) has its own folder as bundle path, as a plain tool would.
namespace MainBundle {

QString executablePath(); // full path of the running executable
QString bundlePath();     // ".../KorvaneDesk.app"
QString infoPlistPath();  // bundlePath() + "/Contents/Info.plist"
QString resourcePath();   // bundlePath() + "/Contents/Resources"
bool isBundle();          // the executable sits in <x>.app/Contents/MacOS

// The Info.plist dictionary, read once (an empty map when it is missing or unreadable).
QVariantMap infoDictionary();
// "CFBundleIdentifier" of the Info.plist; else the executable's file name.
QString identifier();
// The name the user sees in titles, menus and alerts (the executable is KorvaneDesk).
QString displayName();

} // namespace MainBundle
