// Engine tests of the shared sounds and animations: an engine started on a basic title with
// drive C: at the test's folder and the data path C:\DATA, the media classes registered, and a
// pump that runs the program's message loop on the virtual clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCAction.h"
#include "engine/VQCResource.h"

namespace enginetest {

class MediaEngineTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine on the basic title (its start page open).
    void Start();
    // Dispatches messages until `done` holds; false after `limitMs` of virtual time.
    bool Pump(const std::function<bool()>& done, std::uint32_t limitMs = 30000);
    // Runs the queue until it holds nothing unfinished.
    bool Drain(std::uint32_t limitMs = 30000);
    // Writes a file below C:\DATA (name relative, with its extension); its DOS path.
    std::string WriteData(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // A 16-bit mono 22050 Hz sound of `ms` milliseconds.
    static std::vector<std::uint8_t> Sound(std::uint32_t ms);
};

// An action that counts what its resource tells it.
class ListeningAction : public VQCAction {
public:
    std::int16_t Execute() override { return 1; }
    std::int16_t OnResourceReset() override {
        order->push_back("reset " + name);
        return 1;
    }
    std::int16_t OnResourceDone() override {
        order->push_back("done " + name);
        return 1;
    }
    std::string name;
    std::vector<std::string>* order = nullptr;
};

}  // namespace enginetest
