#pragma once
// Taking the programs' single-instance lock files (QLockFile, with no stale
// time: only the owner's end frees a lock, never its age).
//
// QLockFile counts a lock file as stale only when it names a process that
// has ended. A lock file whose owner died before it could write its process
// id (a program killed in its first moments) names no process, and one whose
// process id another program took over names a live one: QLockFile would
// wait for either for ever. Every QLockFile owner also holds an advisory
// lock (flock) on its file from just after making it until it lets go, and
// the system drops that lock when the owner ends; a lock file that nobody
// holds so has no owner, and is taken over.
#include <QLockFile>
#include <QString>

namespace lockfiles {

// How long a lock file that is still empty and held by nobody may belong to
// an owner between making it and locking it.
constexpr int kOwnerStartMs = 5000;

// One try at `lock`, whose file is `path`: true when it is held now. A lock
// file that no process holds any more is taken over. When false,
// lock.error() says why (LockFailedError: a live owner holds it).
bool take(QLockFile& lock, const QString& path);

// Whether the lock file at `path` has a live owner (one that holds it);
// false when there is no such file or its owner has ended.
bool heldByLiveOwner(const QString& path);

} // namespace lockfiles
