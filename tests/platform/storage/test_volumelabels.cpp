// The label a drive keeps through a format, made to fit the rules of the
// file system it is formatted with.
#include <gtest/gtest.h>

#include "platform/storage/VolumeLabels.h"

TEST(VolumeLabels, EachFileSystemsRulesAreKept)
{
    struct Case {
        const char* fileSystem;
        std::string label;
        std::string expected;
    };
    const Case cases[] = {
        {"FAT32", "CARD", "CARD"},
        {"FAT32", "my card", "MY CARD"},                     // upper case
        {"FAT16", "my card", "MY CARD"},
        {"FAT32", "a*b?c.d+e,f", "A_B_C_D_E_F"},             // the characters FAT forbids
        {"FAT32", "x/y\\z:;<=>[]|\"", "X_Y_Z______"},         // cut to 11 after the replacement
        {"FAT32", "TWELVE CHARS", "TWELVE CHAR"},            // at most 11
        {"FAT32", "  PADDED  ", "PADDED"},                   // no blank at either end
        {"FAT32", "   ", ""},
        {"FAT32", "", ""},
        {"FAT32", "Kärte", "K_RTE"},                         // one "_" per character, not per byte
        {"FAT32", "\xff\xfeOK", "__OK"},                     // bytes that are no UTF-8
        {"FAT32", "tab\there", "TAB_HERE"},                  // control characters
        {"exFAT", "CARD", "CARD"},
        {"exFAT", "my card", "my card"},                     // case is kept
        {"exFAT", "Kärte.Ü", "Kärte.Ü"},                     // any letter, "." allowed
        {"exFAT", "a:b*c?d|e", "a_b_c_d_e"},                 // the characters exFAT names forbid
        {"exFAT", "ÄÖÜäöüßÉÈÊËÎ", "ÄÖÜäöüßÉÈÊË"},           // 11 UTF-16 units, not 11 bytes
        {"exFAT", "0123456789\xF0\x9F\x98\x80", "0123456789"},  // a surrogate pair is never split
        {"exFAT", "012345678\xF0\x9F\x98\x80", "012345678\xF0\x9F\x98\x80"},
        {"exFAT", "\xC0\xAFx", "__x"},                       // an overlong form is no character
        {"NTFS", "CARD", ""},                                // not formatted by this program
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::labelForFormat(c.fileSystem, c.label), c.expected)
            << c.fileSystem << " \"" << c.label << "\"";
}
