// The shared test fixture: each test gets a fresh headless host (virtual clock, no script,
// no closing at the end), the layer in its start state (no windows, classes, timers or queued
// messages; a fresh display; no sound devices; an empty clipboard; the volume table re-read),
// the built-in resources and host settings whose program directory and system profile live in a
// temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Volumes.h"
#include "platform/host/headless/HeadlessHost.h"

namespace qz32test {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    win::HeadlessHost& Host() { return *m_host; }
    // The test's own folder (the program directory of the host settings).
    const std::string& HomeDir() const { return m_home; }

    // Plays `text` as the host's script; a line it cannot parse fails the test.
    void Script(std::string_view text);
    // Plays `text` (empty: nothing more) and dispatches the messages it causes, waiting in
    // virtual time, until the script is done and nothing is left to dispatch.
    void PlayScript(std::string_view text);
    // The answer to the next box shown.
    void AnswerNextBox(int id) { m_host->QueueBoxAnswer(id); }
    const std::vector<win::HeadlessHost::BoxRecord>& Boxes() const { return m_host->Boxes(); }
    void AdvanceClock(std::uint32_t ms) { m_host->Advance(ms); }

    // A fixed drive C: whose root is HomeDir().
    win::Volume HomeDrive() const;

    // Writes a file below HomeDir() (folders are made as needed); returns its host path.
    std::string WriteHomeFile(const std::string& relative, std::string_view contents);
    // The bytes of a file below HomeDir(); empty when there is none.
    std::string ReadHomeFile(const std::string& relative) const;

private:
    static void ResetLayer();

    win::HeadlessHost* m_host = nullptr;  // owned by the layer (SetHost)
    std::string m_home;
};

}  // namespace qz32test
