/*
 * Keeps the installed host, the table of script commands and the one-line log on stderr. GetHost
 * answers with the installed host or, while there is none, with a fallback whose clock moves only
 * when it is told to wait. Command names are lowered both on registration and on lookup, which
 * makes them match in any case.
 */
#include "platform/core/Host.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace win {
namespace {

// Stands in while no host is installed, so that the layer never needs to check.
class FallbackHost final : public Host {
public:
    const char* Name() const override { return "none"; }
    std::uint32_t NowMs() override { return m_now; }
    void Poll() override {}
    void WaitUntil(std::optional<std::uint32_t> deadline) override {
        // The signed difference keeps working when the clock wraps: from 0xFFFFFFF0 to 0x10 is
        // +32. A deadline already past leaves the clock alone.
        if (deadline && static_cast<std::int32_t>(*deadline - m_now) > 0) m_now = *deadline;
    }
    int ShowMessageBox(const std::string& text, const std::string&, unsigned) override {
        LogMessageBox(text);
        return 0;
    }

private:
    std::uint32_t m_now = 1000000;
};

std::unique_ptr<Host> g_host;

std::map<std::string, ScriptCommandHandler>& ScriptCommands() {
    static std::map<std::string, ScriptCommandHandler> commands;
    return commands;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Destroys the previous host, so references obtained from GetHost before this call must not be
// used afterwards.
void SetHost(std::unique_ptr<Host> host) { g_host = std::move(host); }

Host& GetHost() {
    if (!g_host) {
        static FallbackHost fallback;
        return fallback;
    }
    return *g_host;
}

bool HasHost() { return g_host != nullptr; }

void LogMessageBox(const std::string& text) { LogMessageLine("box", text); }

void LogMessageLine(std::string_view tag, const std::string& text) {
    std::string line(tag);
    line += ": ";
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c != '\r') {
            line += c;
        }
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void RegisterScriptCommand(const std::string& name, ScriptCommandHandler handler) {
    ScriptCommands()[Lower(name)] = std::move(handler);
}

const ScriptCommandHandler* FindScriptCommand(const std::string& name) {
    const auto it = ScriptCommands().find(Lower(name));
    return it == ScriptCommands().end() ? nullptr : &it->second;
}

}  // namespace win
