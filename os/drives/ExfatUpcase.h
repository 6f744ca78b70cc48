#pragma once
// The up-case table of an exFAT volume: how names compare there. It reads
// from a device or from a plain image file alike, and it is all the build's
// generator of the default table (upcasegen/) needs, so it stands
// apart from NameRule, which embeds that table.
#include <cstdint>
#include <string>
#include <vector>

namespace os::drives {

// An up-case table as a volume stores it (compressed with 0xFFFF runs, or
// not) expanded to 65536 entries.
std::vector<std::uint16_t> expandUpcaseTable(const std::vector<std::uint16_t>& stored);
// The exFAT checksum of a table's bytes as stored.
std::uint32_t upcaseTableChecksum(const std::vector<std::uint16_t>& stored);
// Reads the up-case table of the exFAT volume on `device` (a block device
// or an image file; as stored, checked against the checksum its directory
// entry records); 0 or errno (EINVAL: no exFAT volume, or a table that
// fails its checksum).
int readExfatUpcaseTable(const std::string& device, std::vector<std::uint16_t>& stored);

} // namespace os::drives
