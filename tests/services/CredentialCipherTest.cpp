#include "services/CredentialCipher.h"
#include <gtest/gtest.h>

// Expected texts were computed independently: OpenSSL's Blowfish on
// byte-swapped words, and the framework's base-64 form written out by hand.
TEST (CredentialCipher, KnownAnswers)
{
    struct Case { const char* text; const char* key; const char* expected; };
    for (auto c : { Case { "secret", "TrellaneKeyTest!", "8.AUHdXuhbUUN" },
                    Case { "12345678", "TrellaneKeyTest!", "16.aq.Kyev8wOl4Mi+PmUklt." },
                    Case { "p\xc3\xa4ssw\xc3\xb6rd", "abcdefgh", "16.J+yDiOpFEQlm+BbyATAZxB" },
                    Case { "a", "0123456789abcdef", "8.Frxvwl7hw9H" } })
    {
        auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (EncryptString (text, c.key), c.expected) << c.text;
        EXPECT_EQ (DecryptString (c.expected, c.key), text) << c.text;
    }
}

TEST (CredentialCipher, BlockSizesAndTextForm)
{
    auto eight = EncryptString ("exactly8", "OnTrelvaPondix");
    EXPECT_TRUE (eight.startsWith ("16."));
    EXPECT_EQ (eight.length(), 3 + 22);

    auto one = EncryptString ("x", "OnTrelvaPondix");
    EXPECT_TRUE (one.startsWith ("8."));
    EXPECT_EQ (one.length(), 2 + 11);

    EXPECT_EQ (EncryptString ({}, "key"), juce::String());
    EXPECT_EQ (DecryptString ({}, "key"), juce::String());
}

TEST (CredentialCipher, RoundTripsAndWrongKeysGiveOtherText)
{
    for (auto* text : { "p", "password", "a longer access token 0123456789", "\xc3\xa9t\xc3\xa9" })
    {
        auto value = juce::String::fromUTF8 (text);
        auto stored = EncryptString (value, "OnTrelvaPondix");
        EXPECT_EQ (DecryptString (stored, "OnTrelvaPondix"), value);
        EXPECT_NE (DecryptString (stored, "another key"), value);
    }
}

TEST (CredentialCipher, EmptyKeyActsAsOneZeroByte)
{
    // Computed as the known answers above, with the key of one zero byte.
    EXPECT_EQ (EncryptString ("token", {}), "8.zvZLS3kjn2C");
    EXPECT_EQ (DecryptString ("8.zvZLS3kjn2C", {}), "token");
}

TEST (CredentialCipher, ForeignOrDamagedTextNeverFails)
{
    // A count that is not a multiple of 8 is returned undeciphered, also when
    // it holds a whole block and a piece.
    for (auto* text : { "hello", "hello world" })
    {
        juce::MemoryBlock plain (text, strlen (text));
        EXPECT_EQ (DecryptString (plain.toBase64Encoding(), "key"), text);
    }

    EXPECT_EQ (DecryptString ("no dot here", "key"), juce::String());
    EXPECT_EQ (DecryptString ("-8.abc", "key"), juce::String());
    EXPECT_EQ (DecryptString ("2000000000.ab", "key"), juce::String());
    DecryptString ("16.!!!!", "key");
}

TEST (CredentialCipher, DecodedBytesEndAtAZeroAndNeedNotBeUtf8)
{
    // Counts that are not a multiple of 8 come back undeciphered, so the
    // decoded bytes are the block's own.
    struct Case { std::vector<juce::uint8> bytes; const wchar_t* text; };
    const Case cases[] = {
        { { 'h', 'i', 0, 'x', 'y' }, L"hi" },
        { { 0, 'a', 'b' }, L"" },
        { { 0xc3, 0xa9, 't' }, L"\u00e9t" },                 // UTF-8 read as UTF-8
        { { 0xff, 'a', 0xfe, 'b', 0 }, L"\u00ff" L"a\u00fe" L"b" },  // not UTF-8: one character a byte
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock block (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (DecryptString (block.toBase64Encoding(), "key"), juce::String (c.text)) << block.toBase64Encoding();
    }
}
