// Storage faults while the game runs: the save cannot be written (storage
// full, the data folder replaced by a file, a device that reports "no space
// left"). The game keeps running, tells the player once, keeps the progress
// in memory (a Load, as every menu does, gives it back) and saves it on its
// own as soon as the storage works again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/AppTestSupport.hpp"
#include "state/SaveFailureNotice.hpp"
#include "support/GameProcess.hpp"
#include "support/SaveCheck.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;

struct StorageFault {
  const char* name;
  std::function<void(const fs::path& dataDir)> inject;
  std::function<void(const fs::path& dataDir)> clear;  // the storage works again
};

// A file-size limit far below a save: every write of one fails with "File
// too large", as a full disk fails it with "No space left".
void LimitFileSize(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

const StorageFault kFaults[] = {
    {"storage full (file size limit)", [](const fs::path&) { LimitFileSize(4096); },
     [](const fs::path&) { LimitFileSize(RLIM_INFINITY); }},
    {"data folder replaced by a file",
     [](const fs::path& d) {
       fs::rename(d, fs::path(d.string() + ".moved"));
       WriteWholeFile(d, "not a folder");
     },
     [](const fs::path& d) {
       fs::remove(d);
       fs::rename(fs::path(d.string() + ".moved"), d);
     }},
};

class StorageFaultTest : public ::testing::TestWithParam<StorageFault> {
 protected:
  ~StorageFaultTest() override { LimitFileSize(RLIM_INFINITY); }

  Json Run(const std::string& line) {
    auto out = driver_.Execute(line);
    EXPECT_TRUE(out.has_value()) << line;
    return out ? out->answer : Json{};
  }
  // Visible texts that carry the notice's message.
  int NoticesOnScreen() {
    int n = 0;
    const Json ui = Run("ui");
    for (const auto& w : ui["widgets"])
      if (w.contains("text") && w["text"] == SaveFailureNotice::kMessage) ++n;
    return n;
  }
  SaveFailureNotice* Notice() { return runner_.engine().FindObjectOfType<SaveFailureNotice>(true); }

  CleanState state_;
  HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};

TEST_P(StorageFaultTest, TheGameGoesOnTellsThePlayerOnceAndSavesWhenItCan) {
  const StorageFault& fault = GetParam();
  const fs::path data = state_.dir().path();
  ASSERT_TRUE(runner_.started());
  ASSERT_EQ(Run("wait-scene MainMenu")["ok"], true);
  ASSERT_NE(Notice(), nullptr) << "the run-long managers carry the notice";
  EXPECT_EQ(NoticesOnScreen(), 0);
  Run("set Coins 1234");
  ASSERT_EQ(Run("save")["ok"], true);

  fault.inject(data);
  Run("set Coins 2000");
  auto refused = Run("save");
  EXPECT_EQ(refused["ok"], false) << fault.name << ": " << refused.dump();
  EXPECT_EQ(Run("frames 30")["ok"], true) << "the game keeps running";
  EXPECT_EQ(NoticesOnScreen(), 1) << fault.name << ": the player is told";

  // More saves fail while the fault lasts; the player was told already.
  Run("set Coins 3000");
  EXPECT_EQ(Run("save")["ok"], false);
  Run("set LevelsStar_01[4] 3");
  EXPECT_EQ(Run("save")["ok"], false);
  EXPECT_EQ(Run("wait 2")["ok"], true);
  EXPECT_EQ(Notice()->timesShown(), 1) << fault.name;
  EXPECT_EQ(Run("load")["ok"], true);
  EXPECT_EQ(Run("state Coins")["value"], 3000) << "the progress is kept in memory, even across a Load";
  EXPECT_EQ(Run("state LevelsStar_01[4]")["value"], 3);

  fault.clear(data);
  // Nobody presses anything: the game saves on its own within its retry time.
  EXPECT_EQ(Run("wait " + std::to_string(SaveFailureNotice::kRetrySeconds + 1.0f))["ok"], true);
  SaveReadout saved = ReadWholeSave(data / "a.bin");
  ASSERT_TRUE(saved.table) << fault.name << ": " << saved.problem;
  EXPECT_EQ(saved.table->at("Coins"), PreferenceValue(3000)) << fault.name;
  EXPECT_EQ(saved.table->at("LevelsStar_01" "4"), PreferenceValue(3)) << fault.name;
  EXPECT_TRUE(PreferenceStore::LastFlushOk());
  EXPECT_EQ(NoticesOnScreen(), 0) << "the notice goes once the progress is saved";
  EXPECT_EQ(Notice()->timesShown(), 1);
}

std::string FaultName(const ::testing::TestParamInfo<StorageFault>& p) {
  std::string n;
  for (const char* c = p.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) n.push_back(*c);
  return n;
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultTest, ::testing::ValuesIn(kFaults), FaultName);

class StorageEventTest : public StorageFaultTest {};

// A device that answers "No space left on device" to the one write (the
// temporary file leads to /dev/full): the failed save is told, and the next
// attempt, made by the game on its own, writes the progress.
TEST_F(StorageEventTest, NoSpaceLeftOnceIsToldAndRetried) {
  const fs::path data = state_.dir().path();
  ASSERT_EQ(Run("wait-scene MainMenu")["ok"], true);
  fs::create_symlink("/dev/full", data / ("a.bin.tmp-" + std::to_string(::getpid())));
  Run("set Coins 77");
  auto refused = Run("save");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(Run("frames 1")["ok"], true);
  EXPECT_NE(Notice()->lastReason().find("No space left"), std::string::npos) << Notice()->lastReason();
  EXPECT_EQ(NoticesOnScreen(), 1);
  EXPECT_EQ(Run("wait " + std::to_string(SaveFailureNotice::kRetrySeconds + 1.0f))["ok"], true);
  SaveReadout saved = ReadWholeSave(data / "a.bin");
  ASSERT_TRUE(saved.table) << saved.problem;
  EXPECT_EQ(saved.table->at("Coins"), PreferenceValue(77));
}

// The data folder removed while the game runs: the next save makes it again
// and writes the whole state, not only what changed since.
TEST_F(StorageEventTest, AVanishedDataFolderIsMadeAgainWithTheWholeSave) {
  const fs::path data = state_.dir().path();
  ASSERT_EQ(Run("wait-scene MainMenu")["ok"], true);
  Run("set Coins 500");
  Run("set VehicleUnlocked[2] true");
  ASSERT_EQ(Run("save")["ok"], true);
  fs::remove_all(data);
  EXPECT_EQ(Run("frames 30")["ok"], true);
  Run("set Coins 600");
  EXPECT_EQ(Run("save")["ok"], true);
  SaveReadout saved = ReadWholeSave(data / "a.bin");
  ASSERT_TRUE(saved.table) << saved.problem;
  EXPECT_EQ(saved.table->at("Coins"), PreferenceValue(600));
  EXPECT_EQ(saved.table->at("VehicleUnlocked2"), PreferenceValue(true));
  EXPECT_EQ(Notice()->timesShown(), 0) << "nothing failed, nothing to tell";
}

// A failure that comes back after the storage worked again is a new
// trouble, told again; a retry that keeps failing is not.
TEST_F(StorageEventTest, EachRunOfFailuresIsToldOnce) {
  ASSERT_EQ(Run("wait-scene MainMenu")["ok"], true);
  LimitFileSize(4096);
  Run("save");
  EXPECT_EQ(Run("wait " + std::to_string(3 * SaveFailureNotice::kRetrySeconds))["ok"], true);
  EXPECT_GE(Notice()->retries(), 2) << "the game kept trying";
  EXPECT_EQ(Notice()->timesShown(), 1);
  LimitFileSize(RLIM_INFINITY);
  EXPECT_EQ(Run("save")["ok"], true);
  LimitFileSize(4096);
  Run("save");
  EXPECT_EQ(Run("frames 1")["ok"], true);
  EXPECT_EQ(Notice()->timesShown(), 2);
}

}  // namespace
}  // namespace skyramp::testing
