#pragma once
// What the system service needs of a version-file reader: read one file of a
// kind (1 software version file, 2 or 3 journal) and say what was found.
// The reader itself (VersionFileControl) lives with the download journal.
#include <string>

class IVersionFileReader {
public:
    virtual ~IVersionFileReader() = default;
    // Clears the reader, reads the file and returns the kind recognised
    // (0 when nothing was recognised).
    virtual int readVersionFile(int kind, const std::string& path) = 0;
};
