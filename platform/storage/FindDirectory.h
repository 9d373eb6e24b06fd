#pragma once

#include <Directory.h>
#include <Path.h>

// Folders of the user that the program asks for by kind.
enum directory_which {
    // $XDG_CONFIG_HOME when it is set to an absolute path, else $HOME/.config.
    B_USER_SETTINGS_DIRECTORY,
    // $HOME, or the home folder of the user's account when $HOME is not usable.
    B_USER_DIRECTORY,
};

// Sets path to the folder; with createIt the folder and its missing parents are made,
// readable by the user alone. The last argument is not used.
status_t find_directory(
    directory_which which, BPath* path, bool createIt = false, void* unused = nullptr);
