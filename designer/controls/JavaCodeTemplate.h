#pragma once

#include "platform/JuceIncludes.h"
#include <initializer_list>
#include <utility>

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

using JavaTemplateField = std::pair<juce::String, juce::String>; // placeholder with its % signs, value

juce::String FillJavaTemplate (const juce::String& javaTemplate, std::initializer_list<JavaTemplateField> fields);
juce::String FillJavaTemplate (const juce::String& javaTemplate, const juce::Array<JavaTemplateField>& fields);

// The text written as the inside of a Java string literal: backslash, double
// and single quote, and the common control characters take their escapes;
// every other character outside printable ASCII becomes a \uXXXX escape of its
// UTF-16 units, so the line reads the same whatever encoding javac assumes.
juce::String EscapeJavaStringLiteral (const juce::String& text);
