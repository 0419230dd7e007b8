/*
 * Checks that managers meant to live for the whole run exist once, whichever scenes are loaded.
 * Two scenes both create the same three managers; after each load the first copies must still be
 * the ones Instance returns, with their state intact and their home in the persistent scene. A
 * second test covers a manager that is asked for before it has woken.
 */
#include <gtest/gtest.h>

#include "platform_kits/KitTestSupport.hpp"
#include "platform/kits/local/LocalAdNetworkB.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "services/GameServicesManager.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// Each scene brings its own copy of the run-long managers, as a scene file would.
void Managers(Scene& s) {
  Object& o = s.CreateObject("Managers");
  o.AddComponent<AdManager>();
  o.AddComponent<RewardManager>();
  o.AddComponent<GameServicesManager>();
}

// Compares by address, so a new copy that took over with equal values would still fail. Living in
// the persistent scene is what keeps the survivor out of the next unload.
template <typename T>
void ExpectOneSurvivor(test::TestEngine& t, T* first, const char* what) {
  EXPECT_EQ(T::Instance(), first) << what;
  EXPECT_EQ(t.engine.FindObjectsOfType<T>(true).size(), 1u) << what;
  EXPECT_EQ(&first->gameObject().scene(), &t.engine.persistentScene()) << what;
}

}  // namespace

TEST(RunLongManagers, TheFirstCopySurvivesSceneLoadsAndLaterOnesGo) {
  kt::CleanSlate slate;
  test::TestEngine t;
  t.Scenes({{"A", Managers}, {"B", Managers}});
  AdManager* ads = AdManager::Instance();
  RewardManager* rewards = RewardManager::Instance();
  GameServicesManager* services = GameServicesManager::Instance();
  ASSERT_TRUE(ads && rewards && services);
  // These two values act as marks: a fresh copy would not carry them.
  ads->isRewardedLoaded = true;
  rewards->RewardType_Gift = 1;

  // Loads B, A, B after the start in A, so the test also returns to a scene whose managers were
  // already created once.
  for (int load = 0; load < 3; ++load) {
    t.engine.scenes().LoadSceneAsync(load % 2 == 0 ? "B" : "A");
    t.Frames(2);
    ExpectOneSurvivor(t, ads, "AdManager");
    ExpectOneSurvivor(t, rewards, "RewardManager");
    ExpectOneSurvivor(t, services, "GameServicesManager");
  }
  EXPECT_TRUE(ads->isRewardedLoaded) << "the survivor keeps its state";
  EXPECT_EQ(rewards->RewardType_Gift, 1);
  auto* b = dynamic_cast<LocalAdNetworkB*>(&Kits::adNetworkB());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->listenerCount(), 1u) << "copies never listen to the second network";
  // The operations keep working on the first.
  ads->RewardedAdReward();
  // The gift requested before the loads is paid now, which shows the surviving ad manager still
  // reaches the surviving reward manager.
  EXPECT_EQ(DataCentre::Coins, RewardManager::kGiftCoins);
}

// Asks for the reward manager when it wakes, before the manager itself has.
struct EarlyAsker : Component {
  RewardManager* seen = nullptr;
  void Awake() override { seen = RewardManager::Instance(); }
};

// The asker is created ahead of the manager, so Instance has to find a component whose own Awake
// has not yet registered it. Scene B brings no manager, so a valid Instance after the load can
// only be the first one, carried over.
TEST(RunLongManagers, InstanceFindsAndKeepsAManagerThatHasNotWokenYet) {
  kt::CleanSlate slate;
  test::TestEngine t;
  EarlyAsker* asker = nullptr;
  RewardManager* made = nullptr;
  t.Scenes({{"A",
             [&](Scene& s) {
               asker = &s.CreateObject("Asker").AddComponent<EarlyAsker>();
               made = &s.CreateObject("Rewards").AddComponent<RewardManager>();
             }},
            {"B", [](Scene& s) { s.CreateObject("Empty"); }}});
  EXPECT_EQ(asker->seen, made);
  EXPECT_EQ(RewardManager::Instance(), made);
  t.engine.scenes().LoadSceneAsync("B");
  t.Frames(2);
  EXPECT_EQ(RewardManager::Instance(), made) << "kept across the load";
}
