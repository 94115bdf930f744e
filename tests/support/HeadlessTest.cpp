/*
 * Gives each test its own temporary folder, host settings and headless host, and puts the platform
 * layer back to its start state around it. SetUp must succeed before the script helpers are used,
 * since they work through m_host. The layer owns the host and m_host only borrows it, so TearDown
 * clears both together.
 */
#include "support/HeadlessTest.h"


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/core/HostSettings.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WindowManager.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Registry.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Display.h"
#include "platform/print/Print.h"
#include "platform/sound/SoundMixer.h"
#include "platform/resources/ResourceBundle.h"

namespace qz32test {

void HeadlessTest::SetUp() {
    // mkdtemp overwrites the X characters in place, so the string has to be writable. If it fails,
    // m_home stays empty and TearDown removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "qz32-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
    m_home = pattern;

    win::HostSettings settings;
    settings.host = "headless";
    settings.home = m_home;
    settings.systemIni = m_home + "/win.ini";
    // Set before ResetLayer, which reloads the volume table from these settings.
    win::SetHostSettings(settings);

    ResetLayer();
    win::HeadlessHost::Options options;
    options.closeAtEnd = false;
    auto host = std::make_unique<win::HeadlessHost>(options);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    m_host = host.get();
    win::SetHost(std::move(host));
    ResetLayer();
}

void HeadlessTest::ResetLayer() {
    win::sound::ResetSound();
    win::ResetWindowManager();
    win::ResetDisplay();
    win::ResetClipboard();
    win::VolumeTable::Get().Reload();  // drives as this test's settings give them
    win::InstallResourceBundle(nullptr);
    win::ResetDialogs();
    win::ResetPrintSink();
    win::UseInMemoryRegistry();  // never the real user's configuration
}

void HeadlessTest::TearDown() {
    // The layer is reset while the host is still installed; the folder goes last.
    ResetLayer();
    win::SetHost(nullptr);
    m_host = nullptr;
    if (!m_home.empty()) {
        // With an error code, remove_all does not throw, so a leftover folder does not fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
}

void HeadlessTest::Script(std::string_view text) {
    const auto errors = m_host->AppendScript(text, "test script");
    for (const auto& e : errors) ADD_FAILURE() << e;
}

void HeadlessTest::PlayScript(std::string_view text) {
    if (!text.empty()) Script(text);
    win::MSG msg{};
    // Waiting messages are dispatched first, then the host waits while the script has more to
    // play, and the loop ends when neither is left. The bound stops a test whose messages keep
    // causing new ones.
    for (int i = 0; i < 100000; ++i) {
        if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        } else if (!m_host->ScriptDone()) {
            win::WaitMessage();
        } else {
            break;
        }
    }
}

win::Volume HeadlessTest::HomeDrive() const {
    win::Volume c;
    c.letter = 'C';
    c.type = 3;  // fixed
    c.root = m_home;
    return c;
}

std::string HeadlessTest::WriteHomeFile(const std::string& relative, std::string_view contents) {
    const std::filesystem::path path = std::filesystem::path(m_home) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path.string();
}

std::string HeadlessTest::ReadHomeFile(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(m_home) / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qz32test
