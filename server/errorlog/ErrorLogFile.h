#pragma once
// The error-log file "error_log1.log": one record per line,
// "[E:1,T:09:15:02,PS:99,ED:1000]" and CR LF, written by this program and by
// Vantrel. The file holds user data, so it is kept readable by its owner
// only.
#include <cstdint>
#include <string>

namespace errorlog {

// The line of a record, without its line end: "[", the type text, ",T:",
// the time, ",", the params text, "]", and "[COMPLETE]" after a "D:13".
std::string formatLine(const std::string& typeText, const std::string& time, const std::string& paramsText);

// The current local time as "hh:mm:ss" (24-hour).
std::string currentTimeText();

// Appends the line and CR LF, creating the file (mode 0600) when missing.
// False with the reason in `error` when it cannot be written.
bool appendLine(const std::string& path, const std::string& line, std::string& error);

// The part of the file one upload sends.
struct UploadSlice {
    bool empty = true;         // no file, or a file without any byte
    std::string text;          // the bytes read, each CR LF made one LF
    std::int64_t consumed = 0; // bytes of the file the text stands for
};

// Reads at most `limit` bytes from the start of the file. When the file is
// longer, the slice ends after the last complete line within the limit (or
// at the limit when the first line alone is longer), so that the rest goes
// out whole with the next upload. False with `error` on a read failure.
bool readUploadSlice(const std::string& path, std::int64_t limit, UploadSlice& slice, std::string& error);

// After a successful upload: removes the first `consumed` bytes, deleting
// the file when nothing is left. False with `error` when it fails (the file
// then stays as it was).
bool dropUploaded(const std::string& path, std::int64_t consumed, std::string& error);

} // namespace errorlog
