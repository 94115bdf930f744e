/*
 * Builds a version record, asks the user and streams the record to disk. VQCreateDataVersionFile
 * supplies the path, VQCreateVersionFile fills the record and asks, and VQWriteVersionFile does
 * the writing.
 */
#include "shell/VQVersionFileWriter.h"

#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "foundation/VQCOutStream.h"
#include "platform/core/MessageBox.h"
#include "shell/VQSettings.h"

std::int16_t VQWriteVersionFile(const char* path, const VQCVersionFile& record) {
    if (!path || !*path) return 0;
    VQCOutStream out(path);
    if (!out.good()) return 0;
    // The strings are written without names, so their order is the file format and must match the
    // reader's.
    out << record.m_ProductCode << record.m_Version << record.m_Info1 << record.m_Info2 << record.m_Country
        << record.m_Line1 << record.m_Line2;
    // Flushing first lets an error in the buffered output show in the result.
    out.flush();
    return out.good() ? 1 : 0;
}

std::int16_t VQCreateVersionFile(const char* path, std::uint32_t questionId) {
    if (!path || !*path) return 0;
    VQCVersionFile record;
    // Loaded before the question, so the user is not asked when a string is missing.
    if (record.m_ProductCode.LoadString(kMsgVersionProductCode) == 0 || record.m_Country.LoadString(kMsgVersionCountry) == 0)
        return 0;
    record.m_Version = VQGetVersionCode();
    if (ErrorBoxYesNo(static_cast<int>(questionId), path) != win::IDYES) return 0;
    return VQWriteVersionFile(path, record);
}

std::int16_t VQCreateDataVersionFile() {
    VQCString path(GetDataPath());
    path += "\\VQMMDAT.VER";
    return VQCreateVersionFile(path.GetText(), kMsgCreateDataVersionFile);
}
