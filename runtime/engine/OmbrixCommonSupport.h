#pragma once

// Logs that a native was called whose program-side body does not exist yet;
// the operation then returns its empty value. Any thread.
void ReportMissingNativeBody (const char* symbol);
