// Numbers, points and rectangles to text and back, trimming and tokenising.
#pragma once

#include <cstdint>

#include "foundation/VQCPointList.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"

// Writes a terminator at `end` (the last byte of a buffer of at least 12 bytes), the digits
// backwards in front of it and a minus sign; returns the first character.
char* IntToText(std::int32_t value, char* end);
std::int32_t TextToInt(const VQCStringBase& text);
bool IsIntegerText(const VQCStringBase& text);
bool IsCharInSet(char ch, const char* set);
// Removes blanks (space, tab, line feed, carriage return) and the extra characters from both ends.
void TrimText(VQCString& text, const char* extra = nullptr);
// The next token of `rest` (separated by space, tab or comma); 0 when nothing is left.
std::int16_t NextToken(VQCString& token, VQCString& rest);
VQCPoint TextToPoint(const VQCStringBase& text);
VQCRect TextToRect(const VQCStringBase& text);
VQCStringObj PointToText(const VQCPoint& pt);
VQCStringObj PointToText(std::int32_t x, std::int32_t y);
VQCStringObj RectToText(const VQCRect& rc);
VQCStringObj RectToText(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
VQCStringObj PointListToText(VQCPointList& points);
