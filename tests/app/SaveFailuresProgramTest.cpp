// The program's word and exit status when the saved game is damaged or cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::WriteFile;

class SaveFailuresProgramTest : public app_testing::DataDirProgramTest {
  protected:
    // The program with its files limited to `bytes`: the disk is as good as full past that. Its
    // standard output goes to a pipe, as to a terminal, which no file-size limit bounds.
    ProgramRun TollkeeperWithFilesUpTo(long bytes, std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--fsize=" + std::to_string(bytes), "--", TK_BINARY, "--data-dir", dataDir});
        const std::string out = scratch / "limited.out";
        const std::string err = scratch / "limited.err";
        const std::string status = scratch / "limited.status";
        std::string command = "(prlimit";
        for (const auto& arg : args) command += " " + app_testing::ShellQuote(arg);
        command += " </dev/null 2>" + app_testing::ShellQuote(err) + "; echo $? >" +
                   app_testing::ShellQuote(status) + ") | cat >" + app_testing::ShellQuote(out);
        const int raw = std::system(command.c_str());
        ProgramRun run;
        run.status = raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0 ? std::stoi(ReadFile(status)) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // A save of many entries, so that the store spans many pages.
    nlohmann::json ImportABigSave() {
        nlohmann::json save = nlohmann::json::object();
        // 150 values of 900 characters make 135000 bytes before keys and overhead, well above the
        // limits used in these tests. The keys run from entry_1000 to entry_1149, and neighbours
        // hold different letters, so a mix-up would show.
        for (int i = 0; i < 150; ++i)
            save["entry_" + std::to_string(1000 + i)] = std::string(900, 'a' + i % 26);
        save["playerData"] = R"({"level":7,"currentXP":1,"requiredXP":2})";
        WriteFile(scratch / "big.json", save.dump());
        const ProgramRun imported = Tollkeeper({"--import-save", scratch / "big.json"});
        EXPECT_EQ(imported.status, 0) << imported.err;
        return save;
    }
};

TEST_F(SaveFailuresProgramTest, ExportOfADamagedStoreFailsAndNamesWhatItCouldNotRead) {
    const nlohmann::json save = ImportABigSave();
    const std::string db = dataDir + "/tollkeeper.db";
    std::string bytes = ReadFile(db);
    // Rounds the middle of the file down to a multiple of 4096 and overwrites one whole block. For
    // a file of 200000 bytes, 100000 / 4096 is 24, so the damage starts at 98304. The file keeps
    // its length.
    bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, 4096, '\xff');
    WriteFile(db, bytes);

    const ProgramRun damaged = Tollkeeper({"--export-save", "-"});
    // The run fails although it still prints what it could read, so a caller can tell a partial
    // export from a full one.
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("is damaged"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("tollkeeper.db.damaged-"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("could not read entry_"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("--import-save"), std::string::npos) << damaged.err;
    const nlohmann::json partial = nlohmann::json::parse(damaged.out);
    // Something must be lost, but what remains must match the original exactly: a damaged value
    // may be left out, never passed on altered.
    EXPECT_LT(partial.size(), save.size());
    for (const auto& [key, value] : partial.items()) EXPECT_EQ(value, save.at(key)) << key;

    // The original is kept aside as it was; the fresh store goes on from what could be read.
    bool copyFound = false;
    for (const auto& item : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = item.path().filename().string();
        // A write-ahead log kept aside carries the same mark in its name but holds other bytes, so
        // it is left out of the comparison.
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal")) {
            copyFound = true;
            EXPECT_EQ(ReadFile(item.path()), bytes);
        }
    }
    EXPECT_TRUE(copyFound);
    // The earlier run has already put a readable store in place, so this one succeeds and finds
    // the same entries.
    const ProgramRun after = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(nlohmann::json::parse(after.out), partial);
}

// A store whose first page is damaged used to stop every start with "file is not a database".
TEST_F(SaveFailuresProgramTest, AFirstPageThatDoesNotReadStartsTheGameWithOneLine) {
    const nlohmann::json save = ImportABigSave();
    const std::string db = dataDir + "/tollkeeper.db";
    std::string bytes = ReadFile(db);
    bytes.replace(0, 100, 100, '\xff');
    WriteFile(db, bytes);

    const ProgramRun run = Tollkeeper({"--headless", "--seconds", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("its first page does not read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tollkeeper.db.damaged-"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--import-save"), std::string::npos) << run.err;
    const ProgramRun after = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(nlohmann::json::parse(after.out).at("entry_1000"), save.at("entry_1000"));
}

TEST_F(SaveFailuresProgramTest, AStoreLinkedToADeviceIsRefusedWithOneLine) {
    std::filesystem::create_directories(dataDir);
    for (const char* device : {"/dev/null", "/dev/full", "/dev/zero"}) {
        SCOPED_TRACE(device);
        std::filesystem::remove(dataDir + "/tollkeeper.db");
        std::filesystem::create_symlink(device, dataDir + "/tollkeeper.db");
        const ProgramRun run = Tollkeeper({"--headless", "--seconds", "1"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(std::string("it is a character device (a link to ") + device + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(std::string(device) + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(std::string(device) + "-wal"));
    }
}

TEST_F(SaveFailuresProgramTest, AnImportOrAResetThatCouldNotBeWrittenFails) {
    WriteFile(scratch / "small.json", R"({"playerData":"{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "small.json"}).status, 0);
    const std::string before = Tollkeeper({"--export-save", "-"}).out;

    nlohmann::json big = nlohmann::json::object();
    // 400000 characters cannot fit in a file limited to 65536 bytes, so this import cannot be
    // completed.
    big["playerData"] = std::string(400000, 'x');
    WriteFile(scratch / "big.json", big.dump());
    const ProgramRun import = TollkeeperWithFilesUpTo(64 * 1024, {"--import-save", scratch / "big.json"});
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find("was not imported"), std::string::npos) << import.err;
    EXPECT_NE(import.err.find("size limit"), std::string::npos) << import.err;
    // The small save from before is still there, so the failed import did not clear the store on
    // its way.
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);

    // The same limit, and a store too big to fold a reset into.
    ImportABigSave();
    const std::string full = Tollkeeper({"--export-save", "-"}).out;
    // The store is already far larger than 8192 bytes. The reset must fail with a message of its
    // own, and the export below must still give the full save.
    const ProgramRun reset = TollkeeperWithFilesUpTo(8 * 1024, {"--reset"});
    EXPECT_NE(reset.status, 0);
    EXPECT_EQ(reset.err.find("stopped by an unexpected error"), std::string::npos) << reset.err;
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, full);
}

TEST_F(SaveFailuresProgramTest, ARunWhoseLastSaveFailedSaysSoAndFails) {
    // Under the limit, the journal can be neither folded into the big file nor grow: sooner or later
    // a run's closing save cannot be written.
    ImportABigSave();
    ProgramRun failed;
    // The result starts with status -1, so the loop is entered, and it ends at the first failure.
    // The cap of 30 keeps it from running on if no save fails; the assertion after it then reports
    // that.
    for (int run = 0; run < 30 && failed.status != 1; ++run) {
        failed = TollkeeperWithFilesUpTo(96 * 1024, {"--headless", "--seconds", "1"});
        // A run may save or fail to save; any other status, such as that of a crash, ends the test
        // at once.
        ASSERT_TRUE(failed.status == 0 || failed.status == 1) << failed.err;
    }
    ASSERT_EQ(failed.status, 1) << "no run ran out of room";
    EXPECT_NE(failed.err.find("the last save failed"), std::string::npos) << failed.err;
    // Without the limit the same data folder works again, so the failed save did no lasting harm.
    EXPECT_EQ(Tollkeeper({"--headless", "--seconds", "1"}).status, 0);
}

TEST_F(SaveFailuresProgramTest, AnOutputToAFullDiskLeavesNoCutOffFileAndSaysWhy) {
    ImportABigSave();
    const std::string target = scratch / "backup.json";
    WriteFile(target, "the previous backup");
    const ProgramRun exported = TollkeeperWithFilesUpTo(64 * 1024, {"--export-save", target});
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.err.find("size limit"), std::string::npos) << exported.err;
    EXPECT_EQ(ReadFile(target), "the previous backup");
    for (const auto& item : std::filesystem::directory_iterator(scratch.Path())) {
        EXPECT_EQ(item.path().filename().string().find("backup.json.tmp"), std::string::npos) << item.path();
    }
    const ProgramRun fresh = TollkeeperWithFilesUpTo(64 * 1024, {"--export-save", scratch / "new.json"});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_FALSE(std::filesystem::exists(scratch / "new.json"));
}

// A device that refuses the write has no disk to be full: what failed is said, and the run fails.
TEST_F(SaveFailuresProgramTest, AnOutputADeviceRefusesFailsTheRunAndSaysTheWriteFailed) {
    WriteFile(scratch / "shot.txt", "1 screenshot /dev/full\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--seconds", "1", "--dump-state", "/dev/full"},
        {"--headless", "--seconds", "1", "--screenshot", "/dev/full"},
        {"--headless", "--seconds", "2", "--script", scratch / "shot.txt"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[3] + " " + args[4]);
        const ProgramRun run = Tollkeeper(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot write '/dev/full': the write failed (No space left on device)"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("the disk is full"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A backup on /dev/null or into a FIFO would be lost however it was written: it is refused.
TEST_F(SaveFailuresProgramTest, AnExportThatIsNoRegularFileIsRefusedBeforeAnythingIsRead) {
    ImportABigSave();
    const std::string fifo = scratch / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {std::string("/dev/null"), std::string("/dev/full"), fifo}) {
        SCOPED_TRACE(target);
        const ProgramRun run = Tollkeeper({"--export-save", target}, 20);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("not a regular file: give a file, or - for standard output"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A full disk leaves no room for the -shm file SQLite shares the journal's index through; the
// save still reads, so that it can be backed up before room is made.
TEST_F(SaveFailuresProgramTest, AnExportToStandardOutputWorksWhileTheDiskIsFull) {
    ImportABigSave();
    const std::string full = Tollkeeper({"--export-save", "-"}).out;
    std::filesystem::remove(dataDir + "/tollkeeper.db-shm");
    const ProgramRun exported = TollkeeperWithFilesUpTo(1024, {"--export-save", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, full);
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, full);
}

}  // namespace
}  // namespace tk
