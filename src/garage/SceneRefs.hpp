#pragma once
// Small helpers for screens that hold lists of scene references: indices out
// of range and objects gone with their scene read as empty.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp::refs {

template <typename T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

inline void Show(const Ref<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->SetActive(on);
}
inline void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}

inline void SetText(const Ref<Text>& label, const std::string& s) {
  if (Text* t = label.get()) t->text = s;
}

inline void ShowAll(const std::vector<Ref<Object>>& list, bool on) {
  for (const auto& o : list) Show(o, on);
}

}  // namespace skyramp::refs
