/*
 * Checks the codecs and ciphers of aesutils against fixed answers: published AES-CBC vectors,
 * known base64 and hex texts, and cipher texts computed outside the program. The raw functions
 * take key and IV as arguments, while PlainText and EncryptedText choose a scheme by type number
 * and lean on the deployment values, which are shared by the whole process. The fixture reloads
 * those values before each test, so a test may clear or change them. Failures show up as
 * exceptions in some calls and as empty text in others, and the tests pin down which.
 */
#include "foundation/crypto/aesutils.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/crypto/support/DeploymentKeys.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace aesutils;

namespace {

Bytes hex(const std::string& s) { return hexDecode(s); }
// Writes two lower-case digits per byte, high half first, so 0xa5 becomes "a5". Expected texts in
// this file must be lower case to compare equal.
std::string toHex(const Bytes& b)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// The deployment values outlive a test, and two tests below alter them, so each test starts from a
// fresh load.
class AesUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing comes first because loading only sets the values named in the XML; one added by
        // an earlier test would otherwise stay.
        deployment::clear();
        cryptotest::loadRepositoryDeployment();
    }
};

// NIST SP 800-38A, F.2.1 and F.2.5: four blocks under CBC. Our routine pads,
// so a fifth block (the encrypted padding block) follows the vector.
const char kNistPlain[] = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char kNistIv[] = "000102030405060708090a0b0c0d0e0f";

TEST_F(AesUtilsTest, Aes128CbcMatchesNistVector)
{
    const Bytes out = encryptAes128Cbc(hex(kNistPlain), hex("2b7e151628aed2a6abf7158809cf4f3c"), hex(kNistIv));
    // 64 bytes are already whole blocks, so padding adds a full one: 64 + 16 = 80.
    ASSERT_EQ(out.size(), 80u);
    // Only the first 64 bytes belong to the vector; the padding block has no published value here.
    EXPECT_EQ(toHex(Bytes(out.begin(), out.begin() + 64)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    // Decryption gets all 80 bytes, as it needs the last block to find and strip the padding.
    EXPECT_EQ(decryptAes128Cbc(out, hex("2b7e151628aed2a6abf7158809cf4f3c"), hex(kNistIv)), hex(kNistPlain));
}

TEST_F(AesUtilsTest, Aes256CbcMatchesNistVector)
{
    const Bytes key = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes out = encryptAes256Cbc(hex(kNistPlain), key, hex(kNistIv));
    ASSERT_EQ(out.size(), 80u);
    EXPECT_EQ(toHex(Bytes(out.begin(), out.begin() + 64)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    EXPECT_EQ(decryptAes256Cbc(out, key, hex(kNistIv)), hex(kNistPlain));
}

TEST_F(AesUtilsTest, PaddingAddsOneToSixteenBytes)
{
    const Bytes key(32, 7);
    const Bytes iv(16, 9);
    // The lengths lie on both sides of the block borders: 15 bytes give 16, 16 give 32, 31 give 32
    // and 32 give 48. Without the extra block at 16 and 32, the decryptor could not tell padding
    // from data.
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
        const Bytes plain(n, 'x');
        const Bytes out = encryptAes256Cbc(plain, key, iv);
        EXPECT_EQ(out.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(decryptAes256Cbc(out, key, iv), plain) << n;
    }
}

TEST_F(AesUtilsTest, KeyAndIvSizesAreChecked)
{
    try {
        // FAIL() is reached only if nothing was thrown; it returns from the test and does not
        // throw, so the catch below cannot swallow it.
        encryptAes256Cbc({}, Bytes(16), Bytes(16));
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "expected encryption key size to be 32 bytes, but instead found key to be 16 bytes");
    }
    try {
        // The key has the right size here, so the error can only come from the 8-byte IV.
        encryptAes128Cbc({}, Bytes(16), Bytes(8));
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "expected iv size to be 16 bytes, but instead found iv to be 8 bytes");
    }
}

TEST_F(AesUtilsTest, HexDecoding)
{
    // Digits of both cases are accepted, even mixed within one byte.
    EXPECT_EQ(hexDecode("00ffA5"), (Bytes{0x00, 0xff, 0xa5}));
    EXPECT_TRUE(hexDecode("").empty());
    try {
        hexDecode("abc");
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "string has an odd length of 3 bytes");
    }
    // All of these have an even length, so they get past the length check and fail on their
    // characters. A number parser such as strtol would take "-1" or "0x" without complaint.
    for (const char* bad : {"0g", "  ", "-1", "0x"}) {
        try {
            hexDecode(bad);
            FAIL() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "string contains non-hex characters");
        }
    }
}

TEST_F(AesUtilsTest, Base64KnownValuesBothAlphabets)
{
    struct Case {
        std::string plain, standard, url;
    };
    // The url form swaps "+" for "-", "/" for "_" and the padding "=" for ".". The last row needs
    // both special digits: fb ff fe splits into the six-bit values 62, 63, 63, 62, giving "+//+"
    // or "-__-".
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg.."},
        {"fo", "Zm8=", "Zm8."},
        {"foo", "Zm9v", "Zm9v"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"\xfb\xff\xfe", "+//+", "-__-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.standard);
        EXPECT_EQ(base64Encode(c.plain, true), c.url);
        const Bytes want(c.plain.begin(), c.plain.end());
        // The decoder is not told which alphabet it gets; both forms must decode with the same
        // call.
        EXPECT_EQ(base64Decode(c.standard), want) << c.standard;
        EXPECT_EQ(base64Decode(c.url), want) << c.url;
    }
    // The second argument lets line feeds pass; the same text without it is refused in the next
    // test.
    EXPECT_EQ(base64Decode("Zm9v\nYmFy", true), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST_F(AesUtilsTest, MalformedBase64IsRefused)
{
    // The list mixes wrong lengths with texts of a correct length that fail only on a character or
    // on misplaced padding. The last entry is four bytes long in UTF-8, so its length alone does
    // not give it away.
    for (const char* bad : {"Zm9", "Zm9v\nYmFy", "Zm 9", "Zg=a", "=Zm9", "Zg==Zg==", "Z===", "Zm9v*A==", "\xc3\xa4\xc3\xa4"}) {
        try {
            base64Decode(bad);
            FAIL() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Input is not valid base64-encoded data.") << bad;
        }
    }
}

// Inputs at the edges of both codecs: what each decodes to, or that it is
// refused ("!" for a thrown error).
TEST_F(AesUtilsTest, OddInputsDecodeAsBefore)
{
    // "QR==" holds the values 16 and 17, that is 010000 010001: the first eight bits are 0x41 and
    // the remaining 0001 is dropped. The row with an embedded NUL passes its length explicitly,
    // since the string would otherwise end at "Zm".
    const struct {
        std::string text;
        std::string hex; // of the decoded bytes, or "!"
    } base64[] = {
        {"", ""},
        {"QR==", "41"},          // unused bits set: ignored
        {"QUI=", "4142"},
        {"Zg=.", "66"},          // both paddings in one quad
        {"Zm-_", "666fbf"},      // url digits
        {"Zm+_", "666fbf"},      // both alphabets in one quad
        {"////", "ffffff"},
        {"AAAA", "000000"},
        {"Zm9vYg==", "666f6f62"},
        {"Zm9vYg", "!"},         // unpadded
        {"Zm9vY===", "!"},       // three padding characters
        {"====", "!"},
        {"Zm9=Yg==", "!"},       // padding before the last quad
        {"Zg==\n", "!"},         // a line break is a character here
        {std::string("Zm\0v", 4), "!"},
        {"Zm9v\r", "!"},
        {"Zm\x80v", "!"},
    };
    for (const auto& c : base64) {
        std::string got;
        try {
            got = toHex(base64Decode(c.text));
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Input is not valid base64-encoded data.");
            got = "!";
        }
        EXPECT_EQ(got, c.hex) << c.text;
    }
    // The line feeds are skipped both inside the quad and after it, leaving "Zg==".
    EXPECT_EQ(toHex(base64Decode("Zg\n==\n", true)), "66");
    // Only the line feed is skipped; a carriage return is refused even with the flag set.
    EXPECT_THROW(base64Decode("Zg\r\n==", true), std::runtime_error);

    // ":" directly follows "9" in ASCII and so tests the upper end of the digit range. In the
    // second NUL row the literal is split because "\00" would be read as one octal escape.
    const struct {
        std::string text;
        std::string hex; // of the bytes, "odd" or "bad" for the two errors
    } hexes[] = {
        {"aBcD", "abcd"},
        {"0", "odd"},
        {"000", "odd"},
        {"0G", "bad"},
        {" 0", "bad"},
        {"+1", "bad"},
        {"0x1f", "bad"},
        {":0", "bad"},
        {std::string("0\0", 2), "bad"},
        {std::string("\0" "0", 2), "bad"},
        {"\xff\xff", "bad"},
    };
    for (const auto& c : hexes) {
        std::string got;
        try {
            got = toHex(hexDecode(c.text));
        } catch (const std::length_error&) {
            got = "odd";
        } catch (const std::invalid_argument&) {
            got = "bad";
        }
        EXPECT_EQ(got, c.hex) << c.text;
    }
}

TEST_F(AesUtilsTest, KnownCipherTextsOfTheShippedKeys)
{
    // Computed independently with "openssl enc" from the configInfo.xml values.
    EXPECT_EQ(PlainText("abc").encrypt(1).text(), "7RzS7rDIERRU1nE59T+Exg==");
    // 17 characters fill two blocks, so the cipher has 32 bytes and its base64 text 44 characters.
    EXPECT_EQ(PlainText("hello@example.com").encrypt(2).text(), "CDbMnHg1YCOUy2JEqIkM4ZiXorNxFquvy5I2zjR9LDE=");
    // Even empty text yields one block of padding: 16 bytes, or 24 characters of base64.
    EXPECT_EQ(PlainText("").encrypt(2).text(), "Cxk7CRQHFYLOGEsB35vlZw==");
    EXPECT_EQ(PlainText("").encrypt(2).text().size(), 24u);
    EXPECT_EQ(PlainText("KMHXX00XXXX000000").encrypt(4).text(), "eys/NcpJQQqSDu0WMOhxjczMISREfC+oFwbSeISeu80=");
    // The star marks a text of type 3 as encrypted; decryption relies on it to tell such texts
    // from plain base64.
    EXPECT_EQ(PlainText("Secret#1").encrypt(3).text(), "*sK7DZmAytKvZnQbdmG06ZQ==");
    EXPECT_EQ(PlainText("Secret#1").encrypt(0).text(), "U2VjcmV0IzE=");
}

TEST_F(AesUtilsTest, EveryTypeRoundTrips)
{
    // The 15 and 16 byte texts sit at the block border, where a padding or terminator mistake
    // would show. The UTF-8 text checks that bytes above 127 come back unchanged.
    const std::string texts[] = {"", "a", "exactly15bytes!", "exactly16bytes!!", "p\xc3\xa4sswörd & \"quotes\" \\ 🚗",
                                 std::string(1000, 'z')};
    for (int type = 0; type <= 4; ++type) {
        for (const std::string& t : texts) {
            const EncryptedText e = PlainText(t).encrypt(type);
            EXPECT_EQ(e.type(), type);
            EXPECT_EQ(e.decrypt(), t) << "type " << type << " text " << t;
        }
    }
}

TEST_F(AesUtilsTest, SavedTypeLengthsAndEmptyText)
{
    // The saved type keeps empty text empty, unlike type 2, which turns it into a padding block.
    EXPECT_EQ(PlainText::encryptAsCbc256(""), "");
    EXPECT_EQ(EncryptedText::decryptAsCbc256(""), "");
    // 15 bytes + terminator = 16 -> 32 cipher bytes; 16 bytes -> 32 as well.
    EXPECT_EQ(base64Decode(PlainText::encryptAsCbc256(std::string(15, 'a')).substr(1)).size(), 32u);
    // substr(1) drops the star, which is not base64. With the terminator, 16 bytes become 17 and
    // still fit 32 cipher bytes.
    EXPECT_EQ(base64Decode(PlainText::encryptAsCbc256(std::string(16, 'a')).substr(1)).size(), 32u);
    // 14 + 1 = 15 leaves one byte for padding, so this is the longest text that fits one block.
    EXPECT_EQ(base64Decode(PlainText::encryptAsCbc256(std::string(14, 'a')).substr(1)).size(), 16u);
}

TEST_F(AesUtilsTest, SavedTypeWithoutStarIsPlainBase64)
{
    // Without a star the text is only decoded, so no key takes part; this is the same text that
    // type 0 produces.
    EXPECT_EQ(EncryptedText::decryptAsCbc256("U2VjcmV0IzE="), "Secret#1");
    EXPECT_EQ(EncryptedText("U2VjcmV0IzE=", 3).decrypt(), "Secret#1");
}

TEST_F(AesUtilsTest, MalformedSavedCipherGivesEmptyTextAndLogs)
{
    const QString dir = QString::fromStdString(testsupport::makeTempDir("log"));
    // A fresh log folder makes sure that the count below sees only entries written from here on.
    setLogDirPath(dir);
    // 8 bytes: not a multiple of the block size.
    EXPECT_EQ(EncryptedText::decryptAsCbc256("*" + base64Encode(std::string(8, 'x'))), "");
    // One whole block that is not a valid padded cipher of this key.
    EXPECT_EQ(EncryptedText::decryptAsCbc256("*" + base64Encode(std::string(16, 'x'))), "");
    // "*" alone decodes to nothing, which does not decrypt.
    EXPECT_EQ(EncryptedText::decryptAsCbc256("*"), "");
    // Bad base64 after the star is passed on as the base64 error.
    EXPECT_THROW(EncryptedText::decryptAsCbc256("*abc"), std::runtime_error);
    // Type 0 has no cipher step, so a base64 error is its only failure and reaches the caller.
    EXPECT_THROW(EncryptedText("%%%%", 0).decrypt(), std::runtime_error);

    // The entries must be on disk before the files are read back.
    flushLog();
    QString all;
    for (const QString& f : QDir(dir).entryList({"*.log"}, QDir::Files)) {
        QFile file(dir + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        all += QString::fromUtf8(file.readAll());
    }
    // One entry is expected for each of the three failed decryptions above; the base64 errors are
    // not counted.
    EXPECT_GE(all.count("EncryptedText::decryptAsCbc256 Failed to decrypt cipher text"), 3) << all.toStdString();
}

TEST_F(AesUtilsTest, MalformedCipherOfOtherTypesGivesEmptyText)
{
    // The first input is a whole block that fails only on its padding, so the result hangs on the
    // loaded keys; the 7 and 17 byte inputs fail on length whatever the key is.
    EXPECT_EQ(EncryptedText(base64Encode(std::string(16, 'x')), 2).decrypt(), "");
    EXPECT_EQ(EncryptedText(base64Encode(std::string(7, 'x')), 4).decrypt(), "");
    EXPECT_EQ(EncryptedText(base64Encode(std::string(17, 'x')), 1).decrypt(), "");
}

TEST_F(AesUtilsTest, OtherTypesGiveEmptyText)
{
    // An unknown type is no error: the text comes back empty while the object keeps the type it
    // was given.
    EXPECT_EQ(PlainText("abc").encrypt(5).text(), "");
    EXPECT_EQ(PlainText("abc").encrypt(-1).type(), -1);
    // "YWJj" is valid base64 for "abc", so the empty result shows that an unknown type does not
    // fall back to plain decoding.
    EXPECT_EQ(EncryptedText("YWJj", 9).decrypt(), "");
}

TEST_F(AesUtilsTest, WithoutDeploymentKeysNothingIsEncryptedWithAGuessedKey)
{
    // Undoes the load done by SetUp, leaving no key material at all.
    deployment::clear();
    EXPECT_EQ(PlainText("Secret#1").encrypt(3).text(), "");
    EXPECT_EQ(EncryptedText::decryptAsCbc256("*sK7DZmAytKvZnQbdmG06ZQ=="), "");
    // Types 1 and 2 throw where type 3 returns empty text, so callers must be ready for both.
    EXPECT_THROW(PlainText("abc").encrypt(2), std::length_error);
    EXPECT_THROW(PlainText("abc").encrypt(1), std::length_error);
    // base64 needs no key.
    EXPECT_EQ(PlainText("abc").encrypt(0).text(), "YWJj");
}

TEST_F(AesUtilsTest, SavedTypeIsDistinctPerKey)
{
    const std::string before = PlainText("Secret#1").encrypt(3).text();
    // Changing one value must affect the very next call, so a key derived earlier may not be kept.
    deployment::setValue("AesType3WordB", "mosquitoes");
    const std::string after = PlainText("Secret#1").encrypt(3).text();
    EXPECT_NE(before, after);
    EXPECT_EQ(EncryptedText(after, 3).decrypt(), "Secret#1");
    // The old text no longer decrypts once the value has changed, and yields empty text instead of
    // garbage.
    EXPECT_EQ(EncryptedText(before, 3).decrypt(), "");
}

} // namespace
