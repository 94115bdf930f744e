/*
 * Checks how start-up finds the title's data on a network path, disk or CD-ROM, and how drives and
 * volume labels are read. A test places files below the scripted drives, writes the settings, and
 * queues answers for message boxes and dialogs before it calls the shell function, since the calls
 * run their questions to the end before returning. It then compares the return value, the boxes
 * and dialogs shown, in order, and often the stored data path. Box and dialog logs add up over a
 * whole test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "platform/core/MessageBox.h"
#include "platform/files/Files.h"
#include "shell/VQCVersionFile.h"

namespace {

using Names = std::vector<std::string>;

class DataLocation : public DataFixture {};

// ---- network and disk mode ----

TEST_F(DataLocation, NetworkModeWithAListableDirectoryAsksNothing) {
    // The file goes to the folder that backs drive N:, so N:\title exists and can be listed.
    WriteHomeFile("net/title/qz32.png", "data");
    Settings("NetWork=1\nData=N:\\title\n");
    EXPECT_EQ(VQLocateDataPath(), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(win::ShownDialogs().empty());
}

TEST_F(DataLocation, NetworkModeWithAnInvalidPathAsksAndNoEndsStartUp) {
    Settings("NetWork=1\nData=C:\\missing\n");
    // Answering No to the invalid-path box ends the search with 0 and opens no chooser.
    AnswerNextBox(win::IDNO);
    EXPECT_EQ(VQLocateDataPath(), 0);
    EXPECT_EQ(BoxIds(), Names{"[1069]"});
    EXPECT_NE(Boxes()[0].text.find("Your Data Path (C:\\missing) may be invalid ."), std::string::npos);
    EXPECT_TRUE(win::ShownDialogs().empty());
}

TEST_F(DataLocation, NetworkModeChoosingADirectoryWritesTheDataPath) {
    WriteHomeFile("c/titles/orvanta/qz32.png", "data");
    Settings("NetWork=1\nData=C:\\missing\n");
    // The chooser starts in the current directory, so this fixes its list: entry 0 is c:\, 1 is
    // titles and 2 is orvanta, the one picked below.
    ASSERT_EQ(win::_chdir("C:\\titles"), 0);
    AnswerNextBox(win::IDYES);
    // Levels "c:\", "titles", then the subdirectory "orvanta".
    Answer("1010 select 1101 2; click 1");
    EXPECT_EQ(VQLocateDataPath(), 1);
    EXPECT_EQ(DialogNames(), Names{"1010"});
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\titles\\orvanta");
    // The choice has to reach the settings file as well as memory, or the next start would ask
    // again.
    EXPECT_NE(ReadHomeFile("qz32.ini").find("Data=C:\\titles\\orvanta"), std::string::npos) << ReadHomeFile("qz32.ini");
}

TEST_F(DataLocation, NetworkModeWithoutADataPathAsksToSetIt) {
    Settings("NetWork=1\n");
    // Empties the data path after the settings are read, so the question is about an unset path
    // (1086) and not an invalid one (1069).
    VQWriteDataPath("");
    // Yes opens the chooser, its cancel leads back to the same question, and No then ends with 0.
    // That order gives two 1086 boxes.
    AnswerNextBox(win::IDYES);
    Answer("1010 cancel");
    AnswerNextBox(win::IDNO);
    EXPECT_EQ(VQLocateDataPath(), 0);
    EXPECT_EQ(BoxIds(), (Names{"[1086]", "[1086]"})) << "a cancelled chooser asks again";
}

TEST_F(DataLocation, NetworkModeWithAHostFolderAsTheDataPath) {
    // The host's root as drive C:, as the volume table has it without a [Drives] section.
    win::VolumeTable::Get().SetVolumes({Volume('C', 3, "", "")}, 'C');
    // Volume() gave C: the home folder as its root. Moving the root to "/" puts the home folder's
    // full host path on C:, so a path without a drive letter can be resolved.
    win::VolumeTable::Get().FindMutable('C')->root = "/";
    WriteHomeFile("title/qz32.png", "data");
    Settings("NetWork=1\nData=" + HomeDir() + "/title\n");
    EXPECT_EQ(VQLocateDataPath(), 1) << GetDataPath().GetText();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DataLocation, CheckDataPathNeedsAListableDirectoryOnAKnownDrive) {
    WriteHomeFile("c/data/a.bin", "x");
    EXPECT_EQ(VQCheckDataPath("C:\\data"), 1);
    // Drive letter and folder match without regard to case.
    EXPECT_EQ(VQCheckDataPath("c:\\DATA"), 1);
    // A folder that does not exist, an unknown drive, an empty path and a null pointer all give 0,
    // without a message box.
    EXPECT_EQ(VQCheckDataPath("C:\\nothing"), 0);
    EXPECT_EQ(VQCheckDataPath("Q:\\data"), 0);
    EXPECT_EQ(VQCheckDataPath(""), 0);
    EXPECT_EQ(VQCheckDataPath(nullptr), 0);
    EXPECT_TRUE(Boxes().empty());
}

// ---- the CD-ROM ----

TEST_F(DataLocation, TheRightDiscIsTakenWithoutAsking) {
    Settings("Data=E:\\\n");
    // The trailing backslash is dropped when the setting is read.
    EXPECT_STREQ(GetDataPath().GetText(), "E:");
    WriteHomeFile("cd/qz32.png", "data");
    EXPECT_EQ(VQLocateCD(), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(win::ShownDialogs().empty());
    EXPECT_EQ(VQIsRightCD(), 1);
}

TEST_F(DataLocation, WrongDiscShowsTheCDErrorWithTheDiscsDescriptionUntilAbort) {
    WriteHomeFile("cd2/qz32.png", "data");
    // The last two strings, title and disc name, are the ones that appear in the dialog's text
    // below.
    WriteHomeFile("cd2/VQMMDAT.VER", VersionBytes({"QZ32", "10", "", "", "GB", "Another title", "Disc 2"}));
    Settings("Data=F:\n");
    EXPECT_EQ(VQIsRightCD(), 0);
    // Button 4004 is Retry and 4003 is Abort, as the results below show. F: still holds OTHERDISC
    // after the retry, so the dialog comes up a second time and takes the second answer.
    Answer("1106 click 4004");
    Answer("1106 click 4003");
    EXPECT_EQ(VQLocateCD(), 0);
    ASSERT_EQ(DialogNames(), (Names{"1106", "1106"}));
    const win::DialogRecord& shown = win::ShownDialogs()[0];
    EXPECT_EQ(shown.caption, "Orvanta");
    EXPECT_EQ(ControlText(shown, kVQCDErrorInfoText), "Drive F: on Volume OTHERDISC\nAnother title\nDisc 2");
    EXPECT_EQ(shown.result, kVQCDErrorRetry);
    EXPECT_EQ(win::ShownDialogs()[1].result, kVQCDErrorAbort);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DataLocation, AnUnansweredCDErrorEndsTheLabelTest) {
    Settings("Data=F:\n");
    // With no answer queued the dialog ends with result -1, and the label test gives up with 0
    // instead of asking without end.
    EXPECT_EQ(VQVerifyCD(), 0);
    ASSERT_EQ(DialogNames(), Names{"1106"});
    EXPECT_EQ(win::ShownDialogs()[0].result, -1);
}

TEST_F(DataLocation, SelectNewDriveInTheCDErrorTakesTheChosenDisc) {
    WriteHomeFile("cd2/qz32.png", "data");
    Settings("Data=F:\n");
    // Drives listed: c, d, e, f, n.
    Answer("1106 click 4005");
    // Index 2 counts from 0 in the list above and so picks e. Its label, VQOMRAT, is the expected
    // one, so the search succeeds although this test puts qz32.png only on F:.
    Answer("1107 select 1100 2; click 1");
    EXPECT_EQ(VQLocateCD(), 1);
    EXPECT_EQ(DialogNames(), (Names{"1106", "1107"}));
    EXPECT_STREQ(GetDataPath().GetText(), "e:");
    EXPECT_NE(ReadHomeFile("qz32.ini").find("Data=e:"), std::string::npos);
}

TEST_F(DataLocation, CancelledNewDriveLeavesTheCDErrorOpen) {
    WriteHomeFile("cd2/qz32.png", "data");
    Settings("Data=F:\n");
    // Both clicks go to one 1106 dialog. The first opens 1107, whose cancel returns to the dialog
    // still open, and the second aborts it. The log therefore holds 1106 once, ahead of 1107, and
    // the data path stays F:.
    Answer("1106 click 4005; click 4003");
    Answer("1107 cancel");
    EXPECT_EQ(VQLocateCD(), 0);
    EXPECT_EQ(DialogNames(), (Names{"1106", "1107"}));
    EXPECT_EQ(win::ShownDialogs()[0].result, kVQCDErrorAbort);
    EXPECT_STREQ(GetDataPath().GetText(), "F:");
}

TEST_F(DataLocation, CancelInTheCDErrorDoesNothing) {
    WriteHomeFile("cd2/qz32.png", "data");
    Settings("Data=F:\n");
    // The cancel must leave the dialog open for the abort that follows; if it closed the dialog, a
    // second one or a different ending would show.
    Answer("1106 cancel; click 4003");
    EXPECT_EQ(VQLocateCD(), 0);
    EXPECT_EQ(win::ShownDialogs().size(), 1u);
}

TEST_F(DataLocation, AFixedDiskAsksForACDDriveAndGoesOnToTheLabelTest) {
    WriteHomeFile("c/data/qz32.png", "data");
    WriteHomeFile("cd/qz32.png", "data");
    Settings("Data=C:\\data\n");
    AnswerNextBox(win::IDYES);
    // Yes to box 1069 opens the drive list, where entry 2 is e. The new drive then passes the
    // label test, so no 1106 dialog appears.
    Answer("1107 select 1100 2; click 1");
    EXPECT_EQ(VQLocateCD(), 1);
    EXPECT_EQ(BoxIds(), Names{"[1069]"});
    EXPECT_EQ(DialogNames(), Names{"1107"});
    EXPECT_STREQ(GetDataPath().GetText(), "e:");
}

TEST_F(DataLocation, NoCDOrNetworkDriveEndsWithMessage1084) {
    // Replaces the whole table with two fixed disks, so there is no drive to offer and message
    // 1084 ends the search.
    win::VolumeTable::Get().SetVolumes({Volume('C', 3, "c", "System"), Volume('D', 3, "", "Home")}, 'C');
    Settings("Data=C:\\\n");
    EXPECT_EQ(VQLocateCD(), 0);
    ASSERT_EQ(BoxIds(), Names{"[1084]"});
    EXPECT_NE(Boxes()[0].text.find("cannot find any CD-ROM drives"), std::string::npos);
}

TEST_F(DataLocation, TheNetworkSettingDoesNotSkipTheLabelTestOfAMissingFile) {
    WriteHomeFile("net/title/qz32.png", "data");
    Settings("NetWork=1\nData=N:\\title\n");
    // N: carries the label NETDATA, not the expected VQOMRAT, so the label test fails and shows
    // its dialog. After the abort, box 1001 reports the file, and Ignore makes the open fail.
    Answer("1106 click 4003");
    AnswerNextBox(win::IDIGNORE);  // cannot find the file
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("N:\\title\\missing.bmp", win::OF_READ, &error), win::HFILE_ERROR);
    EXPECT_EQ(error, 2);
    // The network drive counts as a data drive, so the label test and its dialog come first.
    EXPECT_EQ(DialogNames(), (Names{"1106"}));
    EXPECT_EQ(BoxIds(), Names{"[1001]"});
}

TEST_F(DataLocation, AMissingFileOnTheRightDiscOnlyReportsTheFile) {
    // E: has the expected label, so the label test passes without a dialog and only the file
    // itself is reported.
    Settings("Data=E:\n");
    AnswerNextBox(win::IDIGNORE);
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("E:\\missing.bmp", win::OF_READ, &error), win::HFILE_ERROR);
    EXPECT_TRUE(win::ShownDialogs().empty());
    EXPECT_EQ(BoxIds(), Names{"[1001]"});
}

// ---- labels and drives ----

struct LabelCase {
    const char* setting;
    const char* volume;
    bool matches;
};

class LabelMatch : public DataFixture, public ::testing::WithParamInterface<LabelCase> {};

// An empty setting falls back to VQOMRAT, seven characters long, so VQOMRATX differs in the eighth
// and fails. ORVANTA1 matches ORVANTA1XYZ because the difference starts at the ninth, while
// ORVANTA is one character short and fails.
TEST_P(LabelMatch, ComparesTheFirstEightCharactersWithoutCase) {
    win::VolumeTable::Get().FindMutable('E')->label = GetParam().volume;
    Settings(std::string("Data=E:\nVolumeLabel=") + GetParam().setting + "\n");
    EXPECT_EQ(VQIsRightCD(), GetParam().matches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelMatch,
                         ::testing::Values(LabelCase{"", "VQOMRAT", true}, LabelCase{"", "vqomrat", true},
                                           LabelCase{"", "VQOMRATX", false}, LabelCase{"", "VQOMRA", false},
                                           LabelCase{"ORVANTA1", "orvanta1", true},
                                           LabelCase{"ORVANTA1", "ORVANTA1XYZ", true},
                                           LabelCase{"ORVANTA1", "ORVANTA", false},
                                           LabelCase{"MYDISC", "VQOMRAT", false}));

TEST_F(DataLocation, EmptyVolumeLabelSettingExpectsMessage1083) {
    Settings("Data=E:\n");
    EXPECT_STREQ(VQGetExpectedVolumeLabel().GetText(), "VQOMRAT");
    Settings("Data=E:\nVolumeLabel=Mine\n");
    EXPECT_STREQ(VQGetExpectedVolumeLabel().GetText(), "Mine");
}

TEST_F(DataLocation, ALabelReadAnsweredNotReadyIsRetried) {
    // The last argument is how many accesses fail before the drive works again. With 1, the first
    // read shows box 1075 and the retry succeeds.
    win::VolumeTable::Get().SetState('E', win::VolumeState::NotReady, 1);
    AnswerNextBox(win::IDRETRY);
    VQCString label;
    EXPECT_EQ(VQReadVolumeLabel('E', label), 1);
    EXPECT_STREQ(label.GetText(), "VQOMRAT");
    ASSERT_EQ(BoxIds(), Names{"[1075]"});
    EXPECT_NE(Boxes()[0].text.find("CD-ROM not ready"), std::string::npos);
}

// One way a drive can fail to be read and the message box that belongs to it; the name becomes
// part of the test's name.
struct StateCase {
    const char* name;
    win::VolumeState state;
    const char* box;
};

class DriveStates : public DataFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(DriveStates, ALabelThatCannotBeReadShowsItsMessageAndIgnoreGivesUp) {
    // Three failing accesses match the three answers: two retries fail again, and Ignore on the
    // third box gives up.
    win::VolumeTable::Get().SetState('E', GetParam().state, 3);
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDIGNORE);
    // Starts with old text to show that a failed read empties the caller's string and leaves no
    // stale label behind.
    VQCString label("old");
    EXPECT_EQ(VQReadVolumeLabel('E', label), 0);
    EXPECT_TRUE(label.IsEmpty());
    EXPECT_EQ(BoxIds(), (Names{GetParam().box, GetParam().box, GetParam().box}));
}

// The generator names each test after its state; GoogleTest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(States, DriveStates,
                         ::testing::Values(StateCase{"NotReady", win::VolumeState::NotReady, "[1075]"},
                                           StateCase{"DoorOpen", win::VolumeState::DoorOpen, "[1076]"},
                                           StateCase{"NotIso", win::VolumeState::NotIso, "[1077]"},
                                           StateCase{"EmsError", win::VolumeState::EmsError, "[1078]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataLocation, ADiscNotReadyTwiceIsFoundOnTheThirdRetry) {
    WriteHomeFile("cd/qz32.png", "data");
    Settings("Data=E:\n");
    // The directory search, then the label read (with its retry) each count as an access.
    win::VolumeTable::Get().SetState('E', win::VolumeState::NotReady, 2);
    // The search uses up the first failure and the label read the second, which shows a box. The
    // retry reads the label, but the result stays 0 because the directory was never listed.
    AnswerNextBox(win::IDRETRY);
    EXPECT_EQ(VQCheckDataPath("E:"), 0) << "a readable label after a failed search is not a listable path";
    EXPECT_EQ(BoxIds(), Names{"[1075]"});

    // Same two failures, but now Ignore gives up the label read. A further not-ready box follows,
    // and its Retry repeats the search itself, which succeeds because both failures are used up.
    win::VolumeTable::Get().SetState('E', win::VolumeState::NotReady, 2);
    AnswerNextBox(win::IDIGNORE);  // the label read
    AnswerNextBox(win::IDRETRY);   // not ready: search again
    EXPECT_EQ(VQCheckDataPath("E:"), 1);
    // One box from the first call and two from the second, as the log is not cleared between them.
    EXPECT_EQ(BoxIds(), (Names{"[1075]", "[1075]", "[1075]"}));
}

TEST_F(DataLocation, ADoorOpenAtTheLabelTestGoesOnToTheCDErrorAndRetryFindsTheDisc) {
    Settings("Data=E:\n");
    win::VolumeTable::Get().SetState('E', win::VolumeState::DoorOpen, 1);
    // Ignore gives up the label read, which counts as a failed label test and brings up 1106. The
    // single failure is then used up, so Retry reads the right label.
    AnswerNextBox(win::IDIGNORE);
    Answer("1106 click 4004");
    EXPECT_EQ(VQVerifyCD(), 1);
    EXPECT_EQ(BoxIds(), Names{"[1076]"});
    ASSERT_EQ(DialogNames(), Names{"1106"});
    // The drive is readable again when the dialog is filled, so the label appears. No version file
    // was written, so nothing follows the line break.
    EXPECT_EQ(ControlText(win::ShownDialogs()[0], kVQCDErrorInfoText), "Drive E: on Volume VQOMRAT\n");
}

// A kind of drive with the expected count and the first letter reported.
struct KindCase {
    std::int32_t kind;
    int count;
    char first;
};

class EnumerateDrives : public DataFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnumerateDrives, CountsTheDrivesOfTheKind) {
    // The marker shows whether the function wrote a letter: kind 5 finds no drive and must leave
    // '?' in place. With E: and F: as CD-ROMs and N: as the remote drive, CD-ROM or network gives
    // 3, starting at E.
    char first = '?';
    EXPECT_EQ(VQEnumerateDrives(first, GetParam().kind), GetParam().count);
    EXPECT_EQ(first, GetParam().first);
}

// Every letter has a drive type (missing ones report "no root"), so kinds 0 and 7 count 26.
INSTANTIATE_TEST_SUITE_P(Kinds, EnumerateDrives,
                         ::testing::Values(KindCase{kVQDrivesAny, 26, 'A'}, KindCase{kVQDrivesAndFolders, 26, 'A'},
                                           KindCase{kVQDrivesCDROM, 2, 'E'}, KindCase{kVQDrivesCDOrNetwork, 3, 'E'},
                                           KindCase{kVQDrivesNetwork, 1, 'N'}, KindCase{5, 0, '?'}));

TEST_F(DataLocation, DriveQueries) {
    EXPECT_EQ(VQIsCDROMDrive('E'), 1);
    EXPECT_EQ(VQIsCDROMDrive('C'), 0);
    EXPECT_EQ(VQIsRemoteDrive('N'), 1);
    EXPECT_EQ(VQIsReadableRemoteDrive('N'), 1);
    EXPECT_EQ(VQIsReadableRemoteDrive('E'), 0);
    EXPECT_EQ(VQGetDriveType('C'), win::DRIVE_FIXED);
    // A letter outside the volume table still gets a type, the one for no root directory.
    EXPECT_EQ(VQGetDriveType('Q'), win::DRIVE_NO_ROOT_DIR);
}

// Runs without the fixture, so no scripted drive has to exist. Folders after the root are dropped
// and the drive letter keeps its case. For a network path the root is server and share together,
// so \\server\share\title and \\server\share give the same file name.
TEST(DataVersionFileName, IsInTheRootOfTheDataPathsDrive) {
    EXPECT_STREQ(VQDataVersionFileName("E:\\title\\data").GetText(), "E:\\VQMMDAT.VER");
    EXPECT_STREQ(VQDataVersionFileName("e:").GetText(), "e:\\VQMMDAT.VER");
    EXPECT_STREQ(VQDataVersionFileName("\\\\server\\share\\title").GetText(), "\\\\server\\share\\VQMMDAT.VER");
    EXPECT_STREQ(VQDataVersionFileName("\\\\server\\share").GetText(), "\\\\server\\share\\VQMMDAT.VER");
}

}  // namespace
