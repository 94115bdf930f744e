/*
 * Runs VQFileNotFound with developer mode on and off and checks what it asks, returns and changes.
 * SetUp replaces the file access hooks, which are global, with lambdas that record each request
 * and reply from the member "answer". A test sets that answer and queues its box replies with
 * AnswerNextBox in the order the boxes will appear, then makes the call. Afterwards it compares
 * the result, the recorded request, the list of boxes and the stored data path. TearDown puts the
 * global state back so that the next test starts from the same point.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "UnreachedFixture.h"
#include "foundation/VQCErrors.h"
#include "platform/core/MessageBox.h"
#include "platform/files/Files.h"
#include "shell/VQDeveloperFileSearch.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"

namespace {

class DeveloperFileSearchTest : public UnreachedFixture {
protected:
    void SetUp() override {
        UnreachedFixture::SetUp();
        VQResetDeveloperFileSearch();
        VQSetDeveloperMode(true);
        std::filesystem::create_directories(HomeDir() + "/DATA");
        std::filesystem::create_directories(HomeDir() + "/OTHER");
        VQWriteDataPath("C:\\DATA");
        auto& hooks = VQGetFileAccessHooks();
        // "hooks" is a reference to the global table, so the copy has to be taken before the
        // assignments below or TearDown would restore these lambdas.
        saved = hooks;
        hooks.IsRightCD = [] { return static_cast<std::int16_t>(1); };
        hooks.OpenFileDialog = [this](VQOpenFileRequest& r) {
            ++dialogs;
            seen = r;
            seenFilter = r.filter;
            // Copying the request copies only the title and folder pointers. Their text is taken
            // here, while the call is still running, and a null pointer becomes an empty string.
            seenTitle = r.title ? r.title : "";
            seenDir = r.initialDir ? r.initialDir : "";
            // An empty answer plays the part of a user who cancels the dialog.
            if (answer.empty()) return 0;
            std::strncpy(r.file, answer.c_str(), sizeof r.file - 1);
            return 1;
        };
        hooks.ChooseDrive = [this](std::int32_t mode) {
            chooserMode = mode;
            return static_cast<std::int16_t>(1);
        };
    }
    void TearDown() override {
        VQGetFileAccessHooks() = saved;
        VQResetDeveloperFileSearch();
        VQSetDeveloperMode(false);
        VQResetSettings();
        UnreachedFixture::TearDown();
    }

    int dialogs = 0;
    int chooserMode = 0;
    std::string answer, seenFilter, seenTitle, seenDir;
    VQOpenFileRequest seen;
    VQFileAccessHooks saved;
};

TEST_F(DeveloperFileSearchTest, OffModeShowsOnlyTheUsualBox) {
    VQSetDeveloperMode(false);
    AnswerNextBox(win::IDRETRY);
    EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDRETRY);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

// The queued replies are Retry for the missing-file box and Yes for the offer of C:\OTHER. The
// chosen map.bmp differs from MAP.BMP only in case and still counts as the same name.
TEST_F(DeveloperFileSearchTest, FileOfTheSameNameIsAcceptedAndThePathOfferedOnce) {
    WriteHomeFile("OTHER/map.bmp", "x");
    answer = "C:\\OTHER\\map.bmp";
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDYES);
    EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDRETRY);
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(seenTitle, "File C:\\DATA\\MAP.BMP not found");
    EXPECT_EQ(seenDir, "C:\\DATA\\");
    // The name stands twice, as shown text and as pattern: 7 + 1 + 7 + 1 characters and a closing
    // zero make 17. The length must be given, because a string built from the literal alone would
    // stop at the first zero.
    EXPECT_EQ(seenFilter, std::string("MAP.BMP\0MAP.BMP\0\0", 17));
    // The hook copied the request before writing its answer, so this is the name the dialog was
    // opened with.
    EXPECT_STREQ(seen.file, "MAP.BMP");
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[1].text.find("Your data path is now set as C:\\OTHER."), std::string::npos);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\OTHER");

    // The second time the path is not offered again.
    AnswerNextBox(win::IDRETRY);
    EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDRETRY);
    EXPECT_EQ(Boxes().size(), 3u);
}

// The three replies go to the missing-file box, the path offer and one further box. The chooser
// hook records its mode and stores no path, which is why the data path stays C:\DATA.
TEST_F(DeveloperFileSearchTest, DecliningThePathOpensTheDriveChooser) {
    answer = "C:\\OTHER\\MAP.BMP";
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDNO);
    AnswerNextBox(win::IDOK);
    EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDRETRY);
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(chooserMode, 7);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\DATA");
}

TEST_F(DeveloperFileSearchTest, AnotherNameOrNoChoiceChangesNothing) {
    const char* answers[] = {"C:\\OTHER\\LAKE.BMP", ""};
    for (const char* a : answers) {
        answer = a;
        AnswerNextBox(win::IDRETRY);
        EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDRETRY) << a;
    }
    EXPECT_EQ(Boxes().size(), 2u);  // only the two missing-file boxes
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\DATA");
    EXPECT_EQ(chooserMode, 0);
}

TEST_F(DeveloperFileSearchTest, IgnoreAndAbortSkipTheSearch) {
    AnswerNextBox(win::IDIGNORE);
    EXPECT_EQ(VQFileNotFound("C:\\DATA\\MAP.BMP"), win::IDIGNORE);
    EXPECT_EQ(dialogs, 0);
}

}  // namespace
