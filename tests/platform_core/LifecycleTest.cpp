/*
 * Builds small scenes on a test engine and checks when component hooks run, when destroyed objects
 * disappear, and what lookups and prefabs give back. The main probe is a component that appends
 * the name of each hook to a list owned by the test. A test builds a scene, switches objects on or
 * off or steps frames, and then compares the list. The pointers taken inside the scene callback
 * are used after it, once the hooks have run. The list is declared before the engine, so it is
 * still alive when the engine goes down and components may write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;

namespace {

// Writes every hook it receives into a shared journal.
class Journal : public Component {
 public:
  explicit Journal(std::vector<std::string>& log, std::string id = "") : log_(log), id_(std::move(id)) {}
  int setByBuilder = 0;
  // Starts at -1, which differs from the default of the field it copies, so an Awake that did not
  // run can be told from one that saw an unset field.
  int seenInAwake = -1;

 protected:
  void Awake() override {
    seenInAwake = setByBuilder;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // An empty id leaves the bare hook name; otherwise the entry reads like "p:Awake", which tells
  // apart several components that share one list.
  void Note(const char* what) { log_.push_back(id_.empty() ? what : id_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string id_;
};

TEST(Lifecycle, BuilderSetsFieldsBeforeAwakeAndStartPrecedesFirstUpdate) {
  std::vector<std::string> log;
  Journal* j = nullptr;
  test::TestEngine t;
  t.Scene1([&](Scene& s) {
    j = &s.CreateObject("A").AddComponent<Journal>(log);
    // Set after AddComponent has returned. This works only because Awake is held back until the
    // scene has been built.
    j->setByBuilder = 7;
    EXPECT_TRUE(log.empty()) << "no hook may run while the scene is being built";
  });
  EXPECT_EQ(j->seenInAwake, 7);
  // Both hooks have run before any frame, while Start waits for the first one and then comes just
  // once, ahead of Update.
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
  t.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));
}

TEST(Lifecycle, ActivationOrderAndAwakeOnlyOnce) {
  std::vector<std::string> log;
  Object* parent = nullptr;
  test::TestEngine t;
  t.Scene1([&](Scene& s) {
    parent = &s.CreateObject("Parent");
    // Switched off before the components are added, so neither the parent nor the child created
    // under it is awoken.
    parent->SetActive(false);
    parent->AddComponent<Journal>(log, "p");
    parent->CreateChild("Child").AddComponent<Journal>(log, "c");
  });
  EXPECT_TRUE(log.empty()) << "inactive objects are not awoken";
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
  log.clear();
  parent->SetActive(false);
  // Switching off goes from the child up to the parent, the reverse of the order used for
  // switching on.
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "p:OnDisable"}));
  log.clear();
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
  ASSERT_NE(parent->child(0), nullptr);
  EXPECT_TRUE(parent->child(0)->activeInHierarchy());
}

TEST(Lifecycle, ChildStaysInactiveUnderInactiveParent) {
  std::vector<std::string> log;
  Object *parent = nullptr, *child = nullptr;
  test::TestEngine t;
  t.Scene1([&](Scene& s) {
    parent = &s.CreateObject("P");
    child = &parent->CreateChild("C");
    child->AddComponent<Journal>(log);
  });
  parent->SetActive(false);
  // Drops the hooks of the build and of the first deactivation, so what follows must add nothing.
  log.clear();
  // The child's own flag is cleared while its parent is already off. Both have to be on, so the
  // parent's return does not wake it.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Lifecycle, DestroyIsDeferredAndHandlesReadEmptyButKeepTheirClass) {
  std::vector<std::string> log;
  Object* obj = nullptr;
  test::TestEngine t;
  t.Scene1([&](Scene& s) { obj = &s.CreateObject("A"); });
  Ref<Journal> ref = &obj->AddComponent<Journal>(log);
  Ref<Object> objRef = obj;
  t.Frames(1);
  // Only marks the object. The handle stays filled until a frame has ended, and after that the raw
  // pointer must not be used.
  Object::Destroy(obj);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(ref.get(), nullptr);
  // The handle still knows its class when it is empty, so the type cannot come from the object it
  // pointed to.
  EXPECT_EQ(ref.type(), std::type_index(typeid(Journal)));
  EXPECT_EQ(log.back(), "OnDestroy");
}

TEST(Lifecycle, AnExceptionInAHookDoesNotEscapeTheFrame) {
  struct Thrower : Component {
    int updates = 0;
    void Update() override {
      ++updates;
      throw std::runtime_error("boom");
    }
  };
  Thrower* th = nullptr;
  test::TestEngine t;
  t.Scene1([&](Scene& s) { th = &s.CreateObject("T").AddComponent<Thrower>(); });
  EXPECT_NO_THROW(t.Frames(3));
  // Throwing does not switch the component off: it is updated again in each of the three frames.
  EXPECT_EQ(th->updates, 3);
}

TEST(Lookup, ByTagNameAndTypeSeeOnlyActiveObjects) {
  std::vector<std::string> log;
  test::TestEngine t;
  Object* hidden = nullptr;
  t.Scene1([&](Scene& s) {
    auto& a = s.CreateObject("Car");
    a.SetTag("Player");
    auto& ui = s.CreateObject("Canvas");
    ui.CreateChild("Panel").CreateChild("Start");
    hidden = &s.CreateObject("Hidden");
    // Carries the same tag as the car, so the count of one below shows that inactive objects are
    // passed over.
    hidden->SetTag("Player");
    hidden->AddComponent<Journal>(log);
    hidden->SetActive(false);
  });
  auto& e = t.engine;
  ASSERT_NE(e.FindWithTag("Player"), nullptr);
  EXPECT_EQ(e.FindWithTag("Player")->name(), "Car");
  EXPECT_EQ(e.FindObjectsWithTag("Player").size(), 1u);
  ASSERT_NE(e.Find("Canvas/Panel/Start"), nullptr);
  // A bare name finds an object at any depth, and its path lists the names from the root down.
  EXPECT_EQ(e.Find("Start")->path(), "Canvas/Panel/Start");
  EXPECT_EQ(e.Find("Canvas/Start"), nullptr) << "a path names every level";
  EXPECT_EQ(e.FindObjectOfType<Journal>(), nullptr);
  // The flag includes inactive objects; without it the same search comes back empty.
  EXPECT_NE(e.FindObjectOfType<Journal>(true), nullptr);
}

TEST(Prefab, InstantiateBuildsAFreshCopyAndHooksRunAfterTheBuild) {
  std::vector<std::string> log;
  test::TestEngine t;
  t.Scene1([](Scene&) {});
  // Runs once for each Instantiate call and keeps a reference to the list, which therefore has to
  // outlive the prefab.
  Prefab track{"Track", [&](Object& root) {
                 root.CreateChild("Spawn").SetTag("SpawnPoint");
                 auto& j = root.AddComponent<Journal>(log);
                 j.setByBuilder = 3;
               }};
  Object& a = t.engine.Instantiate(track);
  Object& b = t.engine.Instantiate(track);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.GetComponent<Journal>()->seenInAwake, 3);
  // The scene itself is empty, so both tagged objects come from the prefab, one for each copy.
  EXPECT_EQ(t.engine.FindObjectsWithTag("SpawnPoint").size(), 2u);
}

}  // namespace
