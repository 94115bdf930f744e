// Build step: compiles the program's resource sources (strings/*.txt, manifests/*.txt,
// version/version.txt below a root folder) into a C++ source that fills the built-in bundle.
//
//   qz32_resgen --root DIR --out FILE.cpp [--depfile FILE.d] [--extra DIR]...
//
// An extra folder (resources made by other build steps) adds its manifests/*.txt, whose files
// are relative to that folder.
//
// Any error in a source is reported as "file:line: message" and fails the build.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources/ResourceSources.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string ReadText(const fs::path& path, bool& ok) {
    std::vector<std::uint8_t> bytes;
    ok = ReadFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<fs::path> TextFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A path below the root, without ".." or a leading "/".
bool IsInsideRoot(const std::string& rel) {
    const fs::path p(rel);
    if (p.is_absolute()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::string CString(const std::string& bytes) {
    std::string out = "\"";
    bool lastHex = false;
    for (unsigned char c : bytes) {
        const bool printable = c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?';
        if (printable && !(lastHex && std::isxdigit(c))) {
            out += static_cast<char>(c);
            lastHex = false;
        } else if (printable) {
            out += "\"\"";
            out += static_cast<char>(c);
            lastHex = false;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            lastHex = true;
        }
    }
    return out + "\"";
}

std::string KeyExpr(const win::ResourceKey& key) {
    if (key.IsNumber()) return "win::ResourceKey::Number(" + std::to_string(key.id) + ")";
    return "win::ResourceKey::Name(" + CString(key.name) + ")";
}

std::string DepEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

void WriteIfChanged(const fs::path& path, const std::string& content) {
    bool same = false;
    const std::string old = ReadText(path, same);
    if (same && old == content) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root, out, depfile;
    std::vector<fs::path> extras;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--root") root = argv[i + 1];
        else if (opt == "--out") out = argv[i + 1];
        else if (opt == "--depfile") depfile = argv[i + 1];
        else if (opt == "--extra") extras.emplace_back(argv[i + 1]);
    }
    if (root.empty() || out.empty()) {
        std::cerr << "usage: qz32_resgen --root DIR --out FILE.cpp [--depfile FILE.d] [--extra DIR]...\n";
        return 2;
    }

    win::ResourceSources sources;
    std::vector<std::string> inputs;
    bool readOk = true;
    // Reads a source file, noting it as an input; false (reported) when it cannot be read.
    const auto readInput = [&](const fs::path& file, std::string& text) {
        bool ok = false;
        text = ReadText(file, ok);
        inputs.push_back(file.string());
        if (!ok) {
            std::cerr << file.string() << ": cannot read\n";
            readOk = false;
        }
        return ok;
    };
    for (const auto& file : TextFiles(root / "strings")) {
        std::string text;
        if (readInput(file, text)) sources.AddStringFile(file.string(), text);
    }
    std::vector<fs::path> manifestRoots{root};
    manifestRoots.insert(manifestRoots.end(), extras.begin(), extras.end());
    for (const fs::path& base : manifestRoots) {
        for (const auto& file : TextFiles(base / "manifests")) {
            std::string text;
            if (!readInput(file, text)) continue;
            sources.AddManifest(file.string(), text, [&](const std::string& rel, std::vector<std::uint8_t>& bytes) {
                if (!IsInsideRoot(rel)) return false;
                inputs.push_back((base / rel).string());
                return ReadFile(base / rel, bytes);
            });
        }
    }
    const fs::path version = root / "version" / "version.txt";
    std::error_code ec;
    if (fs::exists(version, ec)) {
        std::string text;
        if (readInput(version, text)) sources.AddVersionFile(version.string(), text);
    }
    for (const auto& e : sources.Errors()) std::cerr << e.ToString() << "\n";
    if (!readOk || !sources.Errors().empty()) return 1;

    std::ostringstream cpp;
    cpp << "// Generated from resources/ by qz32_resgen. Do not edit.\n"
           "#include <string_view>\n\n#include \"platform/resources/ResourceBundle.h\"\n\nnamespace {\n\n";
    int index = 0;
    for (const auto& res : sources.Resources()) {
        cpp << "// " << res.type.ToString() << " " << res.name.ToString() << "\n";
        cpp << "alignas(8) const unsigned char kData" << index << "[" << std::max<std::size_t>(res.data.size(), 1)
            << "] = {";
        for (std::size_t i = 0; i < res.data.size(); ++i) {
            if (i % 16 == 0) cpp << "\n    ";
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X,", res.data[i]);
            cpp << buf;
        }
        if (res.data.empty()) cpp << "0";
        cpp << "\n};\n";
        ++index;
    }
    cpp << "\nvoid Fill(win::ResourceBundle& bundle) {\n";
    for (const auto& [id, text] : sources.Strings()) {
        cpp << "    bundle.AddString(" << id << ", std::string_view(" << CString(text) << ", " << text.size() << "));\n";
    }
    index = 0;
    for (const auto& res : sources.Resources()) {
        cpp << "    bundle.AddStaticResource(" << KeyExpr(res.type) << ", " << KeyExpr(res.name) << ", kData" << index
            << ", " << res.data.size() << ");\n";
        ++index;
    }
    cpp << "}\n\nconst bool kRegistered = (win::RegisterBuiltinResourceBundle(&Fill), true);\n\n}  // namespace\n";
    WriteIfChanged(out, cpp.str());

    if (!depfile.empty()) {
        std::string dep = DepEscape(out.string()) + ":";
        for (const auto& in : inputs) dep += " \\\n  " + DepEscape(in);
        dep += "\n";
        WriteIfChanged(depfile, dep);
    }
    return 0;
}
