// The cross-process guard of the pattern dictionary: every access of the
// engine or the maintenance library to a .jpd file holds the base's lock of
// kind 6 on it (writers alone, readers together, in the engine's lock mode),
// and a reader reloads the dictionary when the file is not the one it read.
// A holder that dies loses its lock with its process, so nothing stale is
// left behind for the others to wait on.
//
// The file counts as changed when its modification time, size or identity
// (device and inode) differ from what was recorded, or when the lock's change
// number, which every writer's release raises, is not the one last seen: a
// change within one clock tick that keeps the size is seen all the same.
#pragma once

#include <cstdint>
#include <string>

namespace je {

// One process holds at most one access at a time: 0 nothing, 1 read, -1 write.
int ptn_guard_holding();

// 0, or -1 when the lock was not had (within the engine's lock wait) or the
// reload failed; the lock is not kept then.
int ptn_dic_access_begin(const std::string& name, int write, int reload);
// recordTime 1 (or a write) records the file as this process now knows it.
int ptn_dic_access_end(int write, int recordTime);
// The same for the engine's dictionary, only while it is in use (else 0),
// at the file found last unless that is gone or a user's own of its name
// has been made since.
int ptn_read_begin();
int ptn_read_end();
// The path of a dictionary name: the file found in the user directories,
// for reading also the system one in the data directories, or where a new
// one would be made.
void ptn_lock_names(const std::string& name, std::string& path, bool write);
// Where a dictionary is read from: a user's own of that name in the user
// directories first, then the system one installed in the data directories.
// The directory kind, or -1 (found empty) when neither has it.
int ptn_find_file(const std::string& name, std::string& found);
// -1 when the file is missing or a reload failed; 0 otherwise.
int ptn_reload_if_newer(const std::string& path, const std::string& name, int reload);

}  // namespace je
