#pragma once

#include <filesystem>
#include <string>

#include "platform/files/Volumes.h"
#include "support/HeadlessTest.h"

// Drive C: is the test's own folder.
class UnreachedFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
    }
};
