// Reader of the title's comma-separated definition files: fields separated by commas, lines
// ended by a carriage return (and an optional line feed), text fields plain or in double
// quotes. Malformed input is reported by message id with the file name and line number.
#pragma once

#include <cstdint>
#include <fstream>

#include "foundation/VQCString.h"

class VQCTextFile : public std::ifstream {
public:
    // Reports message 1136 when the file cannot be opened; it then reads as an empty file.
    explicit VQCTextFile(const char* name);
    ~VQCTextFile() override = default;

    VQCStringObj FileName() const { return m_FileName; }
    std::int32_t LineNumber() const { return m_LineNumber; }
    void NextLine() { ++m_LineNumber; }
    bool AtEnd() const { return eof() || m_End != 0; }
    // One byte; a Ctrl-Z (26) ends the file but is still delivered. At the physical end the
    // character is left as it was and the result is false.
    bool Get(char& ch);
    // The next byte without taking it; -1 at the end.
    int Peek();
    void PutBack();
    std::int16_t ReportsProblems() const { return m_Report; }
    void SetReport(std::int16_t flag) { m_Report = flag; }

private:
    std::int16_t m_Report = 1;
    VQCStringObj m_FileName;
    std::int32_t m_LineNumber = 1;
    std::int32_t m_End = 0;
};

bool IsBlank(char ch);
void SkipBlanks(VQCTextFile& file);
bool AtEndOfLine(VQCTextFile& file);
std::int16_t ReadEndOfLine(VQCTextFile& file);
std::int16_t SkipLine(VQCTextFile& file);
// 1 for a comma; otherwise reports 1009 (when asked and the file reports) and takes a line end.
std::int16_t ReadComma(VQCTextFile& file, std::int16_t report);
// A plain or quoted field; at a line end reports 1119 and gives a single space (result 0).
std::int16_t ReadQuotedString(VQCTextFile& file, VQCString& out);
// Second bytes of double-byte characters are not taken: always 0.
std::int16_t ReadDoubleByte(VQCTextFile& file, char byte, char& next, std::int32_t room);
