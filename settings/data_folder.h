// Where "settings.ini" lives, and opening it.
//
// A portable installation keeps its settings beside the executable; when
// that folder is not writable they go to the user's configuration folder,
// under the maker's and the product's names.

#ifndef RUNEWEAVE_SETTINGS_DATA_FOLDER_H_
#define RUNEWEAVE_SETTINGS_DATA_FOLDER_H_

#include <QString>

#include "settings/settings_ini.h"

namespace runeweave {

// The name of the settings file in the data folder.
inline constexpr char kSettingsFileName[] = "settings.ini";

// The name of the file that IsFolderWritable creates and removes again.
inline constexpr char kWritableProbeName[] = "chk.tmp";

// True when a new file can be created in `folder` (with or without a trailing
// "/"): "chk.tmp" is created there exclusively (O_CREAT | O_EXCL, so an
// existing "chk.tmp", even a dangling symbolic link, makes the probe fail)
// and removed at once.
bool IsFolderWritable(const QString& folder);

// The user's configuration folder: $XDG_CONFIG_HOME when it is set to an
// absolute path, otherwise ~/.config (relative values are ignored, as the
// XDG Base Directory rules ask). No trailing "/".
QString UserConfigBase();

// The two places the data folder can be; an empty field means the real one.
struct DataFolderPlaces {
  QString executableFolder;  // empty: the folder of the running executable
  QString configBase;        // empty: UserConfigBase()
};

// True when `executable_folder` is the bin/ folder of an installation: the
// installed copy's own data folder (share/runeweave/ beside bin/) exists.
// Such a folder is shared by every user and belongs to the package manager,
// so it never holds settings, even where it happens to be writable (for
// root, or in a prefix the user owns).
bool IsInstalledCopy(const QString& executable_folder);

// The data folder, ending in "/": the executable's folder when
// IsFolderWritable says so and it is not an installed copy's; otherwise
// configBase/company/product/, which is created on the way (including
// configBase itself, which a fresh account may not have yet). Whether the
// creation worked is not examined: if it did not, the first save reports it.
QString ChooseDataFolder(const QString& executable_folder, const QString& config_base, const QString& company,
                         const QString& product);

// The settings store over `path`. A file that cannot be read or is not UTF-8
// (a UTF-16 file with its mark, an accented name in a legacy code page) is
// deleted and the store starts empty, without a message. If it can be neither
// read nor deleted (a folder of that name, a file in a read-only folder), the
// store starts empty all the same and stays bound to `path`, so the window
// works with the default settings and the first save reports the problem.
SettingsIni OpenSettingsIni(const QString& path);

}  // namespace runeweave

#endif  // RUNEWEAVE_SETTINGS_DATA_FOLDER_H_
