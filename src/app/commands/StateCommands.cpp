// The game state by field name, saving and loading it, game events, and
// starting a level the way the garage's Play does.
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>

#include "app/AutomationArgs.hpp"
#include "app/CommandTable.hpp"
#include "menus/GameManager.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "state/DataCentre.hpp"
#include "state/DataCentreFields.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp {

namespace {

// "Coins" or "LevelsMode_01[3]".
struct FieldAddress {
  const DataCentreField* field = nullptr;
  // Empty means the whole field, which for an array is all its elements.
  std::optional<std::size_t> index;
};

// Splits the text at the first '[' and checks each part, so the caller gets a non-null field and,
// if an index is present, an array and an element inside it.
FieldAddress ResolveField(const CommandContext& ctx, const std::string& text) {
  std::string_view name = text;
  std::optional<std::size_t> index;
  if (const auto open = text.find('['); open != std::string::npos) {
    if (text.back() != ']') ctx.Fail("bad field '" + text + "' (write an element as NAME[i])");
    name = std::string_view(text).substr(0, open);
    // Leaves out both brackets: for "LevelsMode_01[3]" open is 13 and the length 16, so one
    // character is taken, "3".
    const std::string_view digits = std::string_view(text).substr(open + 1, text.size() - open - 2);
    auto i = ParseWholeNumber(digits);
    // A leading '+' is refused although the number parser may accept it. Empty digits must fail to
    // parse, because front() is read after that test.
    if (!i || *i < 0 || digits.front() == '+') ctx.Fail("bad index in '" + text + "' (a whole number from 0)");
    index = static_cast<std::size_t>(*i);
  }
  FieldAddress a;
  a.field = FindDataCentreField(name);
  if (!a.field) ctx.Fail("no DataCentre field named '" + std::string(name) + "'");
  if (index) {
    if (!a.field->isArray()) ctx.Fail("'" + std::string(name) + "' is not an array");
    // The size is the first invalid index: a field of size 5 takes 0 to 4.
    if (*index >= a.field->size())
      ctx.Fail("index " + std::to_string(*index) + " is out of range for '" + std::string(name) + "' (size " +
               std::to_string(a.field->size()) + ")");
  }
  a.index = index;
  return a;
}

template <typename T>
Json ValueJson(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return JsonFloat(v);
  } else {
    return Json(v);
  }
}

// The field's ref is a variant holding either a pointer to a single value or a view over an array.
// The index matters just for arrays; without one, the elements are copied into a JSON array in
// order.
Json FieldJson(const DataCentreField& f, std::optional<std::size_t> index) {
  return std::visit(
      [&](const auto& r) -> Json {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_pointer_v<R>) {
          return ValueJson(*r);
        } else {
          if (index) return ValueJson(r[*index]);
          Json a = Json::array();
          for (const auto& v : r) a.push_back(ValueJson(v));
          return a;
        }
      },
      f.ref);
}

// Reads value as the field's element type; fails naming what was expected.
template <typename T>
T ParseAs(const CommandContext& ctx, const DataCentreField& f, const std::string& value) {
  // Built up front so that each type's failure message opens by naming the field and what it
  // holds.
  const std::string what = "'" + std::string(f.name) + "' holds " + std::string(f.typeName()) + " values; ";
  if constexpr (std::is_same_v<T, int32_t>) {
    auto v = ParseWholeNumber(value);
    // The parsed number is wider than the field, so the range is tested before the cast:
    // 3000000000 parses but is above 2147483647 and fails here instead of being changed by the
    // cast.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      ctx.Fail(what + "VALUE must be a whole number from " + std::to_string(INT32_MIN) + " to " +
               std::to_string(INT32_MAX) + ", got '" + value + "'");
    return static_cast<int32_t>(*v);
  } else if constexpr (std::is_same_v<T, float>) {
    auto v = ParseDecimal(value);
    // The largest finite float. A double such as 1e39 is finite but has no finite float, so it is
    // refused before the cast.
    constexpr double kMax = 3.4028234663852886e38;
    if (!v || *v > kMax || *v < -kMax) ctx.Fail(what + "VALUE must be a finite number, got '" + value + "'");
    return static_cast<float>(*v);
  } else if constexpr (std::is_same_v<T, bool>) {
    auto v = ParseTrueFalse(value);
    if (!v) ctx.Fail(what + "VALUE must be true or false, got '" + value + "'");
    return *v;
  } else {
    // Text needs no parsing and is stored exactly as given, an empty value included.
    return value;
  }
}

Json State(CommandContext& ctx) {
  if (ctx.has(0)) {
    FieldAddress a = ResolveField(ctx, ctx.arg(0));
    return Json{{"field", ctx.arg(0)}, {"value", FieldJson(*a.field, a.index)}};
  }
  Json all = Json::object();
  for (const auto& f : DataCentreFields()) all[std::string(f.name)] = FieldJson(f, std::nullopt);
  return Json{{"state", std::move(all)}};
}

Json Set(CommandContext& ctx) {
  FieldAddress a = ResolveField(ctx, ctx.arg(0));
  const std::string& value = ctx.arg(1);
  // Guards the dereference of a.index in the array branch below.
  if (a.field->isArray() && !a.index) ctx.Fail("'" + ctx.arg(0) + "' is an array: set one element, NAME[i]");
  // The value is parsed before anything is assigned, so a failed parse leaves the field as it was.
  // The element type is picked from the variant, which is how one command can write numbers,
  // booleans and text.
  std::visit(
      [&](auto& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_pointer_v<R>) {
          *r = ParseAs<std::remove_pointer_t<R>>(ctx, *a.field, value);
        } else {
          r[*a.index] = ParseAs<std::remove_cv_t<typename R::element_type>>(ctx, *a.field, value);
        }
      },
      a.field->ref);
  // Read back from the field and not echoed, so the answer shows what is stored, such as a decimal
  // rounded to float.
  return Json{{"field", ctx.arg(0)}, {"value", FieldJson(*a.field, a.index)}};
}

Json Save(CommandContext& ctx) {
  DataCentre::Save();
  // The outcome is taken from the store's last flush, so this has to come straight after the save;
  // another flush in between would be reported instead.
  if (!PreferenceStore::LastFlushOk())
    ctx.Fail("could not write " + PreferenceStore::FilePath().string() + " (see the log)");
  return Json{{"file", PreferenceStore::FilePath().string()}};
}

Json Load(CommandContext&) {
  DataCentre::Load();
  return Json{{"file", PreferenceStore::FilePath().string()}};
}

// The names this command accepts. A new broadcast has to be added here as well as being known to
// GameManager::Broadcast, since Event checks both.
constexpr std::array<std::string_view, 9> kEvents{"LevelComplete", "LevelFailed",  "LevelPaused",
                                                  "LevelResume",   "LevelStart",   "LevelRestart",
                                                  "LevelRevive",   "TaskCompleted", "WatchAdForTime"};

Json Event(CommandContext& ctx) {
  const std::string& name = ctx.arg(0);
  bool known = false;
  std::string list;
  for (auto e : kEvents) {
    known = known || e == name;
    // The list is built for the failure message, in the order of kEvents.
    list += (list.empty() ? "" : ", ") + std::string(e);
  }
  if (!known) ctx.Fail("unknown event '" + name + "' (events: " + list + ")");
  GameManager* gm = GameManager::Instance();
  if (!gm) ctx.Fail("no GameManager is running");
  if (!gm->Broadcast(name)) ctx.Fail("the GameManager does not know '" + name + "'");
  return Json{{"event", name}};
}

// Scene of each environment, by EnvID.
std::string_view EnvironmentScene(int64_t env) {
  // Must cover the range Play accepts for ENV, 1 to 3; other numbers give an empty name.
  switch (env) {
    case 1: return "GamePlay01";
    case 2: return "GamePlay02";
    case 3: return "FreeRoam";
    default: return {};
  }
}

Json Play(CommandContext& ctx) {
  const int64_t env = ArgWhole(ctx, 0, "ENV", 1, 3);
  // Environment 2 counts its levels in LevelsMode_02, while 1 and 3 share LevelsMode_01. Levels
  // start at 0, so an array of 10 allows 0 to 9.
  const int64_t maxLevel = env == 2 ? static_cast<int64_t>(DataCentre::LevelsMode_02.size()) - 1
                                    : static_cast<int64_t>(DataCentre::LevelsMode_01.size()) - 1;
  const int64_t level = ArgWhole(ctx, 1, "LEVEL", 0, maxLevel);
  const int64_t car = ctx.has(2) ? ArgWhole(ctx, 2, "CAR", 0, static_cast<int64_t>(DataCentre::VehicleUnlocked.size()) - 1)
                                 : DataCentre::CurrentVehicleinSelection;
  const std::string scene(EnvironmentScene(env));
  Engine& engine = ctx.engine();
  // The last check before the game state changes: a bad argument or a scene absent from the build
  // list leaves the fields below untouched.
  if (engine.scenes().IndexOf(scene) < 0) ctx.Fail("no scene named '" + scene + "' in the build list");

  DataCentre::EnvID = static_cast<int32_t>(env);
  DataCentre::CurrentLevel = static_cast<int32_t>(level);
  DataCentre::CurrentVehicleinSelection = static_cast<int32_t>(car);
  // What the garage's Play does before it loads.
  DataCentre::SelectedVehicle = DataCentre::CurrentVehicleinSelection;
  // Comes before the load, so the choice is saved before the new scene starts.
  DataCentre::Save();
  // The menu manager does the loading when there is one; otherwise the scene list is asked
  // directly, so the command also works without menus.
  if (MenuManager* mm = MenuManager::Instance()) {
    mm->LoadScene(scene);
  } else {
    engine.scenes().LoadSceneAsync(scene);
  }
  // Wait for the new scene so the next command already sees it.
  constexpr int64_t kMaxLoadFrames = 60 * 60;
  // The limit is 60 * 60 = 3600 frames, which is a minute at 60 frames a second and longer or
  // shorter at other rates.
  int64_t frames = 0;
  auto loaded = [&] {
    const Scene* s = engine.activeScene();
    return s && s->name() == scene && !engine.scenes().loadPending();
  };
  // At least one frame always runs. When the wanted scene is already active its name matches from
  // the start, so without this the loop could end before the reload has begun.
  while (frames == 0 || !loaded()) {
    if (frames >= kMaxLoadFrames) ctx.Fail("scene '" + scene + "' did not load within a minute");
    if (!ctx.Frame()) break;
    ++frames;
  }
  return Json{{"scene", scene}, {"EnvID", env}, {"CurrentLevel", level}, {"car", car}, {"frames", frames}};
}

// Resident memory of this process in KiB (0 where /proc is missing).
int64_t ResidentKiB() {
  // The first two numbers in statm are the total and the resident size, both in pages; the total
  // is read just to get past it.
  std::ifstream statm("/proc/self/statm");
  int64_t sizePages = 0, residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return 0;
  // With 4096-byte pages the factor is 4, so 25,600 resident pages give 102,400 KiB.
  return residentPages * (static_cast<int64_t>(::sysconf(_SC_PAGESIZE)) / 1024);
}

// For soak runs: objects alive in the loaded scenes (the persistent one
// included) and the process's resident memory.
Json Memory(CommandContext& ctx) {
  Engine& engine = ctx.engine();
  // The persistent scene is counted separately and then added to the loaded ones, so "objects"
  // minus "persistentObjects" is what the ordinary scenes hold.
  std::size_t objects = engine.persistentScene().objects().size();
  for (const auto& scene : engine.loadedScenes()) objects += scene->objects().size();
  return Json{{"objects", objects}, {"persistentObjects", engine.persistentScene().objects().size()},
              {"scenes", engine.loadedScenes().size()}, {"rssKiB", ResidentKiB()}};
}

}  // namespace

void AddStateCommands(CommandTable& t) {
  t.Add({"state", "state [FIELD]",
         "DataCentre fields by name: all of them, one, or one element as NAME[i].", 0, 1, State});
  t.Add({"set", "set FIELD VALUE",
         "Sets a DataCentre field or element, checked against its type; nothing is saved.", 2, 2, Set});
  t.Add({"save", "save", "DataCentre::Save(); fails when the save file could not be written.", 0, 0, Save});
  t.Add({"load", "load", "DataCentre::Load().", 0, 0, Load});
  t.Add({"event", "event NAME", "Raises a GameManager broadcast (LevelRevive, WatchAdForTime, ...).", 1, 1, Event});
  t.Add({"play", "play ENV LEVEL [CAR]",
         "Sets EnvID, CurrentLevel and the car, saves, and loads the environment's scene as the garage's Play does; "
         "answers once the scene is active.",
         2, 3, Play});
  t.Add({"memory", "memory",
         "Objects alive in the loaded scenes and the resident memory in KiB, for soak runs.", 0, 0, Memory});
}

}  // namespace skyramp
