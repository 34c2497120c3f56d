#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
#include <memory>
#include <unordered_map>

// The user-visible texts of one language, read from a translation file. Keys
// are compared without regard to case; when a key stands on more than one
// line, the last line's text wins. The table does not change once built, so
// any thread may read it.
class TranslationTable
{
public:
    TranslationTable() = default;

    // Reads a translation file's text, once through. Each line, trimmed, is
    // one of: an entry, a quoted key, "=" and a quoted text, where a quote
    // preceded by a backslash does not end the quoted part and \" \' \t \r \n
    // stand for their characters (an entry whose key or text is empty adds
    // nothing); "language:" with the language's name; "countries:" with
    // country codes separated by blanks; an empty line. Any other line adds
    // nothing and is handed to onUnreadable (when given) with its number,
    // counted from 1.
    explicit TranslationTable (const juce::String& fileText,
                               const std::function<void (int lineNumber, const juce::String& line)>& onUnreadable = {});

    // True for a line of one of the forms above (before trimming).
    static bool IsReadableLine (const juce::String& line);

    // The translation of text; text itself when the table has none. Any thread.
    juce::String Lookup (const juce::String& text) const;

    int GetNumEntries() const noexcept { return (int) entries.size(); }
    const juce::String& GetLanguageName() const noexcept { return languageName; }
    const juce::StringArray& GetCountryCodes() const noexcept { return countryCodes; }

    // The table that Translate reads; null when none is set, and every text
    // then shows as written. Any thread: a reader that already holds the
    // previous table finishes with it.
    static void SetCurrent (std::shared_ptr<const TranslationTable> table);
    static std::shared_ptr<const TranslationTable> GetCurrent();

    // The framework's own widgets translate their few texts through the
    // framework's table, whose own loading compares each key with every key
    // before it. The framework's table is built from the same text, read as
    // this table reads it, on a thread of its own and installed when ready;
    // until then those widgets show their texts as written. Any thread; a
    // table still being built from an earlier call is finished and replaced.
    static void ShareWithFramework (const juce::String& fileText);

    // Waits for a framework table still being built, then takes the
    // framework's table away. Any thread.
    static void WithdrawFromFramework();

private:
    // The framework's table of the same entries, language and countries.
    std::unique_ptr<juce::LocalisedStrings> MakeFrameworkStrings() const;

    // Keys hash as their characters in upper case, which is how the
    // comparison without regard to case matches them.
    struct TFoldedHash
    {
        size_t operator() (const juce::String& key) const noexcept;
    };
    struct TFoldedEqual
    {
        bool operator() (const juce::String& a, const juce::String& b) const noexcept { return a.equalsIgnoreCase (b); }
    };

    std::unordered_map<juce::String, juce::String, TFoldedHash, TFoldedEqual> entries;
    juce::String languageName;
    juce::StringArray countryCodes;
};

// The current translation of a user-visible text (TranslationTable::GetCurrent);
// the text itself when it has none or no table is set. Any thread.
juce::String Translate (const juce::String& text);
