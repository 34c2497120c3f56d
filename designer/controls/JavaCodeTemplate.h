#pragma once

#include "platform/JuceIncludes.h"
#include <initializer_list>

// Filling the templates of generated Java lines.
//
// A template holds %PLACEHOLDER% fields. FillJavaTemplate replaces every
// occurrence of each given placeholder (case-sensitive) in one pass over the
// template: inserted text is never searched again, so a value that itself
// holds "%NAME%" stays as it is. A placeholder that stands inside a string
// literal of the template ("...%SKIN_ID%...") receives its value escaped as
// Java string-literal text, so that any text the author typed reads back
// unchanged from the compiled module and cannot end the literal. Fields the
// call does not name stay in the text.

// A placeholder with its % signs, and its value. The placeholder is the
// program's own text, a literal: it is not copied, since a generator fills
// tens of thousands of lines and copying every name each time would cost
// more than the fill.
struct JavaTemplateField
{
    JavaTemplateField (const char* placeholderText, juce::String valueText) noexcept
        : placeholder (placeholderText), value (std::move (valueText)) {}

    const char* placeholder;
    juce::String value;
};

juce::String FillJavaTemplate (juce::StringRef javaTemplate, std::initializer_list<JavaTemplateField> fields);
juce::String FillJavaTemplate (juce::StringRef javaTemplate, const juce::Array<JavaTemplateField>& fields);

// The filled template after the indent, made as one text: what a generated
// line holds, without building the filled text first and copying it after.
juce::String FillJavaLine (const juce::String& indent, juce::StringRef javaTemplate,
                           std::initializer_list<JavaTemplateField> fields);

// The text written as the inside of a Java string literal: backslash, double
// and single quote, and the common control characters take their escapes;
// every other character outside printable ASCII becomes a \uXXXX escape of its
// UTF-16 units, so the line reads the same whatever encoding javac assumes.
juce::String EscapeJavaStringLiteral (const juce::String& text);
