/*
 * Loads a version record from a file and compares its country and version with the program's own.
 * The constructor fills the fields through VQReadVersionFile, and CheckDataVersion compares them,
 * asking the user when they differ.
 */
#include "shell/VQCVersionFile.h"

#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCLanguage.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/MessageBox.h"
#include "shell/VQFileAccess.h"

namespace {

// "d.d" from the first two characters of a version code (a missing one is left out).
VQCStringObj DottedVersion(const VQCStringBase& code) {
    // The code "310" gives "3.1", "3" gives "3." and an empty code gives "."; characters after the
    // second are ignored.
    const char* text = code.GetText() ? code.GetText() : "";
    VQCString out;
    if (code.GetLength() >= 1) out = VQCString(text).UpTo(1);
    out += ".";
    if (code.GetLength() >= 2) out += VQCString(text).Mid(1, 1);
    return out;
}

const char* Text(const VQCStringBase& s) { return s.GetText() ? s.GetText() : ""; }

}  // namespace

void VQReadVersionFile(VQCInStream& stream, VQCVersionFile& target) {
    // The array order is the order of the strings in the file, so it must not be rearranged.
    VQCStringObj* fields[] = {&target.m_ProductCode, &target.m_Version, &target.m_Info1, &target.m_Info2,
                              &target.m_Country,     &target.m_Line1,   &target.m_Line2};
    VQCStringObj read[7];
    int complete = 0;
    for (VQCStringObj& s : read) {
        stream >> s;
        if (stream.fail()) break;
        ++complete;
    }
    // Only strings read completely are copied. If the fourth read fails, the first three fields
    // are set and the other four keep their earlier values.
    for (int i = 0; i < complete; ++i) *fields[i] = read[i];
}

VQCVersionFile::VQCVersionFile(const char* fileName) {
    if (!VQFileExists(fileName)) return;
    VQCInStream stream(0, fileName);
    if (!stream.IsOpen() || !stream.good()) return;
    VQReadVersionFile(stream, *this);
    // Set once the stream opened in a good state, even if it held fewer than seven strings.
    m_Loaded = 1;
}

VQCStringObj VQCVersionFile::Describe() const {
    VQCString out(m_Line1);
    out += "\n";
    out += m_Line2;
    return out;
}

std::int16_t VQCVersionFile::CheckDataVersion() const {
    const char* language = VQGetLanguageCode();
    const VQCStringObj programCountry(language ? language : "");
    const VQCStringObj programVersion = VQGetVersionCode();
    for (;;) {
        int answer = 0;
        // The country is compared first, so a version mismatch is reported only when the countries
        // agree.
        if (m_Country != programCountry) {
            answer = ErrorBoxRetryCancel(kMsgWrongCountry, Text(programCountry), Text(m_Country));
        } else if (m_Version != programVersion) {
            // The temporary strings live until the end of this statement, so the pointers from
            // Text stay valid during the call.
            answer = ErrorBoxRetryCancel(kMsgWrongVersion, Text(DottedVersion(programVersion)),
                                         Text(DottedVersion(m_Version)));
        } else {
            return 1;
        }
        if (answer != win::IDRETRY) return 0;
    }
}
