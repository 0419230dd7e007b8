#include "state/PreferenceFlushBatching.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform_device/TempDataDir.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDataDir;

class PreferenceFlushBatchingTest : public ::testing::Test {
 protected:
  PreferenceFlushBatchingTest() { PreferenceStore::ResetForTests(); }
  ~PreferenceFlushBatchingTest() override { PreferenceStore::ResetForTests(); }

  fs::path SaveFile() const { return dir_ / "a.bin"; }
  static void Save(int32_t coins) {
    PreferenceStore::WriteInt("Coins", coins);
    PreferenceStore::Flush();
  }
  static std::string Line(int32_t coins) { return "Coins : " + std::to_string(coins) + " : System.Int32\n"; }

  TempDataDir dir_;
  Engine engine_;
};

TEST_F(PreferenceFlushBatchingTest, SavesInOneFrameReachTheFileOnceWithTheLastValues) {
  PreferenceFlushBatching batching;
  Save(1);  // between frames: written at once
  EXPECT_EQ(ReadBytes(SaveFile()), Line(1));

  batching.OnInput(engine_);
  Save(2);
  Save(3);
  EXPECT_EQ(ReadBytes(SaveFile()), Line(1)) << "nothing is written while the frame runs";
  EXPECT_EQ(PreferenceStore::ReadInt("Coins", 0), 3) << "reads see the table, current all along";
  batching.OnEndFrame(engine_);
  EXPECT_EQ(ReadBytes(SaveFile()), Line(3));
  EXPECT_TRUE(PreferenceStore::LastFlushOk());

  Save(4);  // after the frame: at once again
  EXPECT_EQ(ReadBytes(SaveFile()), Line(4));
}

TEST_F(PreferenceFlushBatchingTest, AFrameWithoutSavesWritesNothing) {
  PreferenceFlushBatching batching;
  Save(1);
  fs::remove(SaveFile());
  batching.OnInput(engine_);
  batching.OnEndFrame(engine_);
  EXPECT_FALSE(fs::exists(SaveFile())) << "no flush was asked for, so none is made";
}

TEST_F(PreferenceFlushBatchingTest, AfterAFailedFlushEveryFlushTriesAtOnce) {
  PreferenceFlushBatching batching;
  Save(1);
  // A folder in the way of the temporary file makes every write fail.
  fs::path blocker = SaveFile();
  blocker += ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);

  batching.OnInput(engine_);
  Save(2);  // held: the last flush worked
  batching.OnEndFrame(engine_);
  EXPECT_FALSE(PreferenceStore::LastFlushOk());

  batching.OnInput(engine_);
  fs::remove(blocker);
  Save(3);  // a retry in a frame sees its result in the same frame
  EXPECT_TRUE(PreferenceStore::LastFlushOk());
  EXPECT_EQ(ReadBytes(SaveFile()), Line(3));
  batching.OnEndFrame(engine_);
}

TEST_F(PreferenceFlushBatchingTest, AFrameCutShortStillWritesItsSaveWhenTheEngineGoes) {
  {
    PreferenceFlushBatching batching;
    batching.OnInput(engine_);
    Save(7);
    // The frame threw before its end: no OnEndFrame.
  }
  EXPECT_EQ(ReadBytes(SaveFile()), Line(7));
}

}  // namespace
}  // namespace skyramp
