/*
 * Splits a definition file into fields, reading byte by byte and stepping back one byte where
 * needed. The helpers put back a character they do not want, so the next call meets it again.
 * ReadQuotedString leaves the comma or carriage return after a plain field in the stream, for
 * ReadComma or ReadEndOfLine to take. ReadEndOfLine is what advances the line number used in
 * reports.
 */
#include "foundation/VQCTextFile.h"

#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "platform/files/Volumes.h"

namespace {
constexpr char kCtrlZ = 26;
constexpr std::size_t kFieldBuffer = 512;

void Report(VQCTextFile& file, int id) {
    if (!file.ReportsProblems()) return;
    OhNoItsAnError(id, file.FileName(), static_cast<int>(static_cast<std::int16_t>(file.LineNumber() & 0xFFFF)));
}
}  // namespace

VQCTextFile::VQCTextFile(const char* name) : m_FileName(name) {
    flags(std::ios_base::fmtflags{});
    std::string host;
    if (name && *name) {
        win::ResolvedPath r = win::VolumeTable::Get().Resolve(name);
        if (r.error == 0) host = r.host;
    }
    // Binary mode keeps the carriage returns in the data, which the line handling looks for.
    if (!host.empty()) open(host, std::ios_base::in | std::ios_base::binary);
    if (!is_open()) {
        m_End = 1;
        OhNoItsAnError(kMsgUnableToOpenFile, name ? name : "");
    }
}

bool VQCTextFile::Get(char& ch) {
    if (m_End && !is_open()) return false;
    const int c = std::ifstream::get();
    if (c == traits_type::eof()) return false;
    ch = static_cast<char>(c);
    // The mark stays set even if the byte is put back, so AtEnd holds from here on.
    if (ch == kCtrlZ) m_End = 1;
    return true;
}

int VQCTextFile::Peek() {
    if (!is_open() || fail()) return -1;
    const int c = std::ifstream::peek();
    return c == traits_type::eof() ? -1 : c;
}

void VQCTextFile::PutBack() {
    if (is_open() && !fail()) unget();
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

void SkipBlanks(VQCTextFile& file) {
    while (!file.AtEnd()) {
        char c = 0;
        if (!file.Get(c)) return;
        if (!IsBlank(c)) {
            file.PutBack();
            return;
        }
    }
}

bool AtEndOfLine(VQCTextFile& file) { return file.Peek() == '\r'; }

std::int16_t ReadEndOfLine(VQCTextFile& file) {
    SkipBlanks(file);
    if (file.AtEnd()) return 0;
    char c = 0;
    if (!file.Get(c)) return 0;
    if (c != '\r') {
        file.PutBack();
        return 0;
    }
    if (file.Peek() == '\n') {
        char lf = 0;
        file.Get(lf);
    }
    file.NextLine();
    return 1;
}

std::int16_t SkipLine(VQCTextFile& file) {
    while (!file.AtEnd()) {
        char c = 0;
        if (!file.Get(c)) break;
        // The carriage return is left for ReadEndOfLine, which counts the line.
        if (c == '\r') {
            file.PutBack();
            break;
        }
    }
    return 1;
}

std::int16_t ReadComma(VQCTextFile& file, std::int16_t report) {
    SkipBlanks(file);
    char c = 0;
    const bool got = !file.AtEnd() && file.Get(c);
    if (got && c == ',') return 1;
    if (got) file.PutBack();
    // Report before the line end is taken, or the message would name the following line.
    if (report) Report(file, kMsgCommaExpected);
    if (AtEndOfLine(file)) ReadEndOfLine(file);
    return 0;
}

std::int16_t ReadQuotedString(VQCTextFile& file, VQCString& out) {
    SkipBlanks(file);
    if (AtEndOfLine(file)) {
        Report(file, kMsgStringExpected);
        ReadEndOfLine(file);
        out = " ";
        return 0;
    }
    char buf[kFieldBuffer];
    std::size_t n = 0;
    bool quoted = false;
    bool first = true;
    // At most 511 characters are taken; the rest of a longer field stays in the stream.
    while (n < kFieldBuffer - 1 && !file.AtEnd()) {
        char c = 0;
        if (!file.Get(c)) break;
        if (c == kCtrlZ) break;
        if (first) {
            first = false;
            // A quote opens a quoted field only as its first character. Inside, commas, line ends
            // and asterisks are kept as they are, and the next quote closes the field.
            if (c == '"') {
                quoted = true;
                continue;
            }
        }
        if (quoted) {
            if (c == '"') break;
        } else {
            if (c == '\r' || c == ',') {
                file.PutBack();
                break;
            }
            // An asterisk stands for a comma in a plain field: red* blue is stored as red, blue.
            if (c == '*') c = ',';
        }
        buf[n++] = c;
    }
    buf[n] = '\0';
    out = buf;
    return 1;
}

std::int16_t ReadDoubleByte(VQCTextFile&, char, char& next, std::int32_t) {
    next = 0;
    return 0;
}
