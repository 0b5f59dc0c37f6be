#pragma once
// The kinds of value that fields and parameters hold, as definitions name them.

enum class TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftDateTime };

// The identifiers of TFieldType, in the order of its values.
inline const char* const kFieldTypeNames[] = {"ftUnknown", "ftString", "ftInteger", "ftFloat",
                                              "ftBoolean", "ftDate",   "ftDateTime"};
