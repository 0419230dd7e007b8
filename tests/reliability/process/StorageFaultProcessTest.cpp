// Storage faults on a real file system, against the game binary: the data
// folder is a small tmpfs of this test's own (in a mount namespace, so
// nothing outside sees it) that fills up or turns read-only while the game
// runs. The game must keep running, tell the player once, keep the
// progress, and write it on its own once the storage works again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "state/SaveFailureNotice.hpp"
#include "support/GameProcess.hpp"
#include "support/SaveCheck.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool WriteProc(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Moves this test process into a mount namespace of its own (a user
// namespace too when not root). Each test runs in its own process, so the
// rest of the suite is untouched. Empty on success, else why not.
std::string PrivateMounts() {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(uid == 0 ? CLONE_NEWNS : (CLONE_NEWUSER | CLONE_NEWNS)) != 0)
    return std::string("unshare: ") + std::strerror(errno);
  if (uid != 0) {
    WriteProc("/proc/self/setgroups", "deny");
    if (!WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user namespace";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  return {};
}

struct MountedFault {
  const char* name;
  std::function<void(const fs::path& data)> inject;
  std::function<void(const fs::path& data)> clear;
};

// Fills the file system to its last block.
void FillUp(const fs::path& data) {
  const int fd = ::open((data / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  while (::write(fd, block, 1) > 0) {
  }
  ::close(fd);
}

void Remount(const fs::path& data, unsigned long flags) {
  ASSERT_EQ(::mount("none", data.c_str(), nullptr, MS_REMOUNT | flags, "size=256k"), 0) << std::strerror(errno);
}

const MountedFault kMountedFaults[] = {
    {"disk full", FillUp, [](const fs::path& d) { fs::remove(d / "filler"); }},
    {"read-only", [](const fs::path& d) { Remount(d, MS_RDONLY); }, [](const fs::path& d) { Remount(d, 0); }},
};

class StorageFaultProcessTest : public ::testing::TestWithParam<MountedFault> {};

TEST_P(StorageFaultProcessTest, TheGameGoesOnTellsOnceAndSavesWhenTheStorageWorksAgain) {
  const MountedFault& fault = GetParam();
  if (const std::string why = PrivateMounts(); !why.empty()) GTEST_SKIP() << "no private mounts here: " << why;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  ASSERT_EQ(::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k,mode=0755"), 0) << std::strerror(errno);

  GameProcess game(GameProcessOptions(data.string(), scratch / "game.log").WithArgs({"--keep-going"}));
  auto run = [&](const std::string& cmd) { return game.Command(cmd, 120s); };
  auto notices = [&] {
    int n = 0;
    const auto ui = run("ui");
    for (const auto& w : ui["widgets"])
      if (w.contains("text") && w["text"] == SaveFailureNotice::kMessage) ++n;
    return n;
  };
  ASSERT_EQ(run("wait-scene MainMenu")["ok"], true);
  ASSERT_EQ(run("set Coins 1111")["ok"], true);
  ASSERT_EQ(run("save")["ok"], true);

  fault.inject(data);
  run("set Coins 2222");
  const auto refused = run("save");
  EXPECT_EQ(refused["ok"], false) << fault.name << ": " << refused.dump();
  EXPECT_EQ(run("frames 30")["ok"], true) << "the game keeps running";
  EXPECT_EQ(notices(), 1) << fault.name;
  run("set Coins 3333");
  run("set VehicleUnlocked[5] true");
  EXPECT_EQ(run("save")["ok"], false);
  EXPECT_EQ(run("wait " + std::to_string(SaveFailureNotice::kShowSeconds + 1.0f))["ok"], true);
  EXPECT_EQ(notices(), 0) << "the notice went after its time and did not come back for the later failures";
  EXPECT_EQ(run("load")["ok"], true);
  EXPECT_EQ(run("state Coins")["value"], 3333) << "the progress is kept in memory";
  SaveReadout old = ReadWholeSave(data / "a.bin");
  ASSERT_TRUE(old.table) << fault.name << ": the last good save stays whole: " << old.problem;
  EXPECT_EQ(old.table->at("Coins"), PreferenceValue(1111));

  fault.clear(data);
  EXPECT_EQ(run("wait " + std::to_string(SaveFailureNotice::kRetrySeconds + 1.0f))["ok"], true);
  SaveReadout saved = ReadWholeSave(data / "a.bin");
  ASSERT_TRUE(saved.table) << fault.name << ": " << saved.problem;
  EXPECT_EQ(saved.table->at("Coins"), PreferenceValue(3333)) << fault.name << ": saved on its own";
  EXPECT_EQ(saved.table->at("VehicleUnlocked5"), PreferenceValue(true));
  EXPECT_EQ(notices(), 0);
  EXPECT_EQ(run("save")["ok"], true);

  game.Send("quit");
  game.CloseInput();
  game.DrainLines();
  game.Wait();
  ::umount2(data.c_str(), MNT_DETACH);
}

std::string MountedFaultName(const ::testing::TestParamInfo<MountedFault>& p) {
  std::string n;
  for (const char* c = p.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) n.push_back(*c);
  return n;
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultProcessTest, ::testing::ValuesIn(kMountedFaults), MountedFaultName);

}  // namespace
}  // namespace skyramp::testing
