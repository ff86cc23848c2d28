#pragma once

#include <QString>

// The user's standard folders, after the XDG base directory rules. Each answers the empty text when
// neither its XDG variable nor HOME names a folder. None of them creates anything.
QString UserConfigFolder();             // $XDG_CONFIG_HOME, else ~/.config (holds the user defaults)
QString UserApplicationSupportFolder(); // $XDG_DATA_HOME, else ~/.local/share
QString UserCachesFolder();             // $XDG_CACHE_HOME, else ~/.cache
QString UserHomeFolder();               // $HOME
