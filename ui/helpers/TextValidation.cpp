#include "ui/helpers/TextValidation.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/JavaKeywords.h"
#include "ui/helpers/MessageBoxes.h"
#include <locale>

namespace
{
    const char* const lowerCasePackageCharacters = "_.0123456789abcdefghijklmnopqrstuvwxyz";

    bool PackageAlert (const char* key, const juce::String& word = {})
    {
        auto body = Translate (juce::String (key) + ".body");
        if (word.isNotEmpty())
            body = body.replace ("%WORD%", word);
        ShowMessageBox (3, Translate (juce::String (key) + ".title"), body);
        return false;
    }

    bool IsAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

    // Letters are classified by Unicode, whatever locale the process runs in.
    const std::locale& UnicodeLocale()
    {
        static const std::locale locale = []
        {
            for (auto* name : { "C.UTF-8", "C.utf8", "en_US.UTF-8" })
            {
                try { return std::locale (name); }
                catch (const std::runtime_error&) {}
            }
            return std::locale::classic();
        }();
        return locale;
    }

    // Letters of the 16-bit range only, as the designer has always taken them.
    bool IsIdentifierLetter (juce::juce_wchar c)
    {
        return c <= 0xffff && std::isalpha ((wchar_t) c, UnicodeLocale());
    }

    bool IsIdentifierLetterOrDigit (juce::juce_wchar c)
    {
        return c <= 0xffff && std::isalnum ((wchar_t) c, UnicodeLocale());
    }
}

namespace
{
    // The keyword table, plus the lone underscore, which no Java name may be.
    bool IsReservedJavaWord (const juce::String& text)
    {
        return text == "_" || IsJavaKeyword (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }
}

bool ValidatePackageName (const juce::String& name, bool allowUpperCase)
{
    if (name.isEmpty())
        return PackageAlert ("emptyPackage");

    if (name.contains (".."))
        return PackageAlert ("package.periods");

    juce::String allowed (lowerCasePackageCharacters);
    if (allowUpperCase)
        allowed << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (! name.containsOnly (allowed))
        return PackageAlert ("package.invalidChar");

    if (name.startsWithChar ('.') || name.endsWithChar ('.'))
        return PackageAlert ("package.badPeriod");

    auto segments = juce::StringArray::fromTokens (name, ".", {});
    for (auto& segment : segments)
        if (IsAsciiDigit (segment[0]))
            return PackageAlert ("package.startNumber");

    for (auto& segment : segments)
        if (IsReservedJavaWord (segment))
            return PackageAlert ("package.keyword", segment);

    return true;
}

bool IsValidJavaIdentifier (const juce::String& text)
{
    if (text.isEmpty())
        return false;

    auto p = text.getCharPointer();
    auto first = p.getAndAdvance();
    if (! (IsIdentifierLetter (first) || first == '_' || first == '$'))
        return false;

    while (! p.isEmpty())
    {
        auto c = p.getAndAdvance();
        if (! (IsIdentifierLetterOrDigit (c) || c == '_' || c == '$'))
            return false;
    }
    return ! IsReservedJavaWord (text);
}

bool IsValidJavaIdentifierText (const juce::String& text)
{
    return IsValidJavaIdentifier (text);
}

bool IsValidUnsignedNumber (const juce::String& text)
{
    auto t = text.trim();
    if (t.isEmpty())
        return false;
    if (t.containsOnly ("0123456789"))
        return true;
    if (! t.containsOnly (".0123456789e"))
        return false;

    // At most one '.' and one 'e', and neither may end the text; where they
    // stand otherwise is not examined, so ".e5" and "1e.5" pass. Stored
    // number properties and their callers rely on this rule.
    if (t.indexOfChar ('.') != t.lastIndexOfChar ('.') || t.indexOfChar ('e') != t.lastIndexOfChar ('e'))
        return false;
    return ! (t.endsWithChar ('.') || t.endsWithChar ('e'));
}

bool IsValidNumber (const juce::String& text)
{
    auto t = text.trim();
    if (t.isEmpty())
        return false;
    if (t.startsWithChar ('-') || t.startsWithChar ('+'))
        t = t.substring (1);
    return IsValidUnsignedNumber (t);
}

int ClampedIntegerValue (const juce::String& text)
{
    auto t = text.trim();
    bool negative = false;
    auto p = t.getCharPointer();
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }
    juce::int64 value = 0;
    const juce::int64 limit = negative ? -(juce::int64) std::numeric_limits<int>::min()
                                       : (juce::int64) std::numeric_limits<int>::max();
    while (IsAsciiDigit (*p))
    {
        value = juce::jmin (limit, value * 10 + (*p - '0'));
        ++p;
    }
    return (int) (negative ? -value : value);
}

bool IsDigitsOnly (const juce::String& text)
{
    auto t = text.trim();
    return t.isNotEmpty() && t.containsOnly ("0123456789");
}

bool IsNonNegativeIntegerText (const juce::String& text)
{
    return text.isNotEmpty() && IsDigitsOnly (text) && ClampedIntegerValue (text) >= 0;
}

bool IsNonNegativeIntegerText2 (const juce::String& text)
{
    return IsNonNegativeIntegerText (text);
}

bool IsPositiveIntegerText (const juce::String& text)
{
    return IsDigitsOnly (text) && ClampedIntegerValue (text) > 0;
}

bool IsValidSignedInteger (const juce::String& text)
{
    auto t = text.trim();
    if (t.isEmpty())
        return false;
    if (t.containsOnly ("0123456789"))
        return true;
    return t.containsOnly ("0123456789-") && t.startsWithChar ('-') && t.length() > 1
           && t.substring (1).indexOfChar ('-') < 0;
}

bool IsValidAngleText (const juce::String& text)
{
    if (! IsValidUnsignedNumber (text))
        return false;
    auto value = text.trim().getDoubleValue();
    return value >= 0.0 && value <= 360.0;
}

bool IsNotBlank (const juce::String& text)
{
    return text.trim().isNotEmpty();
}

bool IsOneToNine (int value)
{
    return value >= 1 && value <= 9;
}

bool IsInFourToHundred (double value)
{
    return value >= 4.0 && value <= 100.0;
}

juce::String GetPackageNameCharacters()
{
    return lowerCasePackageCharacters;
}
