/*
 * Checks how a save path is asked for: the filter text, the request sent to the dialog, and which
 * chosen names are taken or refused. SetUp hooks the open-file dialog to record the request and
 * reply with "answer", while Choose supplies the same filter, extension, folder and title each
 * time. The hook does no checking of its own, so the refusals seen here come from the code behind
 * VQChooseFileToSave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "UnreachedFixture.h"
#include "platform/core/MessageBox.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSaveDialog.h"

namespace {

class SaveDialogTest : public UnreachedFixture {
protected:
    void SetUp() override {
        UnreachedFixture::SetUp();
        std::filesystem::create_directories(HomeDir() + "/SAVES");
        VQGetFileAccessHooks().OpenFileDialog = [this](VQOpenFileRequest& r) {
            seen = r;
            // An empty answer stands for a cancelled dialog.
            if (answer.empty()) return 0;
            std::strncpy(r.file, answer.c_str(), sizeof r.file - 1);
            return 1;
        };
    }
    void TearDown() override {
        // The lambda captures this fixture, so it must not stay in the global table once the test
        // object is gone.
        VQGetFileAccessHooks().OpenFileDialog = nullptr;
        UnreachedFixture::TearDown();
    }
    std::int16_t Choose(VQCString& path) {
        return VQChooseFileToSave(path, "Postcards (*.PCD)^*.PCD^All files^*.*", "PCD", "C:\\SAVES", "Save postcard");
    }

    std::string answer;
    VQOpenFileRequest seen;
};

TEST_F(SaveDialogTest, FilterPartsBecomeTheListForm) {
    // Each caret becomes a zero, the last part gets its own zero and one more closes the list: 2 +
    // 4 + 2 + 4 + 1 = 13 characters.
    EXPECT_EQ(VQMakeSaveFilter("A^*.A^B^*.B"), std::string("A\0*.A\0B\0*.B\0\0", 13));
    // A caret at the end adds no empty part, so the list is 2 + 4 + 1 = 7 characters long.
    EXPECT_EQ(VQMakeSaveFilter("A^*.A^"), std::string("A\0*.A\0\0", 7));
    EXPECT_EQ(VQMakeSaveFilter(nullptr), std::string(2, '\0'));
}

TEST_F(SaveDialogTest, AsksWithTheSaveFlagsAndGivesTheChosenPath) {
    answer = "C:\\SAVES\\MINE.PCD";
    VQCString path("START.PCD");
    ASSERT_EQ(Choose(path), 1);
    EXPECT_STREQ(path.GetText(), "C:\\SAVES\\MINE.PCD");
    // The request was recorded before the answer was written into it, so this shows that the old
    // path is offered as the starting name.
    EXPECT_STREQ(seen.file, "START.PCD");
    EXPECT_STREQ(seen.initialDir, "C:\\SAVES");
    EXPECT_STREQ(seen.title, "Save postcard");
    EXPECT_EQ(seen.filter, std::string("Postcards (*.PCD)\0*.PCD\0All files\0*.*\0\0", 39));
    // In the Windows OPENFILENAME numbering these are, from left to right, no read-only return,
    // path must exist, no change of directory, hide read-only and overwrite prompt.
    const std::uint32_t wanted = 0x8000 | 0x0800 | 0x0008 | 0x0004 | 0x0002;
    EXPECT_EQ(seen.flags, wanted);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveDialogTest, NameWithoutExtensionGetsTheDefault) {
    answer = "C:\\SAVES\\MINE";
    VQCString path;
    ASSERT_EQ(Choose(path), 1);
    EXPECT_STREQ(path.GetText(), "C:\\SAVES\\MINE.PCD");
}

TEST_F(SaveDialogTest, RefusedChoicesLeaveThePathAlone) {
    struct Case {
        const char* chosen;
        const char* why;
    };
    const Case cases[] = {
        {"", "cancelled"},
        {"C:\\NOWHERE\\MINE.PCD", "folder missing"},
        {"C:\\SAVES\\", "no name"},
        {"C:\\SAVES\\OLD.DIR", "a folder"},
    };
    // The folder has to exist before the loop, and its name carries an extension so that the
    // default one has no reason to be added.
    std::filesystem::create_directories(HomeDir() + "/SAVES/OLD.DIR");
    for (const Case& c : cases) {
        answer = c.chosen;
        // A fresh path with known text for each case shows that a refusal does not write to it,
        // not even to empty it.
        VQCString path("KEEP");
        EXPECT_EQ(Choose(path), 0) << c.why;
        EXPECT_STREQ(path.GetText(), "KEEP") << c.why;
    }
}

// The same existing file is chosen twice. No gives 0 after exactly one box, which names the file,
// and Yes gives 1 and the path.
TEST_F(SaveDialogTest, ReplacingAFileAsksFirst) {
    WriteHomeFile("SAVES/OLD.PCD", "old");
    answer = "C:\\SAVES\\OLD.PCD";
    VQCString path;
    AnswerNextBox(win::IDNO);
    EXPECT_EQ(Choose(path), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("C:\\SAVES\\OLD.PCD"), std::string::npos);

    AnswerNextBox(win::IDYES);
    EXPECT_EQ(Choose(path), 1);
    EXPECT_STREQ(path.GetText(), "C:\\SAVES\\OLD.PCD");
}

TEST_F(SaveDialogTest, ReadOnlyFileIsNotOffered) {
    // Everything on the disc drive is read-only.
    win::Volume c = HomeDrive();
    win::Volume d;
    d.letter = 'D';
    d.type = 5;
    d.root = HomeDir() + "/cd";
    WriteHomeFile("cd/LOCKED.PCD", "x");
    win::VolumeTable::Get().SetVolumes({c, d}, 'C');
    answer = "D:\\LOCKED.PCD";
    VQCString path;
    EXPECT_EQ(Choose(path), 0);
    // The file exists, yet the question about replacing it does not appear: the read-only refusal
    // comes without a box.
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
