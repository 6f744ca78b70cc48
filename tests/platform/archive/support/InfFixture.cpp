/*
 * Writes INF text in memory from the tests' entries and runs it through the real parser, so
 * package folders come from parsed data.
 */
#include "InfFixture.h"

#include <gtest/gtest.h>

#include "server/api/VehicleInfo.h"

namespace archivetest {

INFFileData makeInf(const std::vector<InfEntry>& entries, const std::string& savePath)
{
    std::string text = "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=2024.1\r\nDESTDIR_MODEL=x\r\n";
    int n = 1;
    for (const InfEntry& e : entries) {
        // Sections count from 1 but lookups from 0: entry 0 is [FILE1].
        text += "[FILE" + std::to_string(n++) + "]\r\nAG_VER=1\r\n";
        text += "AG_FILENAME=" + e.fileName + "\r\n";
        text += "AG_FILESIZE=" + std::to_string(e.fileSize) + "\r\n";
        text += "AG_FILECRC=" + std::to_string(e.fileCrc) + "\r\n";
        text += "AG_ZIPNAME=" + e.zipName + "\r\n";
        text += "AG_NUMSPAN=" + std::to_string(e.numSpan) + "\r\n";
        text += "AG_ZIPSIZE=0\r\n";
        // The same path for each entry, so all packages of one INF share a folder.
        text += "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n";
    }
    VehicleInfo vehicle;
    vehicle.commonInfoName = "CAR.inf";
    vehicle.swVersion = "5.0";
    vehicle.m_code = "MC";
    INFFileData inf;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(inf.parseINFText(text, vehicle));
    inf.setDownloadSavePath(savePath);
    return inf;
}

std::string packageFolder(const INFFileData& inf, int index)
{
    return inf.getDownloadSavePath() + inf.expandPathVariables(inf.getDestPathRaw(index));
}

} // namespace archivetest
