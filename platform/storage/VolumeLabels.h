#pragma once
// The label a drive keeps through a format: its label before, made to fit
// the rules of the file system it is formatted with.
#include <string>

namespace storage {

// The label (UTF-8) that a new file system of `fileSystemName` ("FAT32",
// "FAT16", "exFAT") gives the drive labelled `label`; empty for no label.
//  - FAT: upper case, at most 11 characters of ASCII; the characters FAT
//    forbids (control characters, " * + , . / : ; < = > ? [ \ ] |) and
//    those ASCII does not hold become "_"; no blank at either end.
//  - exFAT: at most 11 UTF-16 units (a surrogate pair is never split);
//    control characters and " * / : < > ? \ | become "_".
// Bytes that are not UTF-8 count as one character each, as "_".
std::string labelForFormat(const std::string& fileSystemName, const std::string& label);

} // namespace storage
