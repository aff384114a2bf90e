#pragma once

#include <string>

/// Where the desktop keeps a player's pictures, for the score cards the share button saves:
/// the folder `xdg-user-dir PICTURES` names, when that program is there and names one other
/// than the home folder itself (its answer where none is set up); else ~/Pictures when it
/// exists; else `fallback` (the data folder). Looked for at each call (a few milliseconds).
namespace pictures_folder {

/// The folder, a full path; `fallback` when neither of the others is there.
std::string find(const std::string& fallback);

/// The folder `xdg-user-dir PICTURES` names, or empty when the program is missing, fails or
/// names the home folder or no folder that exists.
std::string askXdgUserDir();

}  // namespace pictures_folder
