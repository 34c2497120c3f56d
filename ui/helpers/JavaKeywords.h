#pragma once

// True when text is one of Java's keywords and literals (true, false, null,
// goto and const included; contextual words such as var are not). The length
// picks the table to compare with: lengths outside 2 to 16 give false. Any thread.
bool IsJavaKeyword (const char* text, int length);
