// The string-table ids the program names: the messages it shows and the texts it loads, one
// name for each id. Every library takes its ids from here.
#pragma once

// Messages
constexpr int kMsgCannotFindFile = 1001;        // "Cannot find file '%s'. ..."
constexpr int kMsgLowMemory = 1002;             // reported through OhNoItsAnError
constexpr int kMsgFileReadError = 1003;
constexpr int kMsgCommaExpected = 1009;
constexpr int kMsgNoPanelDef = 1012;
constexpr int kMsgNoTemplate = 1013;
constexpr int kMsgNoPageClass = 1014;
constexpr int kMsgErrorOpeningFile = 1018;
constexpr int kMsgShortOfResources = 1019;
constexpr int kMsgCouldNotKillTimer = 1025;
constexpr int kMsgNoObjectClass = 1030;
constexpr int kMsgPaletteResource = 1037;
constexpr int kMsgNoPageData = 1039;
constexpr int kMsgResourceMissing = 1045;
constexpr int kMsgNoPanelClass = 1048;
constexpr int kMsgNoDecompressor = 1058;
constexpr int kMsgNoFileHandles = 1060;
constexpr int kMsgOutOfMemory = 1063;
constexpr int kMsgQuitQuestion = 1064;
constexpr int kMsgFileNotFound = 1066;          // "Cannot find file %s. ...": the file-error and developer form
constexpr int kMsgFileNotFoundTitle = 1067;
constexpr int kMsgTemporaryError = 1068;
constexpr int kMsgDataPathInvalid = 1069;
constexpr int kMsgCDNotReady = 1075;
constexpr int kMsgCDDoorOpen = 1076;
constexpr int kMsgCDNotISO = 1077;
constexpr int kMsgCDMemoryError = 1078;
constexpr int kMsgChooseDataDrive = 1081;
constexpr int kMsgDefaultVolumeLabel = 1083;
constexpr int kMsgNoDrives = 1084;
constexpr int kMsgDataPathNotSet = 1086;
constexpr int kMsgDeviceBusy = 1087;
constexpr int kMsgNoDriver = 1088;
constexpr int kMsgBadDevice = 1089;
constexpr int kMsgDriverProblem = 1090;
constexpr int kMsgPhysicalMemory = 1093;
constexpr int kMsgBitmapNoMemory = 1094;
constexpr int kMsgSlateBox = 1098;
constexpr int kMsgDataPathNowSet = 1113;
constexpr int kMsgStringExpected = 1119;
constexpr int kMsgCannotOpen = 1134;
constexpr int kMsgDCPoolExhausted = 1135;
constexpr int kMsgUnableToOpenFile = 1136;
constexpr int kMsgFewColours = 1166;
constexpr int kMsgVersionProductCode = 1205;
constexpr int kMsgVersionCountry = 1206;
constexpr int kMsgCreateDataVersionFile = 1220;
constexpr int kMsgCreatePageVersionFile = 1221;
constexpr int kMsgWrongCountry = 1251;
constexpr int kMsgWrongVersion = 1266;
constexpr int kMsgScriptNoType = 1401;          // "Arg has no type set"
constexpr int kMsgScriptBadOperand = 1409;      // "Bad operand for %s, %d"
constexpr int kMsgDamagedTitle = 5410;
constexpr int kMsgDamagedArchive = 5411;

// Texts: names, keys, menu items, file names
constexpr int kMsgDirectorySection = 1027;      // "Directory"
constexpr int kMsgDataKey = 1029;               // "Data"
constexpr int kMsgProductName = 1200;
constexpr int kMsgAbout = 3012;
constexpr int kMsgMmappSection = 3013;          // "mmapp"
constexpr int kMsgPathKey = 3014;               // "path"
constexpr int kMsgPrinterSetup = 3017;
constexpr int kMsgTitleDataFile = 5402;
constexpr int kMsgArchiveName = 5403;
constexpr int kMsgIniFileName = 5405;
constexpr int kMsgPictureNotice = 6000;
constexpr int kMsgMakerName = 8000;
constexpr int kMsgDayNames = 13024;             // seven entries from here
constexpr int kMsgShortDayNames = 13031;        // seven
constexpr int kMsgMonthNames = 13040;           // twelve
constexpr int kMsgShortMonthNames = 13056;      // twelve
