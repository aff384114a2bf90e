#include "text/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

using util::base64_decode;
using util::base64_encode;

std::string encode(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<unsigned int>(bytes.size()));
}

std::string opensslEncode(const std::vector<unsigned char>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

// EVP_DecodeBlock keeps the zero bytes that the padding stands for; they are dropped here.
std::vector<unsigned char> opensslDecode(const std::string& text) {
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    const int written =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0) {
        return {};
    }
    std::size_t size = static_cast<std::size_t>(written);
    for (auto pad = text.rbegin(); pad != text.rend() && *pad == '='; ++pad) {
        --size;
    }
    bytes.resize(size);
    return bytes;
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text);
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
    }
    EXPECT_EQ(base64_encode(nullptr, 0), "");
}

TEST(Base64, AgreesWithOpensslOnRandomInputsOfEveryLengthUpTo300) {
    std::mt19937 generator(4648);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        std::vector<unsigned char> bytes(length);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(byte(generator));
        }
        const std::string text = base64_encode(bytes.data(), static_cast<unsigned int>(length));
        ASSERT_EQ(text, opensslEncode(bytes));
        const std::string decoded = base64_decode(text);
        ASSERT_EQ(std::vector<unsigned char>(decoded.begin(), decoded.end()), opensslDecode(text));
        ASSERT_EQ(std::vector<unsigned char>(decoded.begin(), decoded.end()), bytes);
    }
}

TEST(Base64, DecoderReadsOnlyTheLeadingBase64Part) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YWI", "ab"},  // padding is optional
        {"YQ", "a"},
        {"YQ=x", "a"},  // reading stops at the first '='
        {"YWJj=YWJj", "abc"},
        {"Y", ""},  // a single character carries no whole byte
        {"YWJjY", "abc"},
        {"=YWJj", ""},
        {" YWJj", ""},
        {"YWJj\nYWJj", "abc"},  // a line break ends the text
        {"YWJjYW\r\n", "abca"},
        {"YW-J", "a"},  // the URL-safe alphabet is not read
        {"YW_J", "a"},
        {std::string("YWJj\0YWJj", 9), "abc"},
        {"YWJj\xC3\xA9YWJj", "abc"},
        {"YR==", "a"},  // bits of the last character that carry no data are not tested
        {"YWK=", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64_decode(c.text), c.bytes) << '"' << c.text << '"';
    }
}

TEST(Base64, DecoderAcceptsExactlyLettersDigitsPlusAndSlash) {
    for (int b = 0; b < 256; ++b) {
        const char ch = static_cast<char>(b);
        // Between two groups of "ABC": an accepted byte starts a group of five characters that
        // yields three more bytes; any other byte ends the reading after the first group.
        const std::string decoded = base64_decode(std::string("QUJD") + ch + "QUJD");
        const bool accepted = (b < 128 && std::isalnum(b)) || ch == '+' || ch == '/';
        EXPECT_EQ(decoded.size(), accepted ? 6u : 3u) << "byte " << b;
        EXPECT_EQ(decoded.substr(0, 3), "ABC") << "byte " << b;
    }
}

}  // namespace
