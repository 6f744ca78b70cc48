/*
 * Turns the text of an INF description into a read-only content object and answers queries about
 * its header and entries. parseContent splits the text with parseLines and checks the result with
 * validateContent; only a description that passes is swapped into mContent. The members are
 * guarded by mMutex: public getters take a shared lock and hand over to the helpers ending in
 * Locked, which expect it to be held, while writers take an exclusive lock just for the swap.
 * Until a parse has succeeded, the entry getters return only empty strings and zeros.
 */
#include "server/inf/INFFileData.h"

#include "foundation/CodeTables.h"
#include <charconv>
#include <cstring>
#include <iterator>
#include <cstdarg>
#include <limits>
#include <mutex>
#include <sstream>

#include "foundation/Log.h"
#include "server/inf/PackagePath.h"

namespace {

// Both line-break characters are here because a line split at "\r\n" can still begin or end with a
// lone one.
const char* const kBlanks = " \n\r\t";
// Some editors put a UTF-8 byte-order mark before the first line.
const char kUtf8Bom[] = "\xEF\xBB\xBF";

// The result points into the caller's text and is valid only as long as that text is.
std::string_view trimmedView(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone gives an empty view; past this check find_last_not_of must find
    // something, so the length below cannot wrap around.
    if (first == std::string_view::npos)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void replaceEvery(std::string& text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
}

// Digits at the start of `text` as an unsigned 64-bit number; false when
// there are none or the number does not fit.
bool leadingDigits(const std::string& text, std::uint64_t& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // For an unsigned type from_chars takes no "-" and stops at the first character that is not a
    // digit, so "12-3" reads as 12 and "-3" fails.
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr != begin;
}

// A signed decimal as the C library reads it: an optional "-", then the
// leading digits; reading stops at the next "-".
bool leadingSigned(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t magnitude = 0;
    if (!leadingDigits(negative ? text.substr(1) : text, magnitude))
        return false;
    if (negative) {
        // The magnitude of min is computed without negating min itself, which would overflow for
        // the 64-bit minimum. With the int minimum -2147483648 this gives 2147483647 + 1 =
        // 2147483648.
        if (magnitude > static_cast<std::uint64_t>(-(min + 1)) + 1)
            return false;
        // Subtracting 1 before the cast and again after the negation reaches the minimum without
        // overflow: 2147483648 becomes 2147483647, then -2147483647, then -2147483648. Zero is
        // handled apart because magnitude - 1 would wrap around.
        out = magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    } else {
        if (magnitude > static_cast<std::uint64_t>(max))
            return false;
        out = static_cast<std::int64_t>(magnitude);
    }
    return out >= min && out <= max;
}

const char* const kEntryNumberKeys[] = {"AG_VER", "AG_NUMSPAN"};
// validateContent keeps one sum per key in this order and adds the first two for the grand total,
// so a further key here would also have to be added there.
const char* const kEntryInt64Keys[] = {"AG_FILESIZE", "AG_ZIPSIZE"};
// The keys every entry must give a value: its numbers, its name and its
// paths (AG_ZIPNAME only when the file comes in volumes; AG_LASTNAME is
// only carried along).
const char* const kEntryNeededKeys[] = {"AG_VER",     "AG_FILENAME", "AG_FILESIZE",  "AG_FILECRC",
                                        "AG_NUMSPAN", "AG_ZIPSIZE",  "DEST_PATH",    "FILEINFO_PATH"};
// Header values the journal records.
const char* const kHeaderJournalKeys[] = {"UPDATE_VERSION"};

// Whether a value can be one field of a journal line: fields are separated
// by "|" and lines by line breaks, with no escaping.
bool isJournalField(const std::string& value)
{
    // parseLines splits only at "\r\n", so a lone "\r" or "\n" can still sit inside a value and
    // has to be looked for here.
    return value.find_first_of("|\r\n") == std::string::npos;
}

} // namespace

INFFileData& INFFileData::getInstance()
{
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads call at once.
    static INFFileData instance;
    return instance;
}

// mContent starts as an empty object and is never set to null afterwards, so the readers
// dereference it without a check.
INFFileData::INFFileData() : mContent(std::make_shared<const Content>()) {}

// Only the other object is locked, since nobody else can see this one yet. The content is shared
// through its pointer instead of being duplicated, which works because it is not changed after
// parsing. The mutex cannot be copied, so the new object has its own.
INFFileData::INFFileData(const INFFileData& other)
{
    std::shared_lock<std::shared_mutex> lock(other.mMutex);
    mVehicleInfo = other.mVehicleInfo;
    mContent = other.mContent;
    mVerFileVectorFlagOffsets = other.mVerFileVectorFlagOffsets;
    mDownloadSavePath = other.mDownloadSavePath;
}

INFFileData& INFFileData::operator=(const INFFileData& other)
{
    if (this == &other)
        return *this;
    // The copy takes and releases the other object's lock before this object's lock is taken. The
    // two are never held together, so two threads assigning a pair of objects to each other cannot
    // deadlock.
    INFFileData copy(other);
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mVehicleInfo = std::move(copy.mVehicleInfo);
    mContent = std::move(copy.mContent);
    mVerFileVectorFlagOffsets = std::move(copy.mVerFileVectorFlagOffsets);
    mDownloadSavePath = std::move(copy.mDownloadSavePath);
    return *this;
}

// --- parsing ---------------------------------------------------------------

std::string INFFileData::Content::Section::lastValue(std::string_view key) const
{
    // Searching from the end makes the last of several equal keys win: "AG_VER=1" followed by
    // "AG_VER=2" gives "2". The index runs one above the pair it reads, so the unsigned counter
    // never drops below begin. A missing key and an empty value both give an empty string.
    for (std::uint32_t i = end; i > begin; --i) {
        const Pair& pair = content->pairs[i - 1];
        if (content->key(pair) == key)
            return std::string(content->value(pair));
    }
    return std::string();
}

// Sections are told apart by position alone: 0 is the text before the first "[" line, 1 the
// header, 2 and up the entries. Keys and values are packed into content.bytes, and the pairs hold
// offsets into it. On failure content may be partly filled, and the caller has to drop it.
bool INFFileData::parseLines(const std::string& text, Content& content, std::string& error)
{
    using inflimits::kMaxValueBytes;
    // The offsets stored below are cast to 32 bits without a further check, so this limit is what
    // bounds them.
    if (text.size() > static_cast<std::size_t>(inflimits::kMaxDescriptionBytes)) {
        error = stringFormat("%zu bytes is more than a description holds (%lld)", text.size(),
                             static_cast<long long>(inflimits::kMaxDescriptionBytes));
        return false;
    }
    // Room for every key and value and a pair for every line: nothing grows
    // past what the text needs.
    const std::string_view all(text);
    // Counting starts at 1 for the text after the last "\r\n".
    std::size_t lines = 1;
    for (std::size_t at = all.find("\r\n"); at != std::string_view::npos; at = all.find("\r\n", at + 2))
        ++lines;
    content.bytes.reserve(text.size());
    content.pairs.reserve(lines);

    int section = 0;
    // With the mark left in place the first line would not begin with "[", the header section
    // would go uncounted, and the first entry would be taken for the header.
    std::size_t start = all.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
    // After the last line start is size + 2, which ends the loop. Text that ends in "\r\n" gives
    // one more, empty line, which is skipped for having no key.
    while (start <= all.size()) {
        std::size_t endOfLine = all.find("\r\n", start);
        if (endOfLine == std::string_view::npos)
            endOfLine = all.size();
        const std::string_view line = all.substr(start, endOfLine - start);
        start = endOfLine + 2;

        // Only the very first character counts: " #x" or " [x" after a blank is read as a key,
        // which toINFText makes use of.
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '[') {
            // The name in the brackets is not read, so "[FILE7]" right after the header section is
            // still entry 0.
            ++section;
            continue;
        }
        // A line without "=" becomes a key with an empty value. With several, the value ends at
        // the second one: "A=b=c" gives key "A" and value "b".
        const std::size_t firstEq = line.find('=');
        const std::string_view key = trimmedView(line.substr(0, firstEq));
        std::string_view value;
        if (firstEq != std::string_view::npos) {
            const std::size_t secondEq = line.find('=', firstEq + 1);
            value = trimmedView(line.substr(firstEq + 1, secondEq == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : secondEq - firstEq - 1));
        }
        if (key.empty() || section == 0)
            continue;
        if (key.size() > static_cast<std::size_t>(kMaxValueBytes) ||
            value.size() > static_cast<std::size_t>(kMaxValueBytes)) {
            error = stringFormat("section %d holds a key or value of more than %d bytes", section, kMaxValueBytes);
            return false;
        }
        if (section > 1) {
            // Section 2 is entry 0. The first key of a section opens its entry, so entryEnds must
            // by then hold exactly the entries before it. If section 2 has no keys and section 3
            // has one, entry is 1 while entryEnds is still empty, and the text is refused;
            // otherwise later entries would move to a wrong index. A section without keys at the
            // very end just adds no entry.
            const std::size_t entry = static_cast<std::size_t>(section - 2);
            if (content.entryEnds.size() == entry) {
                if (entry >= static_cast<std::size_t>(inflimits::kMaxEntries)) {
                    error = stringFormat("more than %d entries", inflimits::kMaxEntries);
                    return false;
                }
                // The new entry ends where it begins; its end moves on as each of its pairs is
                // stored below.
                content.entryEnds.push_back(static_cast<std::uint32_t>(content.pairs.size()));
            }
            if (entry >= content.entryEnds.size()) {
                error = stringFormat("section %d has no keys before a later section", section - 1);
                return false;
            }
        }
        Content::Pair pair;
        // Key and value lie back to back, so three offsets describe both. With 10 bytes already
        // stored, "AB=cd" gives key 10, value 12 and end 14.
        pair.key = static_cast<std::uint32_t>(content.bytes.size());
        content.bytes.append(key);
        pair.value = static_cast<std::uint32_t>(content.bytes.size());
        content.bytes.append(value);
        pair.end = static_cast<std::uint32_t>(content.bytes.size());
        content.pairs.push_back(pair);
        if (section == 1)
            content.headerEnd = static_cast<std::uint32_t>(content.pairs.size());
        else
            content.entryEnds.back() = static_cast<std::uint32_t>(content.pairs.size());
    }
    // Text with "\n" line ends alone is read as one single line, so the message names that cause
    // apart from a description that really lists no entries.
    if (content.entryEnds.empty()) {
        error = text.find("\r\n") == std::string::npos ? "no \"\\r\\n\" line ends: no entries" : "no entries";
        return false;
    }
    return true;
}

// Checks up front what the getters later rely on, since they answer a bad number with 0 and report
// nothing to their caller. The content is not yet in mContent, so the header and the vehicle name
// are handed on to expandIn. Entries are numbered from 0 in the messages, while toINFText labels
// them from 1.
bool INFFileData::validateContent(const Content& content, const std::string& vehicleName, std::string& error) const
{
    const Content::Section header = content.header();
    // Without them no file can be fetched nor the journal be written; a
    // header that lacks them is most likely read out of step.
    for (const char* key : {"ROOT_URL", "UPDATE_VERSION"}) {
        if (header.lastValue(key).empty()) {
            error = stringFormat("the header has no %s", key);
            return false;
        }
    }
    for (const char* key : kHeaderJournalKeys) {
        if (!isJournalField(header.lastValue(key))) {
            error = stringFormat("%s \"%s\" cannot go into the journal", key, header.lastValue(key).c_str());
            return false;
        }
    }
    // Sums of every entry's sizes, as the download and the copy total them.
    std::int64_t sums[std::size(kEntryInt64Keys)] = {};
    for (std::size_t k = 0; k < content.entryEnds.size(); ++k) {
        const Content::Section entry = content.entry(k);
        const int index = static_cast<int>(k);
        // A description cut short (or written wrongly) leaves an entry
        // without the values its file is fetched, checked and journalled
        // by: no number may be missing or empty, nor a name or path.
        for (const char* key : kEntryNeededKeys) {
            if (entry.lastValue(key).empty()) {
                error = stringFormat("entry %d has no %s", index, key);
                return false;
            }
        }
        for (const char* key : kEntryNumberKeys) {
            int number = 0;
            if (!readInt(entry.lastValue(key), number)) {
                error = stringFormat("entry %d: %s \"%s\" is not a number", index, key, entry.lastValue(key).c_str());
                return false;
            }
            // A negative span count stays readable: the download reports it
            // as a span-count error of its own.
            if (std::strcmp(key, "AG_NUMSPAN") == 0 && number > kMaxZipVolumes) {
                error = stringFormat("entry %d: AG_NUMSPAN %d is more volumes than a zip archive can have", index,
                                     number);
                return false;
            }
        }
        for (std::size_t i = 0; i < std::size(kEntryInt64Keys); ++i) {
            const char* key = kEntryInt64Keys[i];
            std::int64_t number = 0;
            if (!readInt64(entry.lastValue(key), number)) {
                error = stringFormat("entry %d: %s \"%s\" is not a number", index, key, entry.lastValue(key).c_str());
                return false;
            }
            // A negative size would lower the sums below and could hide that the other sizes do
            // not fit.
            if (number < 0) {
                error = stringFormat("entry %d: %s %lld is negative", index, key, static_cast<long long>(number));
                return false;
            }
            // The builtin returns true when the exact sum does not fit. As no size is negative the
            // sums never shrink, so the message names the first entry that goes over.
            if (__builtin_add_overflow(sums[i], number, &sums[i])) {
                error = stringFormat("entry %d: the %s of all entries do not fit a 64-bit size", index, key);
                return false;
            }
        }
        // The download counts plain files by AG_FILESIZE and packages by
        // AG_ZIPSIZE, the unzip their content: all of it together must fit.
        std::int64_t all = 0;
        // Two sums can fit one by one and still not together: 5000000000000000000 each is below
        // the 64-bit limit of about 9.22e18, their total of 1e19 is not.
        if (__builtin_add_overflow(sums[0], sums[1], &all)) {
            error = stringFormat("entry %d: the sizes of all entries do not fit a 64-bit size", index);
            return false;
        }
        for (const char* key : {"AG_FILENAME", "AG_FILECRC"}) {
            if (!isJournalField(entry.lastValue(key))) {
                error = stringFormat("entry %d: %s \"%s\" cannot go into the journal", index, key,
                                     entry.lastValue(key).c_str());
                return false;
            }
        }
        int spans = 0;
        // The result needs no check because the loop over kEntryNumberKeys has already accepted
        // this value. Zero or a negative count asks for no AG_ZIPNAME.
        readInt(entry.lastValue("AG_NUMSPAN"), spans);
        if (spans > 0 && entry.lastValue("AG_ZIPNAME").empty()) {
            error = stringFormat("entry %d is split into %d volumes but has no AG_ZIPNAME", index, spans);
            return false;
        }
        std::int64_t crc = 0;
        if (!readCrc(entry.lastValue("AG_FILECRC"), crc)) {
            error = stringFormat("entry %d: AG_FILECRC \"%s\" is not a CRC-32", index,
                                 entry.lastValue("AG_FILECRC").c_str());
            return false;
        }
        for (const char* key : {"AG_FILENAME", "AG_ZIPNAME"}) {
            const std::string name = entry.lastValue(key);
            if (!packagepath::checkedRelativePath(name)) {
                error = stringFormat("entry %d: %s \"%s\" leaves its folder", index, key, name.c_str());
                return false;
            }
        }
        // DEST_PATH and FILEINFO_PATH expand to "/inside/the/base/": the
        // framing separators are part of the form, the rest must stay inside.
        for (const char* key : {"DEST_PATH", "FILEINFO_PATH"}) {
            // With a header that has DESTDIR_MODEL and the vehicle name "car",
            // "\"$DESTDIR_MODEL$\map\"" expands to "/car/map/". Taking off one separator at each
            // end leaves "car/map", which is what gets checked.
            const std::string raw = entry.lastValue(key);
            std::string expanded = expandIn(raw, header, vehicleName);
            bool inside = true;
            if (!expanded.empty()) {
                // Joined by concatenation: without its leading "/" it would
                // name a sibling of the base (or another host).
                inside = expanded.front() == '/';
                expanded.erase(0, 1);
                if (!expanded.empty() && expanded.back() == '/')
                    expanded.pop_back();
            }
            if (!inside || !packagepath::checkedRelativePath(expanded) || !isJournalField(expanded)) {
                error = stringFormat("entry %d: %s \"%s\" leaves its folder", index, key, raw.c_str());
                return false;
            }
        }
        const std::string dest = entry.lastValue("DEST_PATH");
        // getDestPath cuts the sub-path out by position and does not go through expandIn, so that
        // form is checked separately. The cut is the same: 16 characters in front and the closing
        // quote. Testing the size first keeps the subtraction from wrapping around.
        std::string subPath = dest.size() > 17 ? dest.substr(16, dest.size() - 17) : std::string();
        if (!subPath.empty() && (subPath.front() == '\\' || subPath.front() == '/'))
            subPath.erase(0, 1);
        if (!packagepath::checkedRelativePath(subPath)) {
            error = stringFormat("entry %d: DEST_PATH \"%s\" leaves its folder", index, dest.c_str());
            return false;
        }
    }
    return true;
}

// Works on an object of its own and changes no member, so it runs without the lock while readers
// go on with the current content. A null result comes with the reason in error.
INFFileData::ContentPtr INFFileData::parseContent(const std::string& text, const std::string& vehicleName,
                                                  std::string& error) const
{
    auto content = std::make_shared<Content>();
    if (!parseLines(text, *content, error) || !validateContent(*content, vehicleName, error))
        return nullptr;
    return content;
}

// The old content is dropped first, so after any failure there are no entries, while the vehicle
// information stays as it was. Readers in other threads can see the empty content while the new
// text is being parsed.
bool INFFileData::parseINFText(const std::string& text, const VehicleInfo& vehicle)
{
    LOG_PRINT(LOG_DEBUG, "parsing a description of %zu bytes: [%s]", text.size(), text.c_str());
    clearINFData();
    if (text.empty())
        return false;

    // Cut in the same way as in vehicleNameLocked, so the name checked here is the one used later.
    // "car.v2.zip" gives "car.v2", and a name without a dot stays whole.
    const std::string name = vehicle.commonInfoName.substr(0, vehicle.commonInfoName.rfind('.'));
    if (!packagepath::isPlainName(name)) {
        LOG_PRINT(LOG_ERROR, "INF refused: vehicle name \"%s\" is not a plain name", name.c_str());
        return false;
    }
    // Only the part before the first "|" has to be a journal field: "1.2|3" is tested as "1.2".
    // Testing the whole value would refuse it for its separator.
    const std::string sw = vehicle.swVersion.substr(0, vehicle.swVersion.find('|'));
    for (const std::string* field : {&name, &sw, &vehicle.brand, &vehicle.m_code}) {
        if (!isJournalField(*field)) {
            LOG_PRINT(LOG_ERROR, "INF refused: vehicle value \"%s\" cannot go into the journal", field->c_str());
            return false;
        }
    }
    std::string error;
    ContentPtr content = parseContent(text, name, error);
    if (!content) {
        LOG_PRINT(LOG_ERROR, "INF refused: %s", error.c_str());
        return false;
    }
    // Content and vehicle change under one lock, so no reader can combine the new entries with the
    // former vehicle.
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mContent = std::move(content);
    mVehicleInfo = vehicle;
    return true;
}

// Adds the AG_FILESIZE of the entries to total: 100 with entries of 20 and 30 becomes 150. On
// failure total keeps its value, but the former content is gone. On success the dealer's entries
// take the place of the current ones, and the vehicle is left alone.
bool INFFileData::parseDealerINFText(const std::string& text, std::int64_t& total)
{
    clearINFData();
    if (text.empty())
        return false;
    // The dealer INF is only totalled; its paths are checked as they would
    // expand for a vehicle folder.
    std::string name = getVehicleName();
    if (!packagepath::isPlainName(name))
        name = "vehicle";
    std::string error;
    ContentPtr content = parseContent(text, name, error);
    if (!content) {
        LOG_PRINT(LOG_ERROR, "dealer INF refused: %s", error.c_str());
        return false;
    }
    // Every size is checked to be 0 or more and their sum to fit; the total
    // the caller brings may still be too large to take them.
    std::int64_t sum = total;
    for (std::size_t k = 0; k < content->entryEnds.size(); ++k) {
        std::int64_t size = 0;
        // validateContent has already read this same value, so the result is not checked again.
        readInt64(content->entry(k).lastValue("AG_FILESIZE"), size);
        if (__builtin_add_overflow(sum, size, &sum)) {
            LOG_PRINT(LOG_ERROR, "dealer INF refused: the total size does not fit");
            return false;
        }
    }
    // Taken only now because getVehicleName above locks the same mutex, which a thread must not
    // lock twice.
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mContent = std::move(content);
    total = sum;
    return true;
}

// Puts a new empty object in place instead of emptying the old one, which copies of this object
// may still share. Vehicle, save path and flag offsets stay.
void INFFileData::clearINFData()
{
    auto empty = std::make_shared<const Content>();
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mContent = std::move(empty);
}

// Writes the pairs in a form that parseLines reads. Comments, section names and text before the
// first section are not stored and so do not come back. Repeated keys keep their order, so the
// last one still wins.
std::string INFFileData::toINFText() const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    const Content& content = *mContent;
    std::string text = "[HEADER]\r\n";
    const auto addLines = [&text, &content](const Content::Section& section) {
        for (std::uint32_t i = section.begin; i < section.end; ++i) {
            // parseLines stores no empty key, so front() below has a character to read.
            const std::string_view key = content.key(content.pairs[i]);
            // A key read after blanks may begin like a section or a
            // comment line; the blank keeps it a key (keys are trimmed).
            if (key.front() == '[' || key.front() == '#')
                text += ' ';
            text.append(key).append("=").append(content.value(content.pairs[i])).append("\r\n");
        }
    };
    addLines(content.header());
    for (std::size_t k = 0; k < content.entryEnds.size(); ++k) {
        text += "[FILE" + std::to_string(k + 1) + "]\r\n";
        addLines(content.entry(k));
    }
    return text;
}

// --- numbers -----------------------------------------------------------------

std::string INFFileData::filterNumber(const std::string& value)
{
    // An empty value counts as 0, so a missing number has to be noticed before this, as
    // validateContent does with kEntryNeededKeys. Other text is reduced to digits and "-": "1,234
    // KB" becomes "1234", and "abc" becomes an empty string, which the parse functions refuse.
    if (value.empty())
        return "0";
    std::string digits;
    for (char c : value)
        if ((c >= '0' && c <= '9') || c == '-')
            digits += c;
    return digits;
}

// Expects text from filterNumber. "12-3" gives 12, while "--5" fails because no digit follows the
// first "-". On failure out is left as it was.
bool INFFileData::parseInt(const std::string& filtered, int& out)
{
    std::int64_t value = 0;
    if (!leadingSigned(filtered, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// Differs from parseInt once the text starts with "-": every "-" is then dropped before reading,
// so "-1-2" gives -12 here and -1 there. Without a leading "-" both stop at the next one, and
// "1-2" gives 1.
bool INFFileData::parseInt64(const std::string& filtered, std::int64_t& out)
{
    if (!filtered.empty() && filtered[0] == '-') {
        std::string rest;
        for (char c : filtered)
            if (c != '-')
                rest += c;
        std::uint64_t magnitude = 0;
        // Limiting the magnitude to the 64-bit maximum keeps the negation below from overflowing;
        // the 64-bit minimum itself is therefore refused.
        if (!leadingDigits(rest, magnitude) || magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        out = -static_cast<std::int64_t>(magnitude);
        return true;
    }
    return leadingSigned(filtered, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                         out);
}

// Takes a CRC written as a signed or as an unsigned 32-bit number, so from -2147483648 to
// 4294967295. The result is narrowed to signed 32 bits and may be negative, so a value to compare
// with it must be in the same form.
bool INFFileData::parseCrc(const std::string& filtered, std::int64_t& out)
{
    std::int64_t value = 0;
    if (!leadingSigned(filtered, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max(),
                       value))
        return false;
    out = static_cast<std::int32_t>(crc32OfInfValue(value));
    return true;
}

// --- accessors ---------------------------------------------------------------

std::string INFFileData::headerValueLocked(const std::string& key) const
{
    // Takes no lock itself: the caller holds mMutex, and locking it again in the same thread is
    // not allowed.
    return mContent->header().lastValue(key);
}

// An index outside the entries is logged under the caller's tag and gives an empty string, the
// same answer as for a key that the entry lacks.
std::string INFFileData::entryValueLocked(int index, const std::string& key, const char* tag) const
{
    if (index < 0 || index >= mContent->entryCount()) {
        logPrint(LOG_ERROR, tag, "entry %d of %d does not exist (%s)", index, mContent->entryCount(), key.c_str());
        return std::string();
    }
    return mContent->entry(static_cast<std::size_t>(index)).lastValue(key);
}

// A number that cannot be read gives 0, which the caller cannot tell from a real 0.
std::int64_t INFFileData::entryInt64Locked(int index, const std::string& key, const char* tag) const
{
    std::int64_t value = 0;
    return readInt64(entryValueLocked(index, key, tag), value) ? value : 0;
}

int INFFileData::entryIntLocked(int index, const std::string& key, const char* tag) const
{
    int value = 0;
    return readInt(entryValueLocked(index, key, tag), value) ? value : 0;
}

std::int64_t INFFileData::entryCrcLocked(int index, const char* tag) const
{
    std::int64_t value = 0;
    return readCrc(entryValueLocked(index, "AG_FILECRC", tag), value) ? value : 0;
}

// The getters lock one call at a time. If another thread parses in between, an index below this
// count may no longer exist, and the getter then logs it and returns an empty string or 0.
int INFFileData::getEntryCount() const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return mContent->entryCount();
}

std::string INFFileData::getHeaderValue(const std::string& key) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return headerValueLocked(key);
}

std::string INFFileData::getEntryValue(int index, const std::string& key) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryValueLocked(index, key, LOG_TAG_HERE());
}

std::string INFFileData::getRootUrl() const { return getHeaderValue("ROOT_URL"); }
std::string INFFileData::getUpdateVersion() const { return getHeaderValue("UPDATE_VERSION"); }

int INFFileData::getAgVer(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryIntLocked(index, "AG_VER", LOG_TAG_HERE());
}

std::string INFFileData::getAgFileName(int index) const { return getEntryValue(index, "AG_FILENAME"); }

std::int64_t INFFileData::getAgFileSize(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryInt64Locked(index, "AG_FILESIZE", LOG_TAG_HERE());
}

std::int64_t INFFileData::getAgFileCrc(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryCrcLocked(index, LOG_TAG_HERE());
}

// The CRC as the INF spells it; getAgFileCrc gives the same value as a number.
std::string INFFileData::getAgFileCrcText(int index) const { return getEntryValue(index, "AG_FILECRC"); }

int INFFileData::getAgNumSpan(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryIntLocked(index, "AG_NUMSPAN", LOG_TAG_HERE());
}

std::string INFFileData::getAgZipName(int index) const { return getEntryValue(index, "AG_ZIPNAME"); }
std::string INFFileData::getAgLastName(int index) const { return getEntryValue(index, "AG_LASTNAME"); }

std::int64_t INFFileData::getAgZipSize(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return entryInt64Locked(index, "AG_ZIPSIZE", LOG_TAG_HERE());
}

std::string INFFileData::getDestPathRaw(int index) const { return getEntryValue(index, "DEST_PATH"); }

std::string INFFileData::getDestPath(int index) const
{
    // "\"$DESTDIR_MODEL$" (16 characters), the sub-path, the closing quote.
    std::string raw = getDestPathRaw(index);
    // Shorter text cannot hold the frame, and raw.size() - 17 would wrap around.
    // "\"$DESTDIR_MODEL$\map\eu\"" has 24 characters, so 7 are taken from position 16 and the
    // result is "/map/eu".
    if (raw.size() < 17)
        return std::string();
    std::string path = raw.substr(16, raw.size() - 17);
    replaceEvery(path, '\\', '/');
    return path;
}

std::string INFFileData::getFileInfoPath(int index) const { return getEntryValue(index, "FILEINFO_PATH"); }

// The fields are read under one lock and so belong to the same content; separate getter calls
// could mix two descriptions. The Locked helpers are used because the public getters would lock
// again.
INFFileInfo INFFileData::getINFFileInfo(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    const char* tag = LOG_TAG_HERE();
    INFFileInfo info;
    info.index = index;
    info.agFileCrc = entryCrcLocked(index, tag);
    info.agFileName = entryValueLocked(index, "AG_FILENAME", tag);
    info.agLastName = entryValueLocked(index, "AG_LASTNAME", tag);
    info.agNumSpan = entryIntLocked(index, "AG_NUMSPAN", tag);
    info.agZipName = entryValueLocked(index, "AG_ZIPNAME", tag);
    info.agZipSize = entryInt64Locked(index, "AG_ZIPSIZE", tag);
    info.agFileSize = entryInt64Locked(index, "AG_FILESIZE", tag);
    return info;
}

std::string INFFileData::getEntrySummary(int index) const
{
    const INFFileInfo info = getINFFileInfo(index);
    std::ostringstream text;
    // Divides by 1024 * 1024, so 1572864 bytes show as 1.5.
    text << "agZipName: " << info.agZipName << " agFileName: " << info.agFileName
         << " agZipSize_mb: " << static_cast<double>(info.agZipSize) / 1048576.0
         << " agFileSize_mb: " << static_cast<double>(info.agFileSize) / 1048576.0;
    return text.str();
}

// Cuts at the last dot, so a name that starts with its only dot gives an empty string.
std::string INFFileData::vehicleNameLocked() const
{
    const std::string& name = mVehicleInfo.commonInfoName;
    return name.substr(0, name.rfind('.'));
}

std::string INFFileData::getVehicleName() const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return vehicleNameLocked();
}

VehicleInfo INFFileData::getVehicleInfo() const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return mVehicleInfo;
}

// Splits the text at "$" and replaces a piece that equals a header key by that key's value. Text
// between two "$" and text outside them are treated alike. Header and vehicle name are parameters
// so that validateContent can expand paths of content that is not yet in use.
std::string INFFileData::expandIn(const std::string& text, const Content::Section& header,
                                  const std::string& vehicleName)
{
    const std::string trimmedText = trimmed(text, " ");
    // Text without "$" is returned at once, with its quotes and backslashes unchanged.
    if (trimmedText.find('$') == std::string::npos)
        return trimmedText;
    std::string result;
    std::size_t start = 0;
    while (start <= trimmedText.size()) {
        std::size_t end = trimmedText.find('$', start);
        if (end == std::string::npos)
            end = trimmedText.size();
        std::string piece = trimmedText.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        // The first pair with this key counts here, while lastValue takes the last.
        for (std::uint32_t i = header.begin; i < header.end; ++i) {
            const Content::Pair& pair = header.content->pairs[i];
            if (header.content->key(pair) == piece) {
                // DESTDIR_MODEL stands for the vehicle name, but only if the header has such a
                // key; the value given there is ignored. Quotes around a value are taken off
                // first, or they would turn into extra "/" below. The inserted value is not
                // searched for "$" again.
                piece = trimmed(piece == "DESTDIR_MODEL" ? vehicleName : std::string(header.content->value(pair)),
                                "\"");
                break;
            }
        }
        replaceEvery(piece, '\\', '/');
        // The quotes that frame a path become its outer separators: "\"", "DESTDIR_MODEL" and
        // "\map\"" turn into "/", "car" and "/map/", which join to "/car/map/".
        replaceEvery(piece, '"', '/');
        result += piece;
    }
    return result;
}

// The leading and trailing "/" of a framed path matter to callers that join by concatenation, as
// deleteZippedFiles does with the save path in front and the file name behind.
std::string INFFileData::expandPathVariables(const std::string& text) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return expandIn(text, mContent->header(), vehicleNameLocked());
}

std::string INFFileData::verFileDestinationLocked(int index) const
{
    std::string path = expandIn(entryValueLocked(index, "DEST_PATH", LOG_TAG_HERE()),
                                mContent->header(), vehicleNameLocked());
    // Drops the outer separators, so "/car/map/" becomes "car/map" and, after the next line,
    // "car\map". That is the form verifyCopiedFiles takes apart: the vehicle name first, then the
    // folder below it. Fewer than two characters give an empty string.
    path = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string();
    replaceEvery(path, '/', '\\');
    return path;
}

std::string INFFileData::getVerFileDestination(int index) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return verFileDestinationLocked(index);
}

// Changes the vehicle alone. The entries stay, and paths with DESTDIR_MODEL expand to the new name
// from the next call on.
void INFFileData::setVehicleInfo(const VehicleInfo& vehicle)
{
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mVehicleInfo = vehicle;
}

// Stored as given, with no separator added: deleteZippedFiles puts the expanded DEST_PATH, which
// brings its own "/", directly behind it.
void INFFileData::setDownloadSavePath(const std::string& path)
{
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mDownloadSavePath = path;
}

std::string INFFileData::getDownloadSavePath() const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return mDownloadSavePath;
}

// Formats in the manner of printf, so the arguments must match the format exactly: strings go in
// through c_str() and 64-bit numbers are cast to long long for "%lld".
std::string INFFileData::stringFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = textconv::formatStringV(format, args);
    va_end(args);
    return text;
}
