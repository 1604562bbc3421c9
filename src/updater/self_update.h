// The updater's own file, the second phase of its self-replacement, and the
// step before any exec.
#pragma once

#include <string>
#include <vector>

namespace upd {

// The running program's file name and directory, from /proc/self/exe (the
// first command-line word is empty of a directory when started through
// PATH). Empty when it cannot be read. A running file that was replaced
// meanwhile still gives the name it was started under.
std::string get_my_name();
std::string get_my_path();

// The second phase, run by "tmp_<name>" with (target, "update"): target must
// be "<my directory>/<my name without tmp_>" (given as "./<name>" or in
// full). Copies the running file to a new file of its own,
// "<target>.~XXXXXX.new" (0755), in the directory opened once, never through
// a link, syncs it and renames it over the target. Returns false (and says why) when the target
// is refused or the copy fails; the old updater is then left as it was.
bool replace_updater(const std::string& my_dir, const std::string& my_name, const std::string& target,
                     std::string& error);
// Whether the target of the second phase is the updater beside us.
bool is_own_updater_path(const std::string& my_dir, const std::string& my_name, const std::string& target);

// Replaces the process with the program open on `fd` (from
// open_installed_file), so what runs is the file that was checked, not
// whatever a path leads to a moment later. Every other descriptor above 2
// is closed on exec; a script keeps `fd` open, since its interpreter reads
// it through /dev/fd. `hand_on_fd` (the installation lock, when the next
// program is the updater) stays open and is named to the next program in
// its environment. Returns only on failure (errno says why).
void exec_program(int fd, const std::string& shown_path, const std::vector<std::string>& argv,
                  int hand_on_fd = -1);

}  // namespace upd
