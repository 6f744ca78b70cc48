#pragma once
// Whether downloaded volumes can be the split zip set they stand for, read
// as the unzip will read them: the set opens as one archive, its end record
// lies at the end of the last volume and names as many volumes as the set
// has, the central directory ends where the end record begins once the
// volumes' sizes are added up, and every entry's local header is at the
// volume and offset its directory record gives. A page of the server's in
// place of a volume (an error page, a login form) never passes, whatever
// its length.
//
// Two kinds of set pass: a spanned set (Info-ZIP's "zip -s", offsets
// relative to their volume) and a plain byte split of one archive (offsets
// from the start of the first volume, every volume number zero).
#include <string>
#include <vector>

namespace volumeset {

struct Verdict {
    bool fits = true;
    std::vector<int> misfits; // 1-based numbers of the volumes that do not fit
    std::string reason;       // what did not fit, for the log
};

// Checks the whole set, `volumes` being the volume files in their order
// (the last one the ".zip").
Verdict checkSet(const std::vector<std::string>& volumes);

// Checks what the last volume of a set of `count` volumes can tell by
// itself: its end record, and the central directory when it lies in this
// volume. False, with a reason, when it cannot be that volume.
bool lastVolumeFits(const std::string& path, int count, std::string& reason);

// The first volume begins as a zip archive does ("PK" and a record
// signature: a spanned set's marker or a local header).
bool firstVolumeFits(const std::string& path);

} // namespace volumeset
